/*
 * Keeps a list of JSON items as model rows and turns each new array into row signals. setItems
 * matches old and new rows by id, removes those that left, then walks the new order moving,
 * inserting or rewriting rows; when ids cannot tell rows apart it hands over to reset. Reads go
 * straight to m_items, so each structural edit sits between its begin and end call, or attached
 * views would disagree with the stored rows. countChanged comes last, and only when the length
 * differs from before.
 */
#include "DayItemModel.h"

#include "ui/frame/JsonVariant.h"

#include <QStringList>

#include <unordered_set>

namespace morvanta {

namespace {

// The item's id, or null when the item has none.
const std::string *idOf(const Json &item)
{
    if (!item.is_object())
        return nullptr;
    const auto it = item.find("id");
    // The pointer aims into the item itself, so it holds only until that item is changed, moved or
    // destroyed.
    return it != item.end() && it->is_string() ? &it->get_ref<const std::string &>() : nullptr;
}

// True when every item has an id and no id repeats.
bool keyed(const std::vector<Json> &items)
{
    std::unordered_set<std::string> seen;
    for (const Json &item : items) {
        const std::string *id = idOf(item);
        if (!id || !seen.insert(*id).second)
            return false;
    }
    // An empty list passes, so filling an empty model with keyed items goes through row insertions
    // and not a reset.
    return true;
}

QVariant text(const Json &item, const char *key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? QString::fromStdString(it->get_ref<const std::string &>())
                                               : QString();
}

} // namespace

DayItemModel::DayItemModel(QObject *parent) : QAbstractListModel(parent) {}

int DayItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DayItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Json &item = m_items[static_cast<std::size_t>(index.row())];
    // A non-object still occupies a row. It has no id, so it can only have arrived through reset.
    if (!item.is_object())
        return role == ItemRole ? QVariant(QVariantMap()) : QVariant();
    switch (role) {
    case ItemIdRole:
        return text(item, "id");
    case Qt::DisplayRole:
    case TitleRole:
        return text(item, "title");
    case CompletedRole: {
        const auto it = item.find("completed");
        return it != item.end() && it->is_boolean() && it->get<bool>();
    }
    case LabelsRole: {
        QStringList labels;
        const auto it = item.find("labels");
        if (it != item.end() && it->is_array()) {
            for (const Json &label : *it) {
                // Entries that are not strings are skipped, so the result can be shorter than the
                // stored array.
                if (label.is_string())
                    labels << QString::fromStdString(label.get_ref<const std::string &>());
            }
        }
        return labels;
    }
    case TicketRole:
        return text(item, "ticket");
    case EpicRole:
        return text(item, "epic");
    case TrackerRole:
        return text(item, "tracker");
    case NotesRole:
        return text(item, "notes");
    case ItemRole:
        return jsonToVariant(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> DayItemModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"}, {TitleRole, "title"},     {CompletedRole, "completed"},
        {LabelsRole, "labels"}, {TicketRole, "ticket"},   {EpicRole, "epic"},
        {TrackerRole, "tracker"}, {NotesRole, "notes"},   {ItemRole, "item"},
    };
}

QVariantMap DayItemModel::get(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return data(index(row), ItemRole).toMap();
}

int DayItemModel::indexOf(const QString &itemId) const
{
    // A linear scan; when ids repeat, the first matching row wins.
    const std::string wanted = itemId.toStdString();
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        const std::string *id = idOf(m_items[row]);
        if (id && *id == wanted)
            return static_cast<int>(row);
    }
    return -1;
}

void DayItemModel::reset(std::vector<Json> items)
{
    // The old length must be read before the swap. A replacement of equal length resets the rows
    // but leaves countChanged silent.
    const int before = count();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void DayItemModel::setItems(const Json &items)
{
    std::vector<Json> next;
    if (items.is_array())
        next.assign(items.begin(), items.end());
    // Both lists must be keyed, because everything below dereferences idOf without a null check
    // and takes an id to mean one row. Equal lists cause no signal at all.
    if (!keyed(next) || !keyed(m_items)) {
        if (next != m_items)
            reset(std::move(next));
        return;
    }

    const int before = count();
    std::unordered_set<std::string> nextIds;
    for (const Json &item : next)
        nextIds.insert(*idOf(item));

    // Rows that leave the list, from the end so the rows above keep their place.
    for (int row = count() - 1; row >= 0; --row) {
        // For example, A B C D shown and C A E wanted: D and B go here, leaving A C.
        if (!nextIds.count(*idOf(m_items[static_cast<std::size_t>(row)]))) {
            beginRemoveRows({}, row, row);
            m_items.erase(m_items.begin() + row);
            endRemoveRows();
        }
    }

    // Settle the rows top to bottom: rows above `row` already match `next`.
    for (int row = 0; row < static_cast<int>(next.size()); ++row) {
        const Json &wanted = next[static_cast<std::size_t>(row)];
        const std::string &id = *idOf(wanted);
        int found = -1;
        // Settled rows hold other ids, so the search can start at `row`. Continuing the example, C
        // is found at 1 and moved to 0, A is already at 1, and E is not found and is inserted at
        // 2.
        for (int r = row; r < count(); ++r) {
            if (*idOf(m_items[static_cast<std::size_t>(r)]) == id) {
                found = r;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows({}, row, row);
            m_items.insert(m_items.begin() + row, wanted);
            endInsertRows();
            continue;
        }
        if (found != row) {
            // `found` is always below `row` in the list, so this is an upward move, where the
            // destination given to beginMoveRows equals the final index. For the same reason the
            // erase does not shift the insertion point.
            beginMoveRows({}, found, found, {}, row);
            Json moved = std::move(m_items[static_cast<std::size_t>(found)]);
            m_items.erase(m_items.begin() + found);
            m_items.insert(m_items.begin() + row, std::move(moved));
            endMoveRows();
        }
        // Also reached after a move, so an item both moved and edited gets both signals. Passing
        // no roles marks every role as changed.
        if (m_items[static_cast<std::size_t>(row)] != wanted) {
            m_items[static_cast<std::size_t>(row)] = wanted;
            emit dataChanged(index(row), index(row));
        }
    }

    // One removal plus one insertion leaves the length as it was, so nothing is emitted then.
    if (count() != before)
        emit countChanged();
}

} // namespace morvanta
