#include "TaskFilter.h"

#include "DayItemModel.h"
#include "LabelPick.h"

namespace morvanta {

TaskFilter::TaskFilter(QObject *parent) : QObject(parent)
{
    update();
}

void TaskFilter::setTasks(DayItemModel *tasks)
{
    if (tasks == m_tasks)
        return;
    if (m_tasks)
        disconnect(m_tasks, nullptr, this, nullptr);
    m_tasks = tasks;
    if (m_tasks) {
        // Every way the list can change: rows in, out, moved, changed, reset.
        connect(m_tasks, &QAbstractItemModel::rowsInserted, this, &TaskFilter::update);
        connect(m_tasks, &QAbstractItemModel::rowsRemoved, this, &TaskFilter::update);
        connect(m_tasks, &QAbstractItemModel::rowsMoved, this, &TaskFilter::update);
        connect(m_tasks, &QAbstractItemModel::dataChanged, this, &TaskFilter::update);
        connect(m_tasks, &QAbstractItemModel::modelReset, this, &TaskFilter::update);
        connect(m_tasks, &QAbstractItemModel::layoutChanged, this, &TaskFilter::update);
    }
    emit tasksChanged();
    update();
}

void TaskFilter::setLabelIds(const QStringList &ids)
{
    if (ids == m_labelIds)
        return;
    m_labelIds = ids;
    emit labelIdsChanged();
    update();
}

void TaskFilter::update()
{
    QStringList shown;
    const int total = m_tasks ? m_tasks->rowCount() : 0;
    for (int row = 0; row < total; ++row) {
        const QModelIndex index = m_tasks->index(row);
        if (passesLabelFilter(m_tasks->data(index, DayItemModel::LabelsRole).toStringList(), m_labelIds))
            shown << m_tasks->data(index, DayItemModel::ItemIdRole).toString();
    }
    QString empty;
    if (total == 0)
        empty = QStringLiteral("No tasks yet.");
    else if (shown.isEmpty())
        empty = QStringLiteral("No tasks match the selected labels.");
    if (shown == m_shownIds && empty == m_emptyText)
        return;
    m_shownIds = shown;
    m_emptyText = empty;
    emit shownChanged();
}

} // namespace morvanta
