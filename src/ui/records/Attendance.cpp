#include "Attendance.h"

#include "DayRecord.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace morvanta {

namespace {

struct DayFlags {
    bool inOffice = false;
    bool absence = false;
};

// The entries whose date lies between `from` and `to`, by Date id.
QHash<QString, DayFlags> entriesBetween(std::span<const DaySummary> entries, const QDate &from, const QDate &to)
{
    const QString first = dateIdOf(from);
    const QString last = dateIdOf(to);
    QHash<QString, DayFlags> out;
    for (const DaySummary &entry : entries) {
        const QString dateId = entry.id.left(10);
        if (entry.planned || dateId < first || dateId > last)
            continue;
        DayFlags &flags = out[dateId];
        flags.inOffice = flags.inOffice || entry.isInOffice();
        flags.absence = flags.absence || entry.isAbsence();
    }
    return out;
}

bool isWeekdayDate(const QDate &date)
{
    return date.isValid() && date.dayOfWeek() <= 5;
}

QDate firstOfMonth(const QString &monthId)
{
    const QStringList parts = monthId.left(7).split(QLatin1Char('-'));
    if (parts.size() != 2 || parts[0].size() != 4 || parts[1].size() != 2)
        return {};
    return QDate(parts[0].toInt(), parts[1].toInt(), 1);
}

WeekFigures weekFrom(const QHash<QString, DayFlags> &days, const QDate &monday, const AttendanceRules &rules)
{
    WeekFigures week;
    week.monday = monday;
    for (int d = 0; d < 7; ++d) {
        const QString dateId = dateIdOf(monday.addDays(d));
        const bool holiday = rules.holidays.contains(dateId);
        const auto found = days.constFind(dateId);
        const bool recorded = found != days.constEnd();
        if (d < 5) {
            if (holiday)
                ++week.holidayWeekdays;
            else if (recorded && found->absence)
                ++week.absenceWeekdays;
        }
        if (recorded && found->inOffice && !found->absence)
            ++week.officeDays;
    }
    week.target = std::max(0, rules.policy.officeDaysPerWeek - week.holidayWeekdays - week.absenceWeekdays);
    week.due = std::max(0, week.target - week.officeDays);
    return week;
}

// "1 holiday", "2 holidays".
QString count(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// "(31 calendar days − 2 holidays − 1 absence day)"; "" when nothing is
// taken out.
QString takenOut(int whole, const char *one, const char *many, int holidays, int absences)
{
    if (holidays == 0 && absences == 0)
        return {};
    QString text = QStringLiteral(" (") + count(whole, one, many);
    if (holidays > 0)
        text += QStringLiteral(" \u2212 ") + count(holidays, "holiday", "holidays");
    if (absences > 0)
        text += QStringLiteral(" \u2212 ") + count(absences, "absence day", "absence days");
    return text + QLatin1Char(')');
}

// "40 % of 31 calendar days = 12.4, rounded up to 13", with the value
// worked out as computeTargets does.
QString targetFormula(double percent, int days, const QString &whatDays, int target)
{
    const double value = percent / 100.0 * days;
    QString text = QStringLiteral("%1 % of %2 = %3").arg(formatFormulaNumber(percent), whatDays,
                                                         formatFormulaNumber(value));
    if (static_cast<double>(target) != value)
        text += QStringLiteral(", rounded up to %1").arg(target);
    return text;
}

// "13 target days − 6 office days = 7"; ": none due" once the office days
// pass the target.
QString dueFormula(int target, const char *targetOne, const char *targetMany, int office, const char *officeOne,
                   const char *officeMany)
{
    QString text = count(target, targetOne, targetMany) + QStringLiteral(" \u2212 ") + count(office, officeOne, officeMany);
    const int difference = target - office;
    return difference >= 0 ? text + QStringLiteral(" = %1").arg(difference) : text + QStringLiteral(": none due");
}

// "the recorded months' targets added up: 13 + 12 = 25".
QString sumFormula(const char *what, const std::vector<int> &parts, int total)
{
    QStringList terms;
    for (int part : parts)
        terms << QString::number(part);
    return QStringLiteral("the recorded months' %1 added up: %2 = %3")
        .arg(QLatin1String(what), terms.join(QStringLiteral(" + ")))
        .arg(total);
}

} // namespace

WeekFigures computeWeek(std::span<const DaySummary> entries, const QDate &day, const AttendanceRules &rules)
{
    if (!day.isValid())
        return {};
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    return weekFrom(entriesBetween(entries, monday, monday.addDays(6)), monday, rules);
}

WeeksSoFar computeWeeksSoFar(std::span<const DaySummary> entries, const QString &monthId,
                             const AttendanceRules &rules, const QDate &today)
{
    WeeksSoFar out;
    const QDate first = firstOfMonth(monthId);
    if (!first.isValid() || !today.isValid())
        return out;
    const QDate last = first.addMonths(1).addDays(-1);
    // The weeks of the month are those whose Thursday is in it.
    const QDate firstThursday = first.addDays((4 - first.dayOfWeek() + 7) % 7);
    const QHash<QString, DayFlags> days = entriesBetween(entries, firstThursday.addDays(-3), last.addDays(3));
    for (QDate thursday = firstThursday; thursday <= last; thursday = thursday.addDays(7)) {
        const QDate monday = thursday.addDays(-3);
        if (monday > today)
            break;
        ++out.weeks;
        if (weekFrom(days, monday, rules).met())
            ++out.met;
    }
    return out;
}

std::vector<DaySummary> entriesWithin(std::span<const DaySummary> entries, const QDate &from, const QDate &to)
{
    std::vector<DaySummary> out;
    if (!from.isValid() || !to.isValid())
        return out;
    const QString first = dateIdOf(from);
    const QString last = dateIdOf(to);
    for (const DaySummary &entry : entries) {
        const QStringView date = QStringView(entry.id).left(10);
        if (!entry.planned && date >= QStringView(first) && date <= QStringView(last))
            out.push_back(entry);
    }
    return out;
}

PeriodFigures computeMonthFigures(std::span<const DaySummary> allEntries, const QString &monthId,
                                  const AttendanceRules &rules, double daysTarget, double weekdaysTarget,
                                  const QDate &today)
{
    PeriodFigures out;
    out.months = 1;
    // The month and the days of its weeks that lie in the months around it.
    const QDate monthStart = firstOfMonth(monthId);
    const std::vector<DaySummary> around =
        monthStart.isValid() ? entriesWithin(allEntries, monthStart.addDays(-7), monthStart.addMonths(1).addDays(6))
                             : std::vector<DaySummary>{};
    const std::span<const DaySummary> entries(around);
    const MonthStats specified = computeMonthStats(entries, monthId);
    out.calendarDays = specified.monthDays;
    out.weekdays = specified.monthWeekdays;

    const QDate first = firstOfMonth(monthId);
    const QString prefix = monthId.left(7);
    if (first.isValid()) {
        for (auto it = rules.holidays.lower_bound(prefix); it != rules.holidays.end() && it->first.startsWith(prefix);
             ++it) {
            const QDate date = parseDateId(it->first);
            if (!date.isValid())
                continue;
            ++out.holidays;
            if (isWeekdayDate(date))
                ++out.holidayWeekdays;
        }
        const QHash<QString, DayFlags> days = entriesBetween(entries, first, first.addMonths(1).addDays(-1));
        for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
            if (!it->absence || rules.holidays.contains(it.key()))
                continue;
            ++out.absenceDays;
            if (isWeekdayDate(parseDateId(it.key())))
                ++out.absenceWeekdays;
        }
    }
    out.workingDays = std::max(0, out.weekdays - out.holidayWeekdays - out.absenceWeekdays);

