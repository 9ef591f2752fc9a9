/*
 * Lays a month out as whole weeks and serves the places to views as list rows. monthPlaces fills
 * in dates only and leaves the flags false for the caller to set; setCells then takes the finished
 * grid and tells views what changed. Reads go straight to m_cells, so a change to that vector has
 * to go with the matching model signal.
 */
#include "CalendarDaysModel.h"

#include "DateFormat.h"

#include <algorithm>

namespace morvanta {

std::vector<CalendarCell> monthPlaces(const QDate &firstOfMonth)
{
    std::vector<CalendarCell> out;
    if (!firstOfMonth.isValid())
        return out;
    const QDate first(firstOfMonth.year(), firstOfMonth.month(), 1);
    const int leading = first.dayOfWeek() % 7; // Sunday = 0
    const int days = first.daysInMonth();
    // Rounds up to whole weeks. A 30-day month that starts on a Wednesday has 3 leading blanks, so
    // (3 + 30 + 6) / 7 * 7 gives 35 places: place 3 is the 1st, place 32 the 30th, and places 33
    // and 34 are blank.
    const int places = (leading + days + 6) / 7 * 7;
    out.reserve(static_cast<std::size_t>(places));
    for (int place = 0; place < places; ++place) {
        const int day = place - leading + 1;
        CalendarCell cell;
        if (day >= 1 && day <= days)
            cell.date = QDate(first.year(), first.month(), day);
        out.push_back(cell);
    }
    return out;
}

CalendarDaysModel::CalendarDaysModel(QObject *parent) : QAbstractListModel(parent) {}

int CalendarDaysModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

QVariant CalendarDaysModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index of another model, with a parent or past the last row before it is used to
    // address m_cells.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarCell &cell = m_cells[static_cast<std::size_t>(index.row())];
    switch (role) {
    case DayRole:
        return cell.date.isValid() ? cell.date.day() : 0;
    case DateIdRole:
        return cell.date.isValid() ? dateIdOf(cell.date) : QString();
    case IsTodayRole:
        return cell.isToday;
    case IsFutureRole:
        return cell.isFuture;
    case IsRangeStartRole:
        return cell.isRangeStart;
    case IsRangeEndRole:
        return cell.isRangeEnd;
    case InRangeRole:
        return cell.inRange;
    case IsSelectedRole:
        return cell.isSelected;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarDaysModel::roleNames() const
{
    return {
        {DayRole, "day"},
        {DateIdRole, "dateId"},
        {IsTodayRole, "isToday"},
        {IsFutureRole, "isFuture"},
        {IsRangeStartRole, "isRangeStart"},
        {IsRangeEndRole, "isRangeEnd"},
        {InRangeRole, "inRange"},
        {IsSelectedRole, "isSelected"},
    };
}

void CalendarDaysModel::setCells(std::vector<CalendarCell> cells)
{
    const int before = static_cast<int>(m_cells.size());
    const int after = static_cast<int>(cells.size());
    // The rows both grids have: the span from the first to the last that
    // differs is reported as changed.
    const int common = std::min(before, after);
    // The comparison needs the old cells, so it runs before m_cells is touched. If only rows 4 and
    // 9 differ, first ends at 4 and last at 9, and rows 4 to 9 are reported together.
    int first = 0;
    while (first < common && m_cells[static_cast<std::size_t>(first)] == cells[static_cast<std::size_t>(first)])
        ++first;
    int last = common - 1;
    while (last >= first && m_cells[static_cast<std::size_t>(last)] == cells[static_cast<std::size_t>(last)])
        --last;

    // Length changes happen at the end only. Going from 35 to 42 places inserts rows 35 to 41 and
    // leaves rows 0 to 34 for the copy below.
    if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_cells.resize(static_cast<std::size_t>(after));
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_cells.insert(m_cells.end(), cells.begin() + before, cells.end());
        endInsertRows();
    }
    std::copy(cells.begin(), cells.begin() + common, m_cells.begin());
    // When the common rows are all equal, first has run up to common and last is common - 1, so
    // nothing is emitted.
    if (first <= last)
        emit dataChanged(index(first), index(last));
}

} // namespace morvanta
