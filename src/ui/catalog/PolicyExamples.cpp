#include "PolicyExamples.h"

#include "UseHolidays.h"
#include "ui/records/UseDays.h"

#include <cmath>

// NOT YET DONE: the example texts are empty until the arithmetic is in.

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

void PolicyExamples::update() {}

} // namespace morvanta
