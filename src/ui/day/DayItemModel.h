#pragma once

#include "storage/Outcome.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace morvanta {

// One item list of the shown day (tasks, blockers or questions) as a list
// model. Each new state of the list is compared with the shown one by item
// id and applied as removals, moves, insertions and changes of single rows,
// so a row that stays in the list keeps its delegate, and with it whatever
// the delegate holds (an open edit, focus), across changes, reloads and
// reorders. Lists whose ids are missing or repeated are reset instead.
//
// Roles (absent optional fields read as "" or an empty list):
//   itemId     the item's `id`
//   title      text
//   completed  bool (tasks)
//   labels     list of label ids (tasks)
//   ticket, epic, tracker, notes   text (tasks)
//   item       the whole item as a map, with every field it holds
class DayItemModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DayItemModel is provided by UseDay")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        TitleRole,
        CompletedRole,
        LabelsRole,
        TicketRole,
        EpicRole,
        TrackerRole,
        NotesRole,
        ItemRole,
    };
    Q_ENUM(Role)

    explicit DayItemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_items.size()); }
    // The item at `row` as a map; an empty map outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;
    // The row of the item with that id, or -1.
    Q_INVOKABLE int indexOf(const QString &itemId) const;

    // Shows `items` (a JSON array; anything else shows an empty list).
    void setItems(const Json &items);
    const std::vector<Json> &items() const { return m_items; }

signals:
    void countChanged();

private:
    void reset(std::vector<Json> items);

    std::vector<Json> m_items;
};

} // namespace morvanta
