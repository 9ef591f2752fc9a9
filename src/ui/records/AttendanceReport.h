#pragma once

#include "Attendance.h"
#include "host/ReportPeriod.h"

#include <QDate>

#include <optional>
#include <string>

namespace morvanta {

// The office figures of one period without a window (morvanta --report):
// the settings, days, holidays and policy are read through the command
// router, the figures worked out as Reports works them out.

struct AttendanceReportRun {
    int exitCode = 0;   // 0, or 2 when the report could not be made
    std::string output; // for standard output: the text or the JSON object
    std::string error;  // for standard error, one line, when exitCode is 2
};

// `period` defaults to the month of `today`; `json` chooses one JSON object
// over the text a person reads.
AttendanceReportRun runAttendanceReport(const std::optional<ReportPeriod> &period, bool json, const QDate &today);

// What runAttendanceReport prints, from figures already worked out:
//   {"basis": "workingDays", "daysDue": 2, "holidays": 2, "monthDays": 28,
//    "monthWeekdays": 20, "officeDays": 9, "officeWeekdays": 8,
//    "recordedDays": 12, "targetDays": 12, "targetWeekdays": 12,
//    "weekdaysDue": 4, "workingDays": 20,
//    and with a weekly target "weekDue": 1 (null when the week of today is
//    not in the period), "weeks": 4, "weeksMet": 3}
// plus "period" ("2025-03") and, when the policy record was not used,
// "notice" with the reason. Without any entry in the period the month
// figures are those of an empty month; a quarter or year sums nothing.
std::string attendanceReportJson(const ReportPeriod &period, const PeriodFigures &figures,
                                 const AttendanceRules &rules, double daysTarget, double weekdaysTarget,
                                 const std::optional<WeekFigures> &thisWeek);
std::string attendanceReportText(const ReportPeriod &period, const PeriodFigures &figures,
                                 const AttendanceRules &rules, double daysTarget, double weekdaysTarget,
                                 const std::optional<WeekFigures> &thisWeek);

} // namespace morvanta
