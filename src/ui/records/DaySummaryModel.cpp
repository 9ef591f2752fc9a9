#include "DaySummaryModel.h"

namespace morvanta {

DaySummaryModel::DaySummaryModel(QObject *parent) : QAbstractListModel(parent) {}

int DaySummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DaySummaryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const DaySummary &day = m_days[static_cast<std::size_t>(index.row())];
    return summaryData(day, role == Qt::DisplayRole ? DateIdRole : role);
}

QVariant DaySummaryModel::summaryData(const DaySummary &day, int role)
{
    switch (role) {
    case DateIdRole:
        return day.id;
    case InOfficeRole:
        return day.inOffice ? QVariant(*day.inOffice) : QVariant();
    case TaskCountRole:
        return day.taskCount;
    case CompletedTaskCountRole:
        return day.completedTaskCount;
    case BlockerCountRole:
        return day.blockerCount;
    case QuestionCountRole:
        return day.questionCount;
    case HasNotesRole:
        return day.hasNotes;
    default:
        return {};
    }
}

QHash<int, QByteArray> DaySummaryModel::roleNames() const
{
    return summaryRoleNames();
}

QHash<int, QByteArray> DaySummaryModel::summaryRoleNames()
{
    return {
        {DateIdRole, "dateId"},
        {InOfficeRole, "inOffice"},
        {TaskCountRole, "taskCount"},
        {CompletedTaskCountRole, "completedTaskCount"},
        {BlockerCountRole, "blockerCount"},
        {QuestionCountRole, "questionCount"},
        {HasNotesRole, "hasNotes"},
    };
}

void DaySummaryModel::setSummaries(std::vector<DaySummary> days)
{
    const int before = count();
    // Both lists run from the newest date to the oldest: one pass over them
    // side by side finds the rows to remove, insert and change, each run of
    // neighbouring rows at once.
    std::size_t row = 0;
    std::size_t next = 0;
    while (next < days.size() || row < m_days.size()) {
        if (row < m_days.size() && (next == days.size() || m_days[row].id > days[next].id)) {
            // Rows whose dates are no longer in the list.
            std::size_t end = row + 1;
            while (end < m_days.size() && (next == days.size() || m_days[end].id > days[next].id))
                ++end;
            beginRemoveRows({}, static_cast<int>(row), static_cast<int>(end) - 1);
            m_days.erase(m_days.begin() + static_cast<std::ptrdiff_t>(row),
                         m_days.begin() + static_cast<std::ptrdiff_t>(end));
            endRemoveRows();
        } else if (row == m_days.size() || days[next].id > m_days[row].id) {
            // New dates, before the row that is there.
            std::size_t end = next + 1;
            while (end < days.size() && (row == m_days.size() || days[end].id > m_days[row].id))
                ++end;
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(row + end - next) - 1);
            m_days.insert(m_days.begin() + static_cast<std::ptrdiff_t>(row),
                          std::make_move_iterator(days.begin() + static_cast<std::ptrdiff_t>(next)),
                          std::make_move_iterator(days.begin() + static_cast<std::ptrdiff_t>(end)));
            endInsertRows();
            row += end - next;
            next = end;
        } else {
            // The same date: changed rows in a run are told at once.
            std::size_t end = row;
            while (end < m_days.size() && next < days.size() && m_days[end].id == days[next].id &&
                   m_days[end] != days[next]) {
                m_days[end] = std::move(days[next]);
                ++end;
                ++next;
            }
            if (end > row) {
                emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(end) - 1));
                row = end;
            } else {
                ++row;
                ++next;
            }
        }
    }
    if (count() != before)
        emit countChanged();
}

} // namespace morvanta
