#pragma once

#include "DaySummary.h"

#include <QString>

#include <optional>
#include <span>

namespace morvanta {

// The office-attendance arithmetic: pure functions of their arguments. Only
// `id`, `inOffice` and `planned` of the entries are read; a planned day is
// not a recorded one and counts in no figure here; Date ids are assumed to be
// well formed (YYYY-MM-DD), month ids are YYYY-MM.

struct MonthStats {
    int recordedDays = 0;   // entries of the month, any day type, weekends too
    int officeDays = 0;     // of those, in the office
    int officeWeekdays = 0; // of those office days, Monday to Friday
    int monthDays = 0;      // calendar days of the month
    int monthWeekdays = 0;  // Monday-to-Friday dates of the month

    friend bool operator==(const MonthStats &, const MonthStats &) = default;
};

struct TargetFigures {
    int targetDays = 0;
    int daysDue = 0;
    int targetWeekdays = 0;
    int weekdaysDue = 0;

    friend bool operator==(const TargetFigures &, const TargetFigures &) = default;
};

// The month figures and target figures summed over the recorded months of
// one year.
struct YearStats {
    MonthStats stats;
    TargetFigures targets;

    friend bool operator==(const YearStats &, const YearStats &) = default;
};

// Monday to Friday; no holiday calendar.
bool isWeekday(const QString &dateId);

// Weekdays of a month; `month0` counts from 0 (January) to 11.
int countWeekdays(int year, int month0);

MonthStats computeMonthStats(std::span<const DaySummary> entries, const QString &monthId);

// Each target is a percentage (0 to 100, decimals allowed) of the month's
// calendar days or weekdays, rounded up to whole days; dues never go below 0.
TargetFigures computeTargets(const MonthStats &stats, double daysTarget, double weekdaysTarget);

// Sums over the months of `year` ("2025") that have at least one entry;
// none when the year has no entry.
std::optional<YearStats> computeYearStats(std::span<const DaySummary> entries, const QString &year,
                                          double daysTarget, double weekdaysTarget);

// part ÷ whole × 100 with one decimal, halfway cases rounded up, always
// with "." and then "%"; "—" alone when the whole is 0.
QString formatPercent(double part, double whole);

} // namespace morvanta
