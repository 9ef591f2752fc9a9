#pragma once

#include "ui/records/Attendance.h"
#include "ui/records/DaySummary.h"
#include "ui/records/OfficeStats.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace morvanta {

// One month with day records, as the Reports table shows it.
struct MonthReportRow {
    QString monthId; // YYYY-MM
    QString label;   // "January 2025" (locale-dependent)
    MonthStats stats;
    TargetFigures targets;
    PeriodFigures figures; // the same figures, with holidays, working days and weeks
};

// A quarter of the shown year with day records: the sums of its recorded
// months.
struct QuarterReportRow {
    QString quarterId; // YYYY-Qn
    QString label;     // "Q1 2025"
    PeriodFigures figures;
};

// The year row: the sums of the shown year, labelled "Year to date" for the
// current calendar year and "Total" for any other.
struct YearReportRow {
    QString label;
    YearStats figures;
    PeriodFigures period; // the same sums, with holidays, working days and weeks
};

struct Report {
    QStringList years;                // years with records, newest first
    QString shownYear;                // empty when there are no records
    std::vector<MonthReportRow> rows; // months of the shown year, newest first
    std::optional<YearReportRow> yearRow;
    std::vector<QuarterReportRow> quarters; // newest first
};

// The Reports table for a day list and the two targets. `selectedYear` is
// shown when it has records, else the newest year; `currentYear` decides
// between "Year to date" and "Total".
Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, int currentYear);
// The same under an attendance policy, the weeks counted up to `today`
// (whose year is the current one). With the default policy the figures
// are those of the function above.
Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, const AttendanceRules &rules, const QDate &today);

// The column headers in order: "Month", "Office Days", then the three days
// columns when the days target is above 0, then the three weekdays columns
// when the weekdays target is above 0, then "Weeks Met" with `weeks` (a
// weekly target).
QStringList reportColumns(double daysTarget, double weekdaysTarget, bool weeks = false);

// The cell texts of a row under those columns: the label, "6/10", then as
// the targets call for "60.0%", "13", "7", "21.7%", "14", "9".
QStringList reportCells(const QString &label, const MonthStats &stats, const TargetFigures &targets,
                        double daysTarget, double weekdaysTarget);
// The same from a period's figures; with `weeks`, "2/3" at the end ("—"
// without weeks).
QStringList reportCells(const QString &label, const PeriodFigures &figures, double daysTarget, double weekdaysTarget,
                        bool weeks);
// The formula of each of those cells ("" for the label), in the same order.
QStringList reportDescriptions(const PeriodFigures &figures, const AttendancePolicy &policy, double daysTarget,
                               double weekdaysTarget);

} // namespace morvanta
