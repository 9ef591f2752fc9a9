#include "OfficeStatsQml.h"
#include "ui/records/DayClock.h"

#include "Attendance.h"
#include "OfficeStats.h"
#include "DayRecord.h"

#include <QJSValue>

namespace morvanta {

namespace {

QVariantMap statsMap(const MonthStats &s)
{
    return {
        {QStringLiteral("recordedDays"), s.recordedDays},   {QStringLiteral("officeDays"), s.officeDays},
        {QStringLiteral("officeWeekdays"), s.officeWeekdays}, {QStringLiteral("monthDays"), s.monthDays},
        {QStringLiteral("monthWeekdays"), s.monthWeekdays},
    };
}

QVariantMap targetsMap(const TargetFigures &t)
{
    return {
        {QStringLiteral("targetDays"), t.targetDays},
        {QStringLiteral("daysDue"), t.daysDue},
        {QStringLiteral("targetWeekdays"), t.targetWeekdays},
        {QStringLiteral("weekdaysDue"), t.weekdaysDue},
    };
}

} // namespace

bool OfficeStatsQml::isWeekday(const QString &dateId) const
{
    return morvanta::isWeekday(dateId);
}

int OfficeStatsQml::countWeekdays(int year, int month0) const
{
    return morvanta::countWeekdays(year, month0);
}

QString OfficeStatsQml::formatPercent(double part, double whole) const
{
    return morvanta::formatPercent(part, whole);
}

QVariantMap OfficeStatsQml::computeMonthStats(const QVariantList &entries, const QString &monthId) const
{
    return statsMap(morvanta::computeMonthStats(daySummariesFromVariant(entries), monthId));
}

QVariantMap OfficeStatsQml::computeTargets(const QVariantMap &stats, double daysTarget, double weekdaysTarget) const
{
    MonthStats s;
    s.recordedDays = stats.value(QStringLiteral("recordedDays")).toInt();
    s.officeDays = stats.value(QStringLiteral("officeDays")).toInt();
    s.officeWeekdays = stats.value(QStringLiteral("officeWeekdays")).toInt();
    s.monthDays = stats.value(QStringLiteral("monthDays")).toInt();
    s.monthWeekdays = stats.value(QStringLiteral("monthWeekdays")).toInt();
    return targetsMap(morvanta::computeTargets(s, daysTarget, weekdaysTarget));
}

QVariant OfficeStatsQml::computeYearStats(const QVariantList &entries, const QString &year, double daysTarget,
                                          double weekdaysTarget) const
{
    const auto sums = morvanta::computeYearStats(daySummariesFromVariant(entries), year, daysTarget, weekdaysTarget);
    if (!sums)
        return QVariant::fromValue(nullptr);
    QVariantMap map = statsMap(sums->stats);
    map.insert(targetsMap(sums->targets));
    return map;
}

namespace {

QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

// A map Date id -> name, or a list of Date ids (each named "Holiday").
HolidayMap holidaysFromVariant(const QVariant &value)
{
    HolidayMap out;
    const QVariant holidays = plain(value);
    if (holidays.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = holidays.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (parseDateId(it.key()).isValid())
                out.emplace(it.key(), it.value().toString().isEmpty() ? unnamedHolidayName() : it.value().toString());
        }
    } else if (holidays.canConvert<QVariantList>()) {
        for (const QVariant &item : holidays.toList()) {
            const QString dateId = plain(item).toString();
            if (parseDateId(dateId).isValid())
                out.emplace(dateId, unnamedHolidayName());
        }
    }
    return out;
}

std::optional<ReportPeriod> periodNamed(const QString &id)
{
    if (auto month = ReportPeriod::parseMonth(id))
        return month;
    if (auto quarter = ReportPeriod::parseQuarter(id))
        return quarter;
    return ReportPeriod::parseYear(id);
}

} // namespace

QVariant OfficeStatsQml::computeFigures(const QVariantList &entries, const QString &periodId, const QVariant &holidays,
                                        const QVariantMap &policy, double daysTarget, double weekdaysTarget,
                                        const QString &today) const
{
    const auto period = periodNamed(periodId);
    if (!period)
        return QVariant::fromValue(nullptr);
    AttendanceRules rules;
    rules.holidays = holidaysFromVariant(holidays);
    Json record = Json::object();
    for (const char *key : {"basis", "officeDaysPerWeek"}) {
        const QVariant value = plain(policy.value(QLatin1String(key)));
        if (value.typeId() == QMetaType::QString)
            record[key] = value.toString().toStdString();
        else if (value.canConvert<double>() && value.isValid() && !value.isNull())
            record[key] = value.toDouble();
    }
    rules.policy = readAttendancePolicy(record);
    const QDate day = parseDateId(today).isValid() ? parseDateId(today) : DayClock::now().date();
    const std::vector<DaySummary> days = daySummariesFromVariant(entries);
    std::optional<PeriodFigures> figures;
    if (period->kind == ReportPeriod::Kind::Month)
        figures = morvanta::computeMonthFigures(days, period->id(), rules, daysTarget, weekdaysTarget, day);
    else
        figures = morvanta::computePeriodFigures(days, *period, rules, daysTarget, weekdaysTarget, day);
    if (!figures)
        return QVariant::fromValue(nullptr);

    QVariantMap map = statsMap(figures->stats);
    map.insert(targetsMap(figures->targets));
    map.insert(QStringLiteral("holidays"), figures->holidays);
    map.insert(QStringLiteral("workingDays"), figures->workingDays);
    map.insert(QStringLiteral("basis"), basisKey(rules.policy.basis));
    map.insert(QStringLiteral("problem"), rules.policy.problem);
    if (figures->weeks) {
        map.insert(QStringLiteral("weeksMet"), figures->weeks->met);
        map.insert(QStringLiteral("weeks"), figures->weeks->weeks);
    }
    const FigureTexts t = describeFigures(*figures, rules.policy, daysTarget, weekdaysTarget);
    map.insert(QStringLiteral("formulas"),
               QVariantMap{{QStringLiteral("officeDays"), t.officeDays},
                           {QStringLiteral("percentDays"), t.percentDays},
                           {QStringLiteral("targetDays"), t.targetDays},
                           {QStringLiteral("daysDue"), t.daysDue},
                           {QStringLiteral("percentWeekdays"), t.percentWeekdays},
                           {QStringLiteral("targetWeekdays"), t.targetWeekdays},
                           {QStringLiteral("weekdaysDue"), t.weekdaysDue},
                           {QStringLiteral("weeks"), t.weeks}});
    return map;
}

QString OfficeStatsQml::weekDueText(int due) const
{
    return morvanta::weekDueText(due);
}

} // namespace morvanta