    if (rules.policy.basis == AttendanceBasis::Specified) {
        out.stats = specified;
    } else {
        for (const DaySummary &entry : entries) {
            if (entry.id.left(7) != prefix || entry.isAbsence())
                continue;
            ++out.stats.recordedDays;
            if (entry.isInOffice()) {
                ++out.stats.officeDays;
                if (isWeekday(entry.id))
                    ++out.stats.officeWeekdays;
            }
        }
        out.stats.monthDays = std::max(0, out.calendarDays - out.holidays - out.absenceDays);
        out.stats.monthWeekdays = out.workingDays;
    }
    out.targets = computeTargets(out.stats, daysTarget, weekdaysTarget);
    out.monthTargets = {out.targets};
    if (rules.policy.officeDaysPerWeek > 0)
        out.weeks = computeWeeksSoFar(entries, monthId, rules, today);
    return out;
}

std::optional<PeriodFigures> computePeriodFigures(std::span<const DaySummary> entries, const ReportPeriod &period,
                                                  const AttendanceRules &rules, double daysTarget,
                                                  double weekdaysTarget, const QDate &today)
{
    const QStringList monthIds = period.monthIds();
    const std::vector<DaySummary> within = entriesWithin(entries, period.first().addDays(-7), period.last().addDays(7));
    QSet<QString> recorded;
    for (const DaySummary &entry : within) {
        const QString month = entry.id.left(7);
        if (monthIds.contains(month))
            recorded.insert(month);
    }
    if (recorded.isEmpty())
        return std::nullopt;

    std::vector<PeriodFigures> months;
    for (const QString &month : monthIds) {
        if (recorded.contains(month))
            months.push_back(computeMonthFigures(within, month, rules, daysTarget, weekdaysTarget, today));
    }
    return sumPeriodFigures(months);
}

