#include "OfficeStatsQml.h"

#include "Attendance.h"
#include "OfficeStats.h"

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

QVariant OfficeStatsQml::computeFigures(const QVariantList &, const QString &, const QVariant &, const QVariantMap &,
                                        double, double, const QString &) const
{
    return QVariant::fromValue(nullptr); // NOT YET DONE
}

QString OfficeStatsQml::weekDueText(int due) const
{
    return morvanta::weekDueText(due);
}

} // namespace morvanta
