#include "RangeCalendarModel.h"

#include "DateFormat.h"

namespace morvanta {

RangeCalendarModel::RangeCalendarModel(QObject *parent) : QObject(parent)
{
    reset();
}

QString RangeCalendarModel::rangeFrom() const
{
    return dateIdOf(m_from);
}

void RangeCalendarModel::setRangeFrom(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (date == m_from)
        return;
    m_from = date;
    emit cellsChanged();
}

QString RangeCalendarModel::rangeTo() const
{
    return dateIdOf(m_to);
}

void RangeCalendarModel::setRangeTo(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (date == m_to)
        return;
    m_to = date;
    emit cellsChanged();
}

QString RangeCalendarModel::leftLabel() const
{
    return formatMonthYear(QDate(leftYear(), leftMonth(), 1));
}

QString RangeCalendarModel::rightLabel() const
{
    return formatMonthYear(QDate(rightYear(), rightMonth(), 1));
}

bool RangeCalendarModel::canGoNext() const
{
    return m_left < QDate(m_today.year(), m_today.month(), 1);
}

QStringList RangeCalendarModel::weekdayHeadings() const
{
    return {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
            QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
}

void RangeCalendarModel::reset()
{
    m_today = QDate::currentDate();
    m_left = QDate(m_today.year(), m_today.month(), 1);
    emit monthChanged();
    emit cellsChanged();
}

void RangeCalendarModel::previousMonth()
{
    m_left = m_left.addMonths(-1);
    emit monthChanged();
    emit cellsChanged();
}

void RangeCalendarModel::nextMonth()
{
    if (!canGoNext())
        return;
    m_left = m_left.addMonths(1);
    emit monthChanged();
    emit cellsChanged();
}

QVariantList RangeCalendarModel::cells(const QDate &firstOfMonth) const
{
    QVariantList out;
    if (!firstOfMonth.isValid())
        return out;
    const QDate first(firstOfMonth.year(), firstOfMonth.month(), 1);
    const int leading = first.dayOfWeek() % 7; // Sunday = 0
    const int days = first.daysInMonth();
    const int places = (leading + days + 6) / 7 * 7;
    const QDate end = m_to.isValid() ? m_to : m_from;
    for (int place = 0; place < places; ++place) {
        const int day = place - leading + 1;
        if (day < 1 || day > days) {
            out.append(QVariantMap{{QStringLiteral("day"), 0}});
            continue;
        }
        const QDate date(first.year(), first.month(), day);
        const bool ranged = m_from.isValid();
        out.append(QVariantMap{
            {QStringLiteral("day"), day},
            {QStringLiteral("dateId"), dateIdOf(date)},
            {QStringLiteral("isToday"), date == m_today},
            {QStringLiteral("isFuture"), date > m_today},
            {QStringLiteral("isRangeStart"), ranged && date == m_from},
            {QStringLiteral("isRangeEnd"), ranged && date == end},
            {QStringLiteral("inRange"), ranged && date > m_from && date < end},
        });
    }
    return out;
}

} // namespace morvanta