PeriodFigures sumPeriodFigures(std::span<const PeriodFigures> months)
{
    PeriodFigures sum;
    for (const PeriodFigures &m : months) {
        sum.stats.recordedDays += m.stats.recordedDays;
        sum.stats.officeDays += m.stats.officeDays;
        sum.stats.officeWeekdays += m.stats.officeWeekdays;
        sum.stats.monthDays += m.stats.monthDays;
        sum.stats.monthWeekdays += m.stats.monthWeekdays;
        sum.targets.targetDays += m.targets.targetDays;
        sum.targets.daysDue += m.targets.daysDue;
        sum.targets.targetWeekdays += m.targets.targetWeekdays;
        sum.targets.weekdaysDue += m.targets.weekdaysDue;
        sum.calendarDays += m.calendarDays;
        sum.weekdays += m.weekdays;
        sum.holidays += m.holidays;
        sum.holidayWeekdays += m.holidayWeekdays;
        sum.absenceDays += m.absenceDays;
        sum.absenceWeekdays += m.absenceWeekdays;
        sum.workingDays += m.workingDays;
        sum.months += m.months;
        sum.monthTargets.insert(sum.monthTargets.end(), m.monthTargets.begin(), m.monthTargets.end());
        if (m.weeks) {
            WeeksSoFar &weeks = sum.weeks ? *sum.weeks : sum.weeks.emplace();
            weeks.met += m.weeks->met;
            weeks.weeks += m.weeks->weeks;
        }
    }
    return sum;
}

QString weekDueText(int due)
{
    if (due <= 0)
        return QStringLiteral("Weekly target met");
    if (due == 1)
        return QStringLiteral("1 more office day this week");
    return QStringLiteral("%1 more office days this week").arg(due);
}

