#include "AttendanceReport.h"

#include "DayExportRun.h"
#include "DayRecord.h"
#include "host/CommandRouter.h"

#include <cmath>

namespace morvanta {

namespace {

// The listed records of a scan answer ({"records": [...], ...}); files
// that cannot be read are left out, as the screens leave them out.
const Json &scannedRecords(const Outcome &scan)
{
    static const Json none = Json::array();
    if (!scan.value.is_object())
        return none;
    const auto records = scan.value.find("records");
    return records != scan.value.end() && records->is_array() ? *records : none;
}

// The days as the screens count them: records named by a real date that
// have their three lists.
std::vector<DaySummary> daysOf(const Json &records)
{
    std::vector<DaySummary> days;
    for (const Json &record : records) {
        if (!record.is_object())
            continue;
        const auto id = record.find("id");
        if (id == record.end() || !id->is_string())
            continue;
        const QString dateId = QString::fromStdString(id->get<std::string>());
        if (!parseDateId(dateId).isValid())
            continue;
        bool lists = true;
        for (const char *list : {"tasks", "blockers", "questions"}) {
            const auto it = record.find(list);
            lists = lists && it != record.end() && it->is_array();
        }
        if (!lists)
            continue;
        DaySummary day;
        day.id = dateId;
        if (const auto office = record.find("inOffice"); office != record.end() && office->is_boolean())
            day.inOffice = office->get<bool>();
        if (const auto type = record.find("dayType"); type != record.end() && type->is_string())
            day.dayType = QString::fromStdString(type->get<std::string>());
        // Counted by no figure, as on the screens.
        day.planned = isPlannedRecord(record);
        days.push_back(std::move(day));
    }
    return days;
}

double targetIn(const Json &settings, const char *key)
{
    if (!settings.is_object())
        return 0;
    const auto it = settings.find(key);
    if (it == settings.end() || !it->is_number())
        return 0;
    const double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
}

std::string text(const QString &value)
{
    return value.toStdString();
}

std::string percentText(double percent)
{
    return text(formatFormulaNumber(percent)) + " %";
}

} // namespace

std::string attendanceReportJson(const ReportPeriod &period, const PeriodFigures &figures,
                                 const AttendanceRules &rules, double, double,
                                 const std::optional<WeekFigures> &thisWeek)
{
    const MonthStats &s = figures.stats;
    const TargetFigures &t = figures.targets;
    Json out{
        {"period", text(period.id())},
        {"basis", text(basisKey(rules.policy.basis))},
        {"recordedDays", s.recordedDays},
        {"officeDays", s.officeDays},
        {"officeWeekdays", s.officeWeekdays},
        {"monthDays", s.monthDays},
        {"monthWeekdays", s.monthWeekdays},
        {"targetDays", t.targetDays},
        {"daysDue", t.daysDue},
        {"targetWeekdays", t.targetWeekdays},
        {"weekdaysDue", t.weekdaysDue},
        {"holidays", figures.holidays},
        {"workingDays", figures.workingDays},
    };
    if (rules.policy.officeDaysPerWeek > 0) {
        const WeeksSoFar weeks = figures.weeks.value_or(WeeksSoFar{});
        out["weeksMet"] = weeks.met;
        out["weeks"] = weeks.weeks;
        out["weekDue"] = thisWeek ? Json(thisWeek->due) : Json(nullptr);
    }
    if (!rules.policy.problem.isEmpty())
        out["notice"] = text(rules.policy.problem);
    return out.dump() + "\n";
}

std::string attendanceReportText(const ReportPeriod &period, const PeriodFigures &figures,
                                 const AttendanceRules &rules, double daysTarget, double weekdaysTarget,
                                 const std::optional<WeekFigures> &thisWeek)
{
    const MonthStats &s = figures.stats;
    const TargetFigures &t = figures.targets;
    const FigureTexts formulas = describeFigures(figures, rules.policy, daysTarget, weekdaysTarget);
    const bool workingDays = rules.policy.basis == AttendanceBasis::WorkingDays;

    std::string out = text(period.label()) + " \u00B7 " +
                      (workingDays ? "working days (weekdays without holidays and absences)" : "as specified") + "\n";
    if (!rules.policy.problem.isEmpty())
        out += "Notice: " + text(rules.policy.problem) + "\n";
    if (period.kind != ReportPeriod::Kind::Month && figures.months == 0)
        out += "No days recorded in " + text(period.label()) + ".\n";
    const auto row = [&out](const char *name, const std::string &value, const QString &formula = QString()) {
        std::string line = std::string(name);
        line.resize(std::max<std::size_t>(line.size() + 1, 17), ' ');
        line += value;
        if (!formula.isEmpty())
            line += " (" + text(formula) + ")";
        out += line + "\n";
    };
    row("Office days", std::to_string(s.officeDays) + " of " + std::to_string(s.recordedDays) + " recorded, " +
                           text(formatPercent(s.officeDays, s.recordedDays)));
    if (daysTarget > 0) {
        row("Days target", std::to_string(t.targetDays) + " at " + percentText(daysTarget), formulas.targetDays);
        row("Days due", std::to_string(t.daysDue), formulas.daysDue);
    }
    if (weekdaysTarget > 0) {
        row("Office weekdays", std::to_string(s.officeWeekdays) + " of " + std::to_string(s.monthWeekdays) + ", " +
                                   text(formatPercent(s.officeWeekdays, s.monthWeekdays)));
        row("Weekdays target", std::to_string(t.targetWeekdays) + " at " + percentText(weekdaysTarget),
            formulas.targetWeekdays);
        row("Weekdays due", std::to_string(t.weekdaysDue), formulas.weekdaysDue);
    }
    row("Holidays", std::to_string(figures.holidays));
    row("Working days", std::to_string(figures.workingDays));
    if (rules.policy.officeDaysPerWeek > 0) {
        const WeeksSoFar weeks = figures.weeks.value_or(WeeksSoFar{});
        row("Weeks met", std::to_string(weeks.met) + " of " + std::to_string(weeks.weeks) + " at " +
                             std::to_string(rules.policy.officeDaysPerWeek) + " a week");
        if (thisWeek)
            row("This week", text(weekDueText(thisWeek->due)), describeWeek(*thisWeek, rules.policy));
    }
    return out;
}

AttendanceReportRun runAttendanceReport(const std::optional<ReportPeriod> &asked, bool json, const QDate &today)
{
    const auto failed = [](std::string why) { return AttendanceReportRun{2, {}, std::move(why)}; };
    const CommandRouter router;
    Json settings;
    if (auto problem = databaseFolderProblem(router, settings))
        return failed(*problem);

    const Outcome days = router.handle("db_scan", Json{{"schema", daysSchema}});
    if (!days.ok)
        return failed("cannot read the days: " + days.error);
    const Outcome holidays = router.handle("db_scan", Json{{"schema", holidaysSchema}});
    if (!holidays.ok)
        return failed("cannot read the holidays: " + holidays.error);
    const Outcome policy = router.handle("db_get", Json{{"schema", policySchema}, {"id", attendancePolicyId}});

    AttendanceRules rules;
    rules.holidays = holidaysFromListing(scannedRecords(holidays));
    rules.policy = policy.ok ? readAttendancePolicy(policy.value)
                             : unreadableAttendancePolicy(QString::fromStdString(policy.error));
    const double daysTarget = targetIn(settings, "inOfficeTargetDays");
    const double weekdaysTarget = targetIn(settings, "inOfficeTargetWeekdays");
    const ReportPeriod period = asked.value_or(ReportPeriod::monthOf(today));
    const std::vector<DaySummary> entries = daysOf(scannedRecords(days));

    PeriodFigures figures;
    if (period.kind == ReportPeriod::Kind::Month) {
        figures = computeMonthFigures(entries, period.id(), rules, daysTarget, weekdaysTarget, today);
    } else if (auto sums = computePeriodFigures(entries, period, rules, daysTarget, weekdaysTarget, today)) {
        figures = std::move(*sums);
    } else if (rules.policy.officeDaysPerWeek > 0) {
        figures.weeks = WeeksSoFar{};
    }
    // This week's due, when the period holds today (also in its first days,
    // whose week may belong to the month before).
    std::optional<WeekFigures> thisWeek;
    if (rules.policy.officeDaysPerWeek > 0 && period.contains(today))
        thisWeek = computeWeek(entries, today, rules);

    AttendanceReportRun run;
    run.output = json ? attendanceReportJson(period, figures, rules, daysTarget, weekdaysTarget, thisWeek)
                      : attendanceReportText(period, figures, rules, daysTarget, weekdaysTarget, thisWeek);
    return run;
}

} // namespace morvanta
