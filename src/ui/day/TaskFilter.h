#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class DayItemModel;

// The label filter over the day's tasks: which tasks are shown and which
// empty text stands below the list.
//
//   TaskFilter { id: filter; tasks: day.tasks; labelIds: editor.labelFilter }
//   filter.shownIds     ids of the shown tasks, in the record's order
//   filter.shownCount
//   filter.emptyText    "No tasks yet." when the day has no task at all,
//                       "No tasks match the selected labels." when the
//                       filter hides every task, else ""
//
// With no label chosen every task is shown; otherwise a task is shown when
// it carries at least one of the chosen labels.
class TaskFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::DayItemModel *tasks READ tasks WRITE setTasks NOTIFY tasksChanged)
    Q_PROPERTY(QStringList labelIds READ labelIds WRITE setLabelIds NOTIFY labelIdsChanged)
    Q_PROPERTY(QStringList shownIds READ shownIds NOTIFY shownChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY shownChanged)
public:
    explicit TaskFilter(QObject *parent = nullptr);

    DayItemModel *tasks() const { return m_tasks; }
    void setTasks(DayItemModel *tasks);
    QStringList labelIds() const { return m_labelIds; }
    void setLabelIds(const QStringList &ids);

    QStringList shownIds() const { return m_shownIds; }
    int shownCount() const { return static_cast<int>(m_shownIds.size()); }
    QString emptyText() const { return m_emptyText; }

signals:
    void tasksChanged();
    void labelIdsChanged();
    void shownChanged();

private:
    void update();

    QPointer<DayItemModel> m_tasks;
    QStringList m_labelIds;
    QStringList m_shownIds;
    QString m_emptyText;
};

} // namespace morvanta