FigureTexts describeFigures(const PeriodFigures &figures, const AttendancePolicy &policy, double daysTarget,
                            double weekdaysTarget)
{
    const MonthStats &s = figures.stats;
    const TargetFigures &t = figures.targets;
    const bool workingDays = policy.basis == AttendanceBasis::WorkingDays;
    const bool summed = figures.months > 1;
    FigureTexts out;

    const QString absencesLeftOut =
        workingDays && figures.absenceDays > 0
            ? QStringLiteral(" (%1 left out)").arg(count(figures.absenceDays, "absence day", "absence days"))
            : QString();
    const QString recorded = count(s.recordedDays, "recorded day", "recorded days");
    out.officeDays = count(s.officeDays, "office day", "office days") + QStringLiteral(" of the ") + recorded +
                     absencesLeftOut;

    if (daysTarget > 0) {
        out.percentDays = s.recordedDays == 0
                              ? QStringLiteral("no recorded days, so no share yet")
                              : count(s.officeDays, "office day", "office days") +
                                    QStringLiteral(" as a share of the ") + recorded + absencesLeftOut;
        if (summed) {
            std::vector<int> targets, dues;
            for (const TargetFigures &m : figures.monthTargets) {
                targets.push_back(m.targetDays);
                dues.push_back(m.daysDue);
            }
            out.targetDays = sumFormula("targets", targets, t.targetDays);
            out.daysDue = sumFormula("dues", dues, t.daysDue);
        } else {
            const QString excluded = workingDays ? takenOut(figures.calendarDays, "calendar day", "calendar days",
                                                            figures.holidays, figures.absenceDays)
                                                 : QString();
            const QString days = excluded.isEmpty()
                                     ? count(s.monthDays, "calendar day", "calendar days")
                                     : count(s.monthDays, "day", "days") + excluded;
            out.targetDays = targetFormula(daysTarget, s.monthDays, days, t.targetDays);
            out.daysDue = dueFormula(t.targetDays, "target day", "target days", s.officeDays, "office day",
                                     "office days");
        }
    }

    if (weekdaysTarget > 0) {
        const QString excluded = workingDays && !summed ? takenOut(figures.weekdays, "weekday", "weekdays",
                                                                   figures.holidayWeekdays, figures.absenceWeekdays)
                                                        : QString();
        QString whole = workingDays ? count(s.monthWeekdays, "working day", "working days")
                                    : count(s.monthWeekdays, "weekday", "weekdays");
        whole += excluded;
        out.percentWeekdays = count(s.officeWeekdays, "office weekday", "office weekdays") +
                              QStringLiteral(" as a share of the ") + whole +
                              (summed ? QStringLiteral(" of the recorded months") : QString());
        if (summed) {
            std::vector<int> targets, dues;
            for (const TargetFigures &m : figures.monthTargets) {
                targets.push_back(m.targetWeekdays);
                dues.push_back(m.weekdaysDue);
            }
            out.targetWeekdays = sumFormula("targets", targets, t.targetWeekdays);
            out.weekdaysDue = sumFormula("dues", dues, t.weekdaysDue);
        } else {
            out.targetWeekdays = targetFormula(weekdaysTarget, s.monthWeekdays, whole, t.targetWeekdays);
            out.weekdaysDue = dueFormula(t.targetWeekdays, "target weekday", "target weekdays", s.officeWeekdays,
                                         "office weekday", "office weekdays");
        }
    }

    if (policy.officeDaysPerWeek > 0 && figures.weeks) {
        const WeeksSoFar &weeks = *figures.weeks;
        out.weeks = weeks.weeks == 0
                        ? QStringLiteral("no week of this period has begun yet")
                        : QStringLiteral("%1 of the %2 so far had their %3 (fewer in a week with holidays or "
                                         "absences)")
                              .arg(weeks.met)
                              .arg(count(weeks.weeks, "week", "weeks"),
                                   count(policy.officeDaysPerWeek, "office day", "office days"));
    }
    return out;
}

QString describeWeek(const WeekFigures &week, const AttendancePolicy &policy)
{
    QString text = QStringLiteral("this week's target: ") +
                   count(policy.officeDaysPerWeek, "office day", "office days");
    if (week.holidayWeekdays > 0)
        text += QStringLiteral(" \u2212 ") + count(week.holidayWeekdays, "holiday", "holidays");
    if (week.absenceWeekdays > 0)
        text += QStringLiteral(" \u2212 ") + count(week.absenceWeekdays, "absence day", "absence days");
    if (week.holidayWeekdays > 0 || week.absenceWeekdays > 0) {
        const int raw = policy.officeDaysPerWeek - week.holidayWeekdays - week.absenceWeekdays;
        text += raw >= 0 ? QStringLiteral(" = %1").arg(raw) : QStringLiteral(": none");
    }
    return text + QStringLiteral("; ") + count(week.officeDays, "office day", "office days") +
           QStringLiteral(" so far");
}

QString formatFormulaNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'f', 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // A value that is not whole never reads as a whole number: 28 % of 25
    // is a hair above 7 in binary, and is rounded up to 8.
    if (std::trunc(value) != value && !text.contains(QLatin1Char('.')))
        text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return text;
}

} // namespace morvanta
