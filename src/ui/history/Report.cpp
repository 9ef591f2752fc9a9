#include "Report.h"

#include "ui/records/DateFormat.h"

#include <algorithm>
#include <set>

namespace morvanta {

Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, int currentYear)
{
    // As specified no figure depends on the day within the year.
    return buildReport(days, daysTarget, weekdaysTarget, selectedYear, AttendanceRules{}, QDate(currentYear, 12, 31));
}

Report buildReport(std::span<const DaySummary> days, double daysTarget, double weekdaysTarget,
                   const QString &selectedYear, const AttendanceRules &rules, const QDate &today)
{
    Report report;
    std::set<QString, std::greater<>> years;
    // A year of nothing but planned days has no figures.
    for (const DaySummary &day : days)
        if (!day.planned)
            years.insert(day.id.left(4));
    for (const QString &year : years)
        report.years.append(year);
    if (report.years.isEmpty())
        return report;
    report.shownYear = report.years.contains(selectedYear) ? selectedYear : report.years.first();

    // The shown year's days, with those of the weeks that reach into it.
    const int year = report.shownYear.toInt();
    const std::vector<DaySummary> shown =
        entriesWithin(days, QDate(year, 1, 1).addDays(-7), QDate(year, 12, 31).addDays(7));
    std::set<QString, std::greater<>> months;
    for (const DaySummary &day : shown) {
        if (day.id.startsWith(report.shownYear + QLatin1Char('-')))
            months.insert(day.id.left(7));
    }
    std::vector<PeriodFigures> quarterMonths[4];
    std::vector<PeriodFigures> yearMonths;
    for (const QString &month : months) {
        MonthReportRow row;
        row.monthId = month;
        row.label = formatMonthYear(QDate(year, month.mid(5, 2).toInt(), 1));
        row.figures = computeMonthFigures(shown, month, rules, daysTarget, weekdaysTarget, today);
        row.stats = row.figures.stats;
        row.targets = row.figures.targets;
        quarterMonths[(month.mid(5, 2).toInt() - 1) / 3].push_back(row.figures);
        report.rows.push_back(std::move(row));
    }
    // Sums in calendar order, as computePeriodFigures adds them.
    for (int quarter = 4; quarter >= 1; --quarter) {
        std::vector<PeriodFigures> &inQuarter = quarterMonths[quarter - 1];
        if (inQuarter.empty())
            continue;
        std::reverse(inQuarter.begin(), inQuarter.end());
        const ReportPeriod period{ReportPeriod::Kind::Quarter, year, quarter};
        report.quarters.push_back(QuarterReportRow{period.id(), period.label(), sumPeriodFigures(inQuarter)});
    }
    for (int quarter = 1; quarter <= 4; ++quarter)
        yearMonths.insert(yearMonths.end(), quarterMonths[quarter - 1].begin(), quarterMonths[quarter - 1].end());
    if (!yearMonths.empty()) {
        const PeriodFigures sums = sumPeriodFigures(yearMonths);
        const bool current = report.shownYear == QString::number(today.year());
        report.yearRow = YearReportRow{current ? QStringLiteral("Year to date") : QStringLiteral("Total"),
                                       YearStats{sums.stats, sums.targets}, sums};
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
