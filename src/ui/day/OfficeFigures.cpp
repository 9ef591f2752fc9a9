#include "OfficeFigures.h"

#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/OfficeForecast.h"
#include "ui/records/OfficeStats.h"
#include "ui/frame/Log.h"

#include <QVariantMap>

#include <cmath>

namespace morvanta {

namespace {

// A line with the formula of its figure, for its tooltip and accessible
// description.
QVariantMap line(const QString &name, const QString &value, const QString &description,
                 const QString &tone = QString())
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("divider"), false},
            {QStringLiteral("description"), description}};
}

QVariantMap divider()
{
    return {{QStringLiteral("name"), QString()},
            {QStringLiteral("value"), QString()},
            {QStringLiteral("tone"), QString()},
            {QStringLiteral("divider"), true},
            {QStringLiteral("description"), QString()}};
}

// A due in amber while days are still due, in green once none is.
QVariantMap dueLine(const QString &name, int due, const QString &description)
{
    return line(name, QString::number(due), description, due > 0 ? QStringLiteral("due") : QStringLiteral("met"));
}

} // namespace

OfficeFigures::OfficeFigures(QObject *parent) : QObject(parent) {}

void OfficeFigures::setToday(const QString &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    if (m_followed)
        disconnect(m_followed);
    m_dayList = dayList;
    if (dayList)
        m_followed = connect(dayList, &UseDays::daysChanged, this, [this] { setDays(m_dayList->summaries()); });
    emit inputsChanged();
    setDays(dayList ? dayList->summaries() : std::vector<DaySummary>{});
}

void OfficeFigures::setDays(std::vector<DaySummary> days)
{
    if (days == m_days)
        return;
    m_days = std::move(days);
    update();
}

void OfficeFigures::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    emit inputsChanged();
    update();
}

void OfficeFigures::setInOffice(bool inOffice)
{
    if (inOffice == m_inOffice)
        return;
    m_inOffice = inOffice;
    emit inputsChanged();
    update();
}

void OfficeFigures::setPlanned(bool planned)
{
    if (planned == m_planned)
        return;
    m_planned = planned;
    emit inputsChanged();
    update();
}

