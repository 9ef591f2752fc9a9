#include "RangeCalendarModel.h"
#include "ui/records/DayClock.h"

#include "ui/records/DateFormat.h"

#include <algorithm>

namespace morvanta {

RangeCalendarModel::RangeCalendarModel(QObject *parent) : QAbstractListModel(parent)
{
    reset();
}

int RangeCalendarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RangeCalendarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const bool left = index.row() == 0;
    switch (role) {
    case LabelRole:
        return left ? leftLabel() : rightLabel();
    case YearRole:
        return left ? leftYear() : rightYear();
    case MonthRole:
        return left ? leftMonth() : rightMonth();
    case DaysRole:
        return QVariant::fromValue(const_cast<CalendarDaysModel *>(left ? &m_leftDays : &m_rightDays));
    default:
        return {};
    }
}

QHash<int, QByteArray> RangeCalendarModel::roleNames() const
{
    return {
        {LabelRole, "label"},
        {YearRole, "year"},
        {MonthRole, "month"},
        {DaysRole, "days"},
    };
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
    updateCells();
    emit rangeChanged();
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
    updateCells();
    emit rangeChanged();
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
    m_today = DayClock::now().date();
    // The range's last month on the right (so a range over two neighbouring
    // months shows whole), else the current month: the days already
    // recorded lie before today, not after it.
    const QDate current(m_today.year(), m_today.month(), 1);
    const QDate last = m_to.isValid() ? m_to : m_from;
    const QDate right = last.isValid() ? std::min(QDate(last.year(), last.month(), 1), current) : current;
    showLeft(right.addMonths(-1));
}

void RangeCalendarModel::previousMonth()
{
    showLeft(m_left.addMonths(-1));
}

void RangeCalendarModel::nextMonth()
{
    if (!canGoNext())
        return;
    showLeft(m_left.addMonths(1));
}

void RangeCalendarModel::showLeft(const QDate &firstOfMonth)
{
    m_left = firstOfMonth;
    updateCells();
    emit dataChanged(index(0), index(1), {LabelRole, YearRole, MonthRole});
    emit monthChanged();
}

void RangeCalendarModel::updateCells()
{
    m_leftDays.setCells(cells(m_left));
    m_rightDays.setCells(cells(m_left.addMonths(1)));
}

std::vector<CalendarCell> RangeCalendarModel::cells(const QDate &firstOfMonth) const
{
    std::vector<CalendarCell> out = monthPlaces(firstOfMonth);
    const QDate end = m_to.isValid() ? m_to : m_from;
    const bool ranged = m_from.isValid();
    for (CalendarCell &cell : out) {
        const QDate &date = cell.date;
        if (!date.isValid())
            continue;
        cell.isToday = date == m_today;
        cell.isFuture = date > m_today;
        cell.isRangeStart = ranged && date == m_from;
        cell.isRangeEnd = ranged && date == end;
        cell.inRange = ranged && date > m_from && date < end;
    }
    return out;
}

} // namespace morvanta
