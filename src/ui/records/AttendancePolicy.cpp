#include "AttendancePolicy.h"

#include <cmath>

namespace morvanta {

namespace {

const char *const specifiedKey = "specified";
const char *const workingDaysKey = "workingDays";

AttendancePolicy withProblem(const QString &why)
{
    AttendancePolicy policy;
    policy.problem = why + QStringLiteral(", so the office figures are counted as specified.");
    return policy;
}

} // namespace

QString basisKey(AttendanceBasis basis)
{
    return QLatin1String(basis == AttendanceBasis::WorkingDays ? workingDaysKey : specifiedKey);
}

std::optional<AttendanceBasis> basisNamed(const QString &key)
{
    if (key == QLatin1String(specifiedKey))
        return AttendanceBasis::Specified;
    if (key == QLatin1String(workingDaysKey))
        return AttendanceBasis::WorkingDays;
    return std::nullopt;
}

QString basisText(AttendanceBasis basis)
{
    return basis == AttendanceBasis::WorkingDays ? QStringLiteral("Working days") : QStringLiteral("As specified");
}

AttendancePolicy readAttendancePolicy(const Json &record)
{
    if (record.is_null())
        return {};
    if (!record.is_object())
        return withProblem(QStringLiteral("The attendance policy record is damaged (it is not a JSON object)"));

    AttendancePolicy policy;
    if (const auto basis = record.find("basis"); basis != record.end() && !basis->is_null()) {
        if (!basis->is_string())
            return withProblem(QStringLiteral("The attendance policy record is damaged (\"basis\" is not a text)"));
        const QString key = QString::fromStdString(basis->get<std::string>());
        // An empty text is the default, like an absent field.
        if (!key.isEmpty()) {
            const auto known = basisNamed(key);
            if (!known)
                return withProblem(QStringLiteral("The attendance policy asks for the basis \"%1\", which this "
                                                  "version of Morvanta does not know (it may come from a newer one)")
                                       .arg(key));
            policy.basis = *known;
        }
    }
    if (const auto days = record.find("officeDaysPerWeek"); days != record.end() && !days->is_null()) {
        const bool whole = days->is_number_integer() ||
                           (days->is_number_float() && std::isfinite(days->get<double>()) &&
                            std::trunc(days->get<double>()) == days->get<double>());
        const double value = days->is_number() ? days->get<double>() : -1;
        if (!whole || value < 0 || value > maxOfficeDaysPerWeek)
            return withProblem(QStringLiteral("The attendance policy record is damaged (\"officeDaysPerWeek\" is "
                                              "not a whole number from 0 to %1)")
                                   .arg(maxOfficeDaysPerWeek));
        policy.officeDaysPerWeek = static_cast<int>(value);
    }
    return policy;
}

AttendancePolicy unreadableAttendancePolicy(const QString &error)
{
    return withProblem(QStringLiteral("The attendance policy record cannot be read (%1)").arg(error));
}

Json attendancePolicyRecord(const Json &current, AttendanceBasis basis, int officeDaysPerWeek)
{
    Json record = current.is_object() ? current : Json::object();
    record["basis"] = basisKey(basis).toStdString();
    record["officeDaysPerWeek"] = officeDaysPerWeek;
    return record;
}

} // namespace morvanta
