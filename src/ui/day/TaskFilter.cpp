#include "TaskFilter.h"

#include "DayItemModel.h"
#include "LabelPick.h"

namespace morvanta {

TaskFilter::TaskFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // A task whose labels change is filtered again.
    setDynamicSortFilter(true);
    // Every way the shown list can change: rows in, out, moved, reset.
    connect(this, &QAbstractItemModel::rowsInserted, this, &TaskFilter::updateShown);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &TaskFilter::updateShown);
    connect(this, &QAbstractItemModel::modelReset, this, &TaskFilter::updateShown);
    connect(this, &QAbstractItemModel::layoutChanged, this, &TaskFilter::updateShown);
    updateShown();
}

void TaskFilter::setTasks(DayItemModel *tasks)
{
    if (tasks == m_tasks)
        return;
    if (m_tasks)
        disconnect(m_tasks, nullptr, this, nullptr);
    m_tasks = tasks;
    setSourceModel(tasks);
    if (m_tasks) {
        // The empty text also depends on the tasks the filter hides.
        connect(m_tasks, &QAbstractItemModel::rowsInserted, this, &TaskFilter::updateShown);
        connect(m_tasks, &QAbstractItemModel::rowsRemoved, this, &TaskFilter::updateShown);
        connect(m_tasks, &QAbstractItemModel::modelReset, this, &TaskFilter::updateShown);
    }
    emit tasksChanged();
    updateShown();
}

void TaskFilter::setLabelIds(const QStringList &ids)
{
    if (ids == m_labelIds)
        return;
    m_labelIds = ids;
    emit labelIdsChanged();
    invalidateFilter();
    updateShown();
}

bool TaskFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return passesLabelFilter(index.data(DayItemModel::LabelsRole).toStringList(), m_labelIds);
}

void TaskFilter::updateShown()
{
    const int total = m_tasks ? m_tasks->rowCount() : 0;
    const int shown = total == 0 ? 0 : rowCount();
    QString empty;
    if (total == 0)
        empty = QStringLiteral("No tasks yet.");
    else if (shown == 0)
        empty = QStringLiteral("No tasks match the selected labels.");
    if (shown == m_shownCount && empty == m_emptyText)
        return;
    m_shownCount = shown;
    m_emptyText = empty;
    emit shownChanged();
}

} // namespace morvanta
