#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class DayItemModel;

// The label filter over the day's tasks: a proxy of the day's task model
// whose rows are the shown tasks, in the record's order, and the empty text
// that stands below the list.
//
//   TaskFilter { id: filter; tasks: day.tasks; labelIds: editor.labelFilter }
//   SortableList { model: filter }     rows with the roles of DayItemModel
//   filter.shownCount
//   filter.emptyText    "No tasks yet." when the day has no task at all,
//                       "No tasks match the selected labels." when the
//                       filter hides every task, else ""
//
// With no label chosen every task is shown; otherwise a task is shown when
// it carries at least one of the chosen labels. A change of a task's labels
// shows or hides it at once.
class TaskFilter : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::DayItemModel *tasks READ tasks WRITE setTasks NOTIFY tasksChanged)
    Q_PROPERTY(QStringList labelIds READ labelIds WRITE setLabelIds NOTIFY labelIdsChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY shownChanged)
public:
    explicit TaskFilter(QObject *parent = nullptr);

    DayItemModel *tasks() const { return m_tasks; }
    void setTasks(DayItemModel *tasks);
    QStringList labelIds() const { return m_labelIds; }
    void setLabelIds(const QStringList &ids);

    int shownCount() const { return m_shownCount; }
    QString emptyText() const { return m_emptyText; }

signals:
    void tasksChanged();
    void labelIdsChanged();
    void shownChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void updateShown();

    QPointer<DayItemModel> m_tasks;
    QStringList m_labelIds;
    int m_shownCount = 0;
    QString m_emptyText;
};

} // namespace morvanta
