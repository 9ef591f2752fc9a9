#pragma once

#include "Attendance.h"
#include "DaySummary.h"
#include "OfficeStats.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

namespace morvanta {

// What is still possible in the current month: the office dues of
// OfficeStats.h set against the days that are still open. Pure functions of
// their arguments; "today" is always given, never read from the clock.
//
// A date is open when it lies between today and the month's end and nothing
// is recorded for it yet; today itself is open until it is recorded in the
// office. A day recorded ahead of time (the add-day page takes future
// dates) counts in the month's figures, as an office day when it is marked
// so, and is not open. A day planned ahead ("planned": true) is neither
// recorded nor counted: it stays open, and only the plan part of the
// forecast reads it.

struct OpenDays {
    int days = 0;     // open dates, weekends included
    int weekdays = 0; // of those, Monday to Friday

    friend bool operator==(const OpenDays &, const OpenDays &) = default;
};

enum class ForecastState {
    OnTrack,    // nothing is due
    Needs,      // some of the open days are needed
    NeedsEvery, // every open day is needed
    OutOfReach, // more is due than there are open days
};

// One target against the open days it counts: the due as computeTargets
// gives it and the open days (or open weekdays) left.
// What the plans of the month's open days would give: the office days
// recorded so far and those planned, against the target.
struct PlanForecast {
    int office = 0;  // recorded office days (or weekdays) plus planned ones
    int target = 0;  // the month's target in days (or weekdays)
    int needed() const { return target > office ? target - office : 0; }

    friend bool operator==(const PlanForecast &, const PlanForecast &) = default;
};

struct TargetForecast {
    int due = 0;
    int open = 0;
    ForecastState state = ForecastState::OnTrack;

    friend bool operator==(const TargetForecast &, const TargetForecast &) = default;
};

struct MonthForecast {
    QString monthId; // YYYY-MM, today's month
    OpenDays open;
    std::optional<TargetForecast> days;     // with a days target above 0
    std::optional<TargetForecast> weekdays; // with a weekdays target above 0
    std::optional<WeekFigures> week;        // with a weekly target: the week of today
    // The plan parts of the two targets: only while a day of the month from
    // today on is planned (and the target is there).
    std::optional<PlanForecast> daysPlan;
    std::optional<PlanForecast> weekdaysPlan;

    friend bool operator==(const MonthForecast &, const MonthForecast &) = default;
};

// The open days of today's month. Entries are matched by the date their id
// starts with; entries of other months are ignored.
OpenDays computeOpenDays(std::span<const DaySummary> entries, const QDate &today);
// On working days a public holiday is not open either; as specified this
// is the function above.
OpenDays computeOpenDays(std::span<const DaySummary> entries, const QDate &today, const AttendanceRules &rules);

// "on track" at a due of 0 (also with nothing open), "needs every" when the
// due equals the open days, "out of reach" when it is larger.
ForecastState forecastState(int due, int open);

// The forecast of the month `monthId` (YYYY-MM): none unless it is today's
// month and at least one target is above 0.
std::optional<MonthForecast> computeForecast(std::span<const DaySummary> entries, const QString &monthId,
                                             const QDate &today, double daysTarget, double weekdaysTarget);
// The same under a policy: the dues are those of computeMonthFigures, and
// with a weekly target the forecast also holds this week's figures (and is
// given with no percentage target at all). As specified, without a weekly
// target, the same as the function above.
std::optional<MonthForecast> computeForecast(std::span<const DaySummary> entries, const QString &monthId,
                                             const QDate &today, double daysTarget, double weekdaysTarget,
                                             const AttendanceRules &rules);

// The line shown for a target, the target named first:
//   "Days target: on track"
//   "Days target: 4 of 12 open days needed"
//   "Weekdays target: needs every open weekday"
//   "Weekdays target: out of reach"
QString forecastLine(const TargetForecast &forecast, bool weekdays);

// The plan part of a target's forecast, with the target named first:
//   "Days target, on plan: 12 of 13 office days; one more needed"
//   "Weekdays target, on plan: 9 of 12 office weekdays; 3 more needed"
//   "Days target, on plan: 13 of 13 office days; target met"
QString forecastPlanLine(const PlanForecast &plan, bool weekdays);

// The colour role of a state for the screens: "met" (green) on track,
// "due" (amber) while reachable, "out" (the error red) out of reach.
QString forecastTone(ForecastState state);

// The lines of a forecast as the screens take them: maps {text, tone}, the
// days target first (each target followed by its plan line, tone "met" or
// "due", when it has one), then the weekly one ("2 more office days this week",
// tone "due"; "Weekly target met", tone "met").
QVariantList forecastLines(const MonthForecast &forecast);

} // namespace morvanta
