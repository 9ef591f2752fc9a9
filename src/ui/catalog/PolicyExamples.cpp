#include "PolicyExamples.h"

#include "UseHolidays.h"
#include "ui/records/UseDays.h"

#include "ui/records/Attendance.h"
#include "ui/records/DayFormat.h"

#include <cmath>

namespace morvanta {

PolicyExamples::PolicyExamples(QObject *parent) : QObject(parent) {}

void PolicyExamples::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_daysFollowed);
    m_dayList = dayList;
    if (dayList)
        m_daysFollowed = connect(dayList, &UseDays::daysChanged, this, &PolicyExamples::update);
    emit inputsChanged();
    update();
}

void PolicyExamples::setHolidays(UseHolidays *holidays)
{
    if (holidays == m_holidays)
        return;
    disconnect(m_holidaysFollowed);
    m_holidays = holidays;
    if (holidays)
        m_holidaysFollowed = connect(holidays, &UseHolidays::recordsChanged, this, &PolicyExamples::update);
    emit inputsChanged();
    update();
}

void PolicyExamples::setDaysTarget(double target)
{
    if (!std::isfinite(target))
        target = 0;
    if (target == m_daysTarget)
        return;
    m_daysTarget = target;
    emit inputsChanged();
    update();
}

void PolicyExamples::setWeekdaysTarget(double target)
{
    if (!std::isfinite(target))
        target = 0;
    if (target == m_weekdaysTarget)
        return;
    m_weekdaysTarget = target;
    emit inputsChanged();
    update();
}

void PolicyExamples::setToday(const QString &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit inputsChanged();
    update();
}

namespace {

QString count(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The target's formula with what it counts: "… = 12.4, rounded up to 13
// office days"; without a target, the days each basis counts from.
QString example(const PeriodFigures &figures, const AttendancePolicy &policy, double daysTarget,
                double weekdaysTarget)
{
    const FigureTexts texts = describeFigures(figures, policy, daysTarget, weekdaysTarget);
    if (daysTarget > 0)
        return texts.targetDays + QStringLiteral(" office days");
    if (weekdaysTarget > 0)
        return texts.targetWeekdays + QStringLiteral(" office days");
    if (policy.basis == AttendanceBasis::Specified)
        return count(figures.calendarDays, "calendar day", "calendar days") + QStringLiteral(", ") +
               count(figures.weekdays, "weekday", "weekdays");
    QString text = count(figures.workingDays, "working day", "working days");
    const int holidays = figures.holidayWeekdays;
    const int absences = figures.absenceWeekdays;
    if (holidays > 0 || absences > 0) {
        text += QStringLiteral(" (") + count(figures.weekdays, "weekday", "weekdays");
        if (holidays > 0)
            text += QStringLiteral(" \u2212 ") + count(holidays, "holiday", "holidays");
        if (absences > 0)
            text += QStringLiteral(" \u2212 ") + count(absences, "absence day", "absence days");
        text += QLatin1Char(')');
    }
    return text;
}

} // namespace

void PolicyExamples::update()
{
    QString specified;
    QString workingDays;
    if (const QDate today = parseDateId(this->today()); today.isValid()) {
        const QString monthId = dateIdOf(today).left(7);
        const std::vector<DaySummary> none;
        const std::vector<DaySummary> &days = m_dayList ? m_dayList->summaries() : none;
        AttendanceRules rules;
        if (m_holidays)
            rules.holidays = m_holidays->holidayMap();
        const QString label = formatMonthYear(today) + QStringLiteral(": ");
        rules.policy.basis = AttendanceBasis::Specified;
        specified = label + example(computeMonthFigures(days, monthId, rules, m_daysTarget, m_weekdaysTarget, today),
                                    rules.policy, m_daysTarget, m_weekdaysTarget);
        rules.policy.basis = AttendanceBasis::WorkingDays;
        workingDays = label + example(computeMonthFigures(days, monthId, rules, m_daysTarget, m_weekdaysTarget, today),
                                      rules.policy, m_daysTarget, m_weekdaysTarget);
    }
    if (specified == m_specified && workingDays == m_workingDays)
        return;
    m_specified = specified;
    m_workingDays = workingDays;
    emit examplesChanged();
}

} // namespace morvanta
