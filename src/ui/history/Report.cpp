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
        report.yearRow = YearReportRow{current ? QStringLiteral("Year to date") : QStringLiteral("Total"), *figures, {}};
    }
    return report;
}

Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, const AttendanceRules &rules, const QDate &today)
{
    Report report = buildReport(days, daysTarget, weekdaysTarget, selectedYear, today.year());
    if (report.shownYear.isEmpty())
        return report;
    for (MonthReportRow &row : report.rows) {
        row.figures = computeMonthFigures(days, row.monthId, rules, daysTarget, weekdaysTarget, today);
        row.stats = row.figures.stats;
        row.targets = row.figures.targets;
    }
    const int year = report.shownYear.toInt();
    if (const auto sums = computePeriodFigures(days, ReportPeriod{ReportPeriod::Kind::Year, year, 0}, rules,
                                               daysTarget, weekdaysTarget, today);
        sums && report.yearRow) {
        report.yearRow->figures = YearStats{sums->stats, sums->targets};
        report.yearRow->period = *sums;
    }
    for (int quarter = 4; quarter >= 1; --quarter) {
        const ReportPeriod period{ReportPeriod::Kind::Quarter, year, quarter};
        if (auto sums = computePeriodFigures(days, period, rules, daysTarget, weekdaysTarget, today))
            report.quarters.push_back(QuarterReportRow{period.id(), period.label(), std::move(*sums)});
    }
    return report;
}

QStringList reportColumns(double daysTarget, double weekdaysTarget, bool weeks)
{
    QStringList columns{QStringLiteral("Month"), QStringLiteral("Office Days")};
    if (daysTarget > 0)
        columns << QStringLiteral("% of Days") << QStringLiteral("Target Days") << QStringLiteral("Days Due");
    if (weekdaysTarget > 0)
        columns << QStringLiteral("% of Weekdays") << QStringLiteral("Target Weekdays")
                << QStringLiteral("Weekdays Due");
    if (weeks)
        columns << QStringLiteral("Weeks Met");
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

QStringList reportCells(const QString &label, const PeriodFigures &figures, double daysTarget, double weekdaysTarget,
                        bool weeks)
{
    QStringList cells = reportCells(label, figures.stats, figures.targets, daysTarget, weekdaysTarget);
    if (weeks)
        cells << (figures.weeks ? QStringLiteral("%1/%2").arg(figures.weeks->met).arg(figures.weeks->weeks)
                                : QString(QChar(0x2014)));
    return cells;
}

QStringList reportDescriptions(const PeriodFigures &figures, const AttendancePolicy &policy, double daysTarget,
                               double weekdaysTarget)
{
    const FigureTexts texts = describeFigures(figures, policy, daysTarget, weekdaysTarget);
    QStringList out{QString(), texts.officeDays};
    if (daysTarget > 0)
        out << texts.percentDays << texts.targetDays << texts.daysDue;
    if (weekdaysTarget > 0)
        out << texts.percentWeekdays << texts.targetWeekdays << texts.weekdaysDue;
    if (policy.officeDaysPerWeek > 0)
        out << texts.weeks;
    return out;
}

} // namespace morvanta
