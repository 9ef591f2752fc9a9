#include "OfficeForecast.h"

#include "ui/records/DayRecord.h"

#include <map>
#include <set>

namespace morvanta {

namespace {

OpenDays openDays(std::span<const DaySummary> entries, const QDate &today, const HolidayMap *holidays)
{
    OpenDays out;
    if (!today.isValid())
        return out;
    const QString monthPrefix = dateIdOf(today).left(7);
    const QString todayId = dateIdOf(today);
    std::set<QString> recorded;
    bool todayInOffice = false;
    for (const DaySummary &entry : entries) {
        const QString dateId = entry.id.left(10);
        if (entry.planned || !dateId.startsWith(monthPrefix))
            continue;
        recorded.insert(dateId);
        if (dateId == todayId && entry.isInOffice())
            todayInOffice = true;
    }
    const QDate last(today.year(), today.month(), today.daysInMonth());
    for (QDate date = today; date <= last; date = date.addDays(1)) {
        const bool open = date == today ? !todayInOffice : !recorded.contains(dateIdOf(date));
        if (!open || (holidays && holidays->contains(dateIdOf(date))))
            continue;
        ++out.days;
        if (date.dayOfWeek() <= 5)
            ++out.weekdays;
    }
    return out;
}

// The planned office days and office weekdays among the open days of
// today's month; nothing when none of them is planned at all.
struct PlannedOffice {
    int days = 0;
    int weekdays = 0;
};

std::optional<PlannedOffice> plannedOffice(std::span<const DaySummary> entries, const QDate &today,
                                           const HolidayMap *holidays)
{
    if (!today.isValid())
        return std::nullopt;
    const QString monthPrefix = dateIdOf(today).left(7);
    const QString todayId = dateIdOf(today);
    std::set<QString> recorded;
    std::map<QString, bool> planned; // by date: in the office
    for (const DaySummary &entry : entries) {
        const QString dateId = entry.id.left(10);
        if (!dateId.startsWith(monthPrefix) || dateId < todayId)
            continue;
        if (!entry.planned)
            recorded.insert(dateId);
        else if (!holidays || !holidays->contains(dateId))
            planned[dateId] = planned[dateId] || entry.isInOffice();
    }
    PlannedOffice out;
    bool any = false;
    for (const auto &[dateId, inOffice] : planned) {
        // A recorded day beside the plan (a copy) is what counts.
        if (recorded.contains(dateId))
            continue;
        any = true;
        if (!inOffice)
            continue;
        ++out.days;
        if (isWeekday(dateId))
            ++out.weekdays;
    }
    if (!any)
        return std::nullopt;
    return out;
}

// The plan parts of the forecast's targets, from the month's figures.
void addPlans(MonthForecast &forecast, std::span<const DaySummary> entries, const QDate &today,
              const MonthStats &stats, const TargetFigures &targets, const HolidayMap *holidays)
{
    const std::optional<PlannedOffice> planned = plannedOffice(entries, today, holidays);
    if (!planned)
        return;
    if (forecast.days)
        forecast.daysPlan = PlanForecast{stats.officeDays + planned->days, targets.targetDays};
    if (forecast.weekdays)
        forecast.weekdaysPlan = PlanForecast{stats.officeWeekdays + planned->weekdays, targets.targetWeekdays};
}

} // namespace

OpenDays computeOpenDays(std::span<const DaySummary> entries, const QDate &today)
{
    return openDays(entries, today, nullptr);
}

ForecastState forecastState(int due, int open)
{
    if (due <= 0)
        return ForecastState::OnTrack;
    if (due == open)
        return ForecastState::NeedsEvery;
    if (due > open)
        return ForecastState::OutOfReach;
    return ForecastState::Needs;
}

std::optional<MonthForecast> computeForecast(std::span<const DaySummary> entries, const QString &monthId,
                                             const QDate &today, double daysTarget, double weekdaysTarget)
{
    if (!today.isValid() || monthId.left(7) != dateIdOf(today).left(7))
        return std::nullopt;
    const bool hasDays = daysTarget > 0;
    const bool hasWeekdays = weekdaysTarget > 0;
    if (!hasDays && !hasWeekdays)
        return std::nullopt;

    MonthForecast out;
    out.monthId = monthId.left(7);
    out.open = computeOpenDays(entries, today);
    const MonthStats stats = computeMonthStats(entries, out.monthId);
    const TargetFigures targets = computeTargets(stats, daysTarget, weekdaysTarget);
    if (hasDays)
        out.days = TargetForecast{targets.daysDue, out.open.days, forecastState(targets.daysDue, out.open.days)};
    if (hasWeekdays)
        out.weekdays = TargetForecast{targets.weekdaysDue, out.open.weekdays,
                                      forecastState(targets.weekdaysDue, out.open.weekdays)};
    addPlans(out, entries, today, stats, targets, nullptr);
    return out;
}

OpenDays computeOpenDays(std::span<const DaySummary> entries, const QDate &today, const AttendanceRules &rules)
{
    // As specified a holiday is a day like any other.
    return openDays(entries, today,
                    rules.policy.basis == AttendanceBasis::WorkingDays ? &rules.holidays : nullptr);
}

std::optional<MonthForecast> computeForecast(std::span<const DaySummary> entries, const QString &monthId,
                                             const QDate &today, double daysTarget, double weekdaysTarget,
                                             const AttendanceRules &rules)
{
    const bool weekly = rules.policy.officeDaysPerWeek > 0;
    if (rules.policy.basis == AttendanceBasis::Specified && !weekly)
        return computeForecast(entries, monthId, today, daysTarget, weekdaysTarget);
    if (!today.isValid() || monthId.left(7) != dateIdOf(today).left(7))
        return std::nullopt;
    const bool hasDays = daysTarget > 0;
    const bool hasWeekdays = weekdaysTarget > 0;
    if (!hasDays && !hasWeekdays && !weekly)
        return std::nullopt;

    MonthForecast out;
    out.monthId = monthId.left(7);
    out.open = computeOpenDays(entries, today, rules);
    const PeriodFigures figures = computeMonthFigures(entries, out.monthId, rules, daysTarget, weekdaysTarget, today);
    const TargetFigures &targets = figures.targets;
    if (hasDays)
        out.days = TargetForecast{targets.daysDue, out.open.days, forecastState(targets.daysDue, out.open.days)};
    if (hasWeekdays)
        out.weekdays = TargetForecast{targets.weekdaysDue, out.open.weekdays,
                                      forecastState(targets.weekdaysDue, out.open.weekdays)};
    if (weekly)
        out.week = computeWeek(entries, today, rules);
    addPlans(out, entries, today, figures.stats, targets,
             rules.policy.basis == AttendanceBasis::WorkingDays ? &rules.holidays : nullptr);
    return out;
}

QString forecastLine(const TargetForecast &forecast, bool weekdays)
{
    const QString name = weekdays ? QStringLiteral("Weekdays target: ") : QStringLiteral("Days target: ");
    const QString unit = weekdays ? QStringLiteral("weekday") : QStringLiteral("day");
    switch (forecast.state) {
    case ForecastState::OnTrack:
        return name + QStringLiteral("on track");
    case ForecastState::NeedsEvery:
        return name + QStringLiteral("needs every open ") + unit;
    case ForecastState::OutOfReach:
        return name + QStringLiteral("out of reach");
    case ForecastState::Needs:
        break;
    }
    // Only reached with 0 < due < open, so the open count is at least 2.
    return name + QStringLiteral("%1 of %2 open %3s needed").arg(forecast.due).arg(forecast.open).arg(unit);
}

QString forecastPlanLine(const PlanForecast &plan, bool weekdays)
{
    const QString name = weekdays ? QStringLiteral("Weekdays target, on plan: ") : QStringLiteral("Days target, on plan: ");
    const QString unit = weekdays ? QStringLiteral("office weekdays") : QStringLiteral("office days");
    const int needed = plan.needed();
    const QString rest = needed == 0   ? QStringLiteral("target met")
                         : needed == 1 ? QStringLiteral("one more needed")
                                       : QStringLiteral("%1 more needed").arg(needed);
    return name + QStringLiteral("%1 of %2 %3; ").arg(plan.office).arg(plan.target).arg(unit) + rest;
}

QString forecastTone(ForecastState state)
{
    switch (state) {
    case ForecastState::OnTrack:
        return QStringLiteral("met");
    case ForecastState::Needs:
    case ForecastState::NeedsEvery:
        return QStringLiteral("due");
    case ForecastState::OutOfReach:
        return QStringLiteral("out");
    }
    return {};
}

QVariantList forecastLines(const MonthForecast &forecast)
{
    QVariantList lines;
    const auto add = [&lines](const TargetForecast &target, const std::optional<PlanForecast> &plan, bool weekdays) {
        lines << QVariantMap{{QStringLiteral("text"), forecastLine(target, weekdays)},
                             {QStringLiteral("tone"), forecastTone(target.state)}};
        if (plan)
            lines << QVariantMap{{QStringLiteral("text"), forecastPlanLine(*plan, weekdays)},
                                 {QStringLiteral("tone"), plan->needed() == 0 ? QStringLiteral("met")
                                                                             : QStringLiteral("due")}};
    };
    if (forecast.days)
        add(*forecast.days, forecast.daysPlan, false);
    if (forecast.weekdays)
        add(*forecast.weekdays, forecast.weekdaysPlan, true);
    if (forecast.week)
        lines << QVariantMap{{QStringLiteral("text"), weekDueText(forecast.week->due)},
                             {QStringLiteral("tone"), forecast.week->met() ? QStringLiteral("met") : QStringLiteral("due")}};
    return lines;
}

} // namespace morvanta
