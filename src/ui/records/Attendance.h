#pragma once

#include "AttendancePolicy.h"
#include "DaySummary.h"
#include "Holidays.h"
#include "OfficeStats.h"
#include "host/ReportPeriod.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace morvanta {

// Office attendance counted by a policy (AttendancePolicy.h) with the
// public holidays (Holidays.h). Pure functions of their arguments; "today"
// is always given. Entries are read for `id`, `inOffice` and `dayType`
// (an absence: "sick" or "annual-leave").
//
// As specified, every figure is what OfficeStats.h gives, holidays or not.
// On working days:
//   - an absence day is neither a recorded day nor an office day;
//   - monthDays loses every public holiday and every absence day of the
//     month (a day that is both counts once), monthWeekdays those that fall
//     on a weekday, so monthWeekdays is the month's working days;
//   - a day recorded in the office on a holiday is still an office day.
// The weekly target, when set, holds under either basis: a week runs from
// Monday to Sunday and belongs to the month that holds its Thursday (so a
// week across a month's or a year's end is counted once); its target is the
// policy's office days less its holidays and absences on weekdays, never
// below 0; its office days are the days in the office that are not
// absences, weekends included.

struct AttendanceRules {
    AttendancePolicy policy;
    HolidayMap holidays;

    friend bool operator==(const AttendanceRules &, const AttendanceRules &) = default;
};

// One week's target against its office days.
struct WeekFigures {
    QDate monday;
    int target = 0;          // office days a week less holidays and absences, never below 0
    int holidayWeekdays = 0; // holidays from Monday to Friday
    int absenceWeekdays = 0; // absence days from Monday to Friday that are not holidays
    int officeDays = 0;      // in the office and not an absence, Monday to Sunday
    int due = 0;             // target − officeDays, never below 0

    bool met() const { return due == 0; }
    friend bool operator==(const WeekFigures &, const WeekFigures &) = default;
};

// Weeks whose target was reached, of the weeks of a period begun by today.
struct WeeksSoFar {
    int met = 0;
    int weeks = 0;

    friend bool operator==(const WeeksSoFar &, const WeeksSoFar &) = default;
};

// A month's figures, or the sums over the recorded months of a quarter or a
// year (as the year row of Reports sums them: targets and dues are the sums
// of the months' own).
struct PeriodFigures {
    MonthStats stats;       // as the basis counts them
    TargetFigures targets;  // computeTargets of those, summed over the months
    int calendarDays = 0;   // of the months counted
    int weekdays = 0;       // Monday to Friday of those
    int holidays = 0;       // public holidays in those months, weekends included
    int holidayWeekdays = 0;
    int absenceDays = 0;     // recorded absence days that are not holidays
    int absenceWeekdays = 0; // of those, Monday to Friday
    int workingDays = 0;     // weekdays less holidays and absences (any basis)
    int months = 0;          // months counted: 1 for a month
    // Each counted month's targets and dues, in calendar order (the formula
    // texts of a sum name them).
    std::vector<TargetFigures> monthTargets;
    // With a weekly target.
    std::optional<WeeksSoFar> weeks;

    friend bool operator==(const PeriodFigures &, const PeriodFigures &) = default;
};

// The figures of the month `monthId` (YYYY-MM), whether or not it has
// entries.
PeriodFigures computeMonthFigures(std::span<const DaySummary> entries, const QString &monthId,
                                  const AttendanceRules &rules, double daysTarget, double weekdaysTarget,
                                  const QDate &today);

// The sums over the months of `period` that have at least one entry (any
// day type); none when no month has one. For a month it is that month's
// figures when it has an entry.
std::optional<PeriodFigures> computePeriodFigures(std::span<const DaySummary> entries, const ReportPeriod &period,
                                                  const AttendanceRules &rules, double daysTarget,
                                                  double weekdaysTarget, const QDate &today);

// The sums of months' figures, in calendar order, as computePeriodFigures
// adds them up.
PeriodFigures sumPeriodFigures(std::span<const PeriodFigures> months);

// The entries whose date lies from `from` to `to`, both included (by the
// date their id starts with): what the figures of that span read. Days
// planned ahead are left out: they are not recorded days.
std::vector<DaySummary> entriesWithin(std::span<const DaySummary> entries, const QDate &from, const QDate &to);

// The week (Monday to Sunday) that holds `day`, against a target of
// `rules.policy.officeDaysPerWeek`.
WeekFigures computeWeek(std::span<const DaySummary> entries, const QDate &day, const AttendanceRules &rules);

// The weeks that belong to the month `monthId` (by their Thursday) and
// have begun by `today`, and how many of them reached their target.
WeeksSoFar computeWeeksSoFar(std::span<const DaySummary> entries, const QString &monthId,
                             const AttendanceRules &rules, const QDate &today);

// "2 more office days this week", "1 more office day this week", or
// "Weekly target met" at a due of 0.
QString weekDueText(int due);

// The formula of every figure in the user's numbers, for tooltips and
// accessible descriptions. "" where the figure is not shown (no target).
struct FigureTexts {
    QString officeDays;     // "6 office days of the 10 recorded days"
    QString percentDays;    // "6 office days as a share of the 10 recorded days"
    QString targetDays;     // "40 % of 31 calendar days = 12.4, rounded up to 13"
    QString daysDue;        // "13 target days − 6 office days = 7"
    QString percentWeekdays; // "5 office weekdays as a share of the 23 weekdays"
    QString targetWeekdays;  // "60 % of 23 weekdays = 13.8, rounded up to 14"
    QString weekdaysDue;     // "14 target weekdays − 5 office weekdays = 9"
    QString weeks;           // "2 of the 3 weeks so far had their 3 office days …"

    friend bool operator==(const FigureTexts &, const FigureTexts &) = default;
};

FigureTexts describeFigures(const PeriodFigures &figures, const AttendancePolicy &policy, double daysTarget,
                            double weekdaysTarget);

// The formula of a week's due: "this week's target: 3 office days − 1
// holiday = 2; 1 office day so far".
QString describeWeek(const WeekFigures &week, const AttendancePolicy &policy);

// "12.4", "13", "9.99": a figure of a formula, at most three decimals,
// without trailing zeros, never in the locale's digits.
QString formatFormulaNumber(double value);

} // namespace morvanta
