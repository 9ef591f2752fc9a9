#include "Report.h"

#include "ui/records/DateFormat.h"

#include <set>

namespace morvanta {

Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, int currentYear)
{
    Report report;
    std::set<QString, std::greater<>> months;
    for (const DaySummary &day : days)
        months.insert(day.id.left(7));

    std::set<QString, std::greater<>> years;
    for (const QString &month : months)
        years.insert(month.left(4));
    for (const QString &year : years)
        report.years.append(year);
    if (report.years.isEmpty())
        return report;

    report.shownYear = report.years.contains(selectedYear) ? selectedYear : report.years.first();
    for (const QString &month : months) {
        if (month.left(4) != report.shownYear)
            continue;
        MonthReportRow row;
        row.monthId = month;
        row.label = formatMonthYear(QDate(month.left(4).toInt(), month.mid(5, 2).toInt(), 1));
        row.stats = computeMonthStats(days, month);
        row.targets = computeTargets(row.stats, daysTarget, weekdaysTarget);
        report.rows.push_back(std::move(row));
    }
    if (auto figures = computeYearStats(days, report.shownYear, daysTarget, weekdaysTarget)) {
        const bool current = report.shownYear == QString::number(currentYear);
        report.yearRow = YearReportRow{current ? QStringLiteral("Year to date") : QStringLiteral("Total"), *figures};
    }
    return report;
}

QStringList reportColumns(double daysTarget, double weekdaysTarget)
{
    QStringList columns{QStringLiteral("Month"), QStringLiteral("Office Days")};
    if (daysTarget > 0)
        columns << QStringLiteral("% of Days") << QStringLiteral("Target Days") << QStringLiteral("Days Due");
    if (weekdaysTarget > 0)
        columns << QStringLiteral("% of Weekdays") << QStringLiteral("Target Weekdays")
                << QStringLiteral("Weekdays Due");
    return columns;
}

QStringList reportCells(const QString &label, const MonthStats &stats, const TargetFigures &targets,
                        double daysTarget, double weekdaysTarget)
{
    QStringList cells{label, QStringLiteral("%1/%2").arg(stats.officeDays).arg(stats.recordedDays)};
    if (daysTarget > 0)
        cells << formatPercent(stats.officeDays, stats.recordedDays) << QString::number(targets.targetDays)
              << QString::number(targets.daysDue);
    if (weekdaysTarget > 0)
        cells << formatPercent(stats.officeWeekdays, stats.monthWeekdays) << QString::number(targets.targetWeekdays)
              << QString::number(targets.weekdaysDue);
    return cells;
}

} // namespace morvanta
