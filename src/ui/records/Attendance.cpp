#include "Attendance.h"

// NOT YET DONE: stubs returning defaults while the arithmetic is written.

namespace morvanta {

PeriodFigures computeMonthFigures(std::span<const DaySummary> entries, const QString &monthId,
                                  const AttendanceRules &, double daysTarget, double weekdaysTarget, const QDate &)
{
    PeriodFigures out;
    out.stats = computeMonthStats(entries, monthId);
    out.targets = computeTargets(out.stats, daysTarget, weekdaysTarget);
    out.months = 1;
    return out;
}

std::optional<PeriodFigures> computePeriodFigures(std::span<const DaySummary>, const ReportPeriod &,
                                                  const AttendanceRules &, double, double, const QDate &)
{
    return std::nullopt;
}

WeekFigures computeWeek(std::span<const DaySummary>, const QDate &, const AttendanceRules &)
{
    return {};
}

WeeksSoFar computeWeeksSoFar(std::span<const DaySummary>, const QString &, const AttendanceRules &, const QDate &)
{
    return {};
}

QString weekDueText(int)
{
    return {};
}

FigureTexts describeFigures(const PeriodFigures &, const AttendancePolicy &, double, double)
{
    return {};
}

QString describeWeek(const WeekFigures &, const AttendancePolicy &)
{
    return {};
}

QString formatFormulaNumber(double value)
{
    return QString::number(value);
}

} // namespace morvanta
