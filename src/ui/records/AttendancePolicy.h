#pragma once

#include "storage/Outcome.h"

#include <QString>

#include <optional>

namespace morvanta {

// How office attendance is counted: one record `attendance` of the schema
// `policy` in the database folder, shared by every computer that uses it:
//   {"basis": "specified" | "workingDays", "officeDaysPerWeek": N}
// No record, no field or 0 is the default: the targets as specified, no
// weekly target.
inline constexpr const char *policySchema = "policy";
inline constexpr const char *attendancePolicyId = "attendance";

enum class AttendanceBasis {
    // The targets are shares of the month's calendar days and weekdays;
    // absences count as office days; holidays change nothing.
    Specified,
    // The targets are shares of the days that are left once public holidays
    // and absences are taken out; an absence is neither an office day nor
    // a recorded day.
    WorkingDays,
};

struct AttendancePolicy {
    AttendanceBasis basis = AttendanceBasis::Specified;
    // Office days a week, 0 for no weekly target; at most 7.
    int officeDaysPerWeek = 0;
    // Why the stored record was not used ("" when it was, or when there is
    // none): a damaged record, or one from a newer version of the program.
    // The policy is then the default.
    QString problem;

    bool isDefault() const { return basis == AttendanceBasis::Specified && officeDaysPerWeek == 0; }

    friend bool operator==(const AttendancePolicy &, const AttendancePolicy &) = default;
};

inline constexpr int maxOfficeDaysPerWeek = 7;

// "specified" or "workingDays".
QString basisKey(AttendanceBasis basis);
std::optional<AttendanceBasis> basisNamed(const QString &key);
// "As specified" or "Working days".
QString basisText(AttendanceBasis basis);

// The policy a stored record gives; null (no record) gives the default.
AttendancePolicy readAttendancePolicy(const Json &record);
// The default policy with `problem` set to say that the record could not be
// read at all (`error` is the store's text).
AttendancePolicy unreadableAttendancePolicy(const QString &error);

// The record to store for a choice, made from the one on disk (`current`,
// null when there is none): fields this version does not know are kept; a
// value that is not an object is replaced.
Json attendancePolicyRecord(const Json &current, AttendanceBasis basis, int officeDaysPerWeek);

} // namespace morvanta
