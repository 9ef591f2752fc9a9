#include "AttendanceReport.h"

// NOT YET DONE: a stub while the report is written.

namespace morvanta {

AttendanceReportRun runAttendanceReport(const std::optional<ReportPeriod> &, bool, const QDate &)
{
    return {2, {}, "the report is not available yet"};
}

std::string attendanceReportJson(const ReportPeriod &, const PeriodFigures &, const AttendanceRules &, double,
                                 double, const std::optional<WeekFigures> &)
{
    return {};
}

std::string attendanceReportText(const ReportPeriod &, const PeriodFigures &, const AttendanceRules &, double,
                                 double, const std::optional<WeekFigures> &)
{
    return {};
}

} // namespace morvanta