void OfficeFigures::setTarget(double &stored, double target)
{
    if (!std::isfinite(target))
        target = 0;
    if (target == stored)
        return;
    stored = target;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDaysTarget(double target)
{
    setTarget(m_daysTarget, target);
}

void OfficeFigures::setWeekdaysTarget(double target)
{
    setTarget(m_weekdaysTarget, target);
}

void OfficeFigures::setDayType(const QString &dayType)
{
    if (dayType == m_dayType)
        return;
    m_dayType = dayType;
    emit inputsChanged();
    update();
}

void OfficeFigures::setHolidays(UseHolidays *holidays)
{
    if (!m_rulesSource.setHolidays(holidays))
        return;
    emit inputsChanged();
    takeRules();
}

void OfficeFigures::setPolicy(UsePolicy *policy)
{
    if (!m_rulesSource.setPolicy(policy))
        return;
    emit inputsChanged();
    takeRules();
}

void OfficeFigures::takeRules()
{
    setRules(m_rulesSource.rules());
}

void OfficeFigures::setRules(AttendanceRules rules)
{
    if (rules == m_rules)
        return;
    m_rules = std::move(rules);
    update();
}

std::vector<DaySummary> OfficeFigures::officeEntries(std::span<const DaySummary> days, const QString &dateId,
                                                     bool inOffice, const QString &dayType, bool planned)
{
    std::vector<DaySummary> entries;
    entries.reserve(days.size() + 1);
    for (const DaySummary &day : days) {
        if (day.id == dateId)
            continue;
        entries.push_back(
            DaySummary{.id = day.id, .inOffice = day.isInOffice(), .dayType = day.dayType, .planned = day.planned});
    }
    entries.push_back(DaySummary{.id = dateId, .inOffice = inOffice, .dayType = dayType, .planned = planned});
    return entries;
}

void OfficeFigures::update()
{
    QVariantList entries;
    QString title;
    QVariantList rows;
    QVariantList forecast;
    QString holidayName;
    if (const QDate date = parseDateId(m_dateId); date.isValid()) {
        const std::vector<DaySummary> office = officeEntries(m_days, m_dateId, m_inOffice, m_dayType, m_planned);
        for (const DaySummary &entry : office)
            if (!entry.planned)
                entries << QVariantMap{{QStringLiteral("id"), entry.id}, {QStringLiteral("inOffice"), entry.isInOffice()}};
        title = QStringLiteral("In Office \u00B7 ") + formatMonthYear(date);
        rows = linesFor(office);
        if (const auto month = computeForecast(office, m_dateId.left(7), parseDateId(today()), m_daysTarget,
                                               m_weekdaysTarget, m_rules))
            forecast = forecastLines(*month);
        if (const auto holiday = m_rules.holidays.find(m_dateId); holiday != m_rules.holidays.end())
            holidayName = holiday->second;
    }
    if (entries == m_entries && title == m_title && rows == m_rows && forecast == m_forecast &&
        holidayName == m_holidayName)
        return;
    m_entries = entries;
    m_title = title;
    m_rows = rows;
    m_forecast = forecast;
    m_holidayName = holidayName;
    emit figuresChanged();
}

QVariantList OfficeFigures::linesFor(std::span<const DaySummary> entries) const
{
    const double daysTarget = this->daysTarget();
    const double weekdaysTarget = this->weekdaysTarget();
    const QDate today = parseDateId(this->today());
    const PeriodFigures monthFigures =
        computeMonthFigures(entries, m_dateId.left(7), m_rules, daysTarget, weekdaysTarget, today);
    const MonthStats &month = monthFigures.stats;
    const TargetFigures &targets = monthFigures.targets;
    // The shown day is among the entries, so its year always has figures.
    const auto yearPeriod = ReportPeriod::parseYear(m_dateId.left(4));
    const PeriodFigures yearFigures =
        yearPeriod ? computePeriodFigures(entries, *yearPeriod, m_rules, daysTarget, weekdaysTarget, today)
                         .value_or(PeriodFigures{})
                   : PeriodFigures{};
    const YearStats year{yearFigures.stats, yearFigures.targets};
    const FigureTexts monthTexts = describeFigures(monthFigures, m_rules.policy, daysTarget, weekdaysTarget);
    const FigureTexts yearTexts = describeFigures(yearFigures, m_rules.policy, daysTarget, weekdaysTarget);

    QVariantList out;
    out << line(QStringLiteral("Office days"),
                QStringLiteral("%1/%2").arg(month.officeDays).arg(month.recordedDays), monthTexts.officeDays);
    if (daysTarget > 0) {
        out << line(QStringLiteral("% of days"), formatPercent(month.officeDays, month.recordedDays),
                    monthTexts.percentDays);
        out << line(QStringLiteral("Target days"), QString::number(targets.targetDays), monthTexts.targetDays);
        out << dueLine(QStringLiteral("Days due"), targets.daysDue, monthTexts.daysDue);
        out << line(QStringLiteral("YTD % of days"), formatPercent(year.stats.officeDays, year.stats.recordedDays),
                    yearTexts.percentDays);
        out << dueLine(QStringLiteral("YTD days due"), year.targets.daysDue, yearTexts.daysDue);
    }
    if (daysTarget > 0 && weekdaysTarget > 0)
        out << divider();
    if (weekdaysTarget > 0) {
        out << line(QStringLiteral("% of weekdays"), formatPercent(month.officeWeekdays, month.monthWeekdays),
                    monthTexts.percentWeekdays);
        out << line(QStringLiteral("Target weekdays"), QString::number(targets.targetWeekdays),
                    monthTexts.targetWeekdays);
        out << dueLine(QStringLiteral("Weekdays due"), targets.weekdaysDue, monthTexts.weekdaysDue);
        out << line(QStringLiteral("YTD % of weekdays"),
                    formatPercent(year.stats.officeWeekdays, year.stats.monthWeekdays), yearTexts.percentWeekdays);
        out << dueLine(QStringLiteral("YTD weekdays due"), year.targets.weekdaysDue, yearTexts.weekdaysDue);
    }
    if (m_rules.policy.officeDaysPerWeek > 0 && monthFigures.weeks) {
        if (daysTarget > 0 || weekdaysTarget > 0)
            out << divider();
        out << line(QStringLiteral("Weeks met"),
                    QStringLiteral("%1/%2").arg(monthFigures.weeks->met).arg(monthFigures.weeks->weeks),
                    monthTexts.weeks);
        // This week's due, while the month shown is the current one.
        if (today.isValid() && m_dateId.left(7) == dateIdOf(today).left(7)) {
            const WeekFigures week = computeWeek(entries, today, m_rules);
            out << dueLine(QStringLiteral("Due this week"), week.due, describeWeek(week, m_rules.policy));
        }
    }
    return out;
}

} // namespace morvanta
