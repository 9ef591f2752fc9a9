#include "DayChange.h"

#include "ui/records/DayFormat.h"

namespace morvanta {

namespace {

std::optional<DayList> listNamed(const std::string &name)
{
    for (DayList list : {DayList::Tasks, DayList::Blockers, DayList::Questions})
        if (name == dayListKey(list))
            return list;
    return std::nullopt;
}

const char *itemWord(DayList list)
{
    return list == DayList::Tasks ? "task" : list == DayList::Blockers ? "blocker" : "question";
}

std::string text(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

QString qtext(const Json &json, const char *key)
{
    return QString::fromStdString(text(json, key));
}

std::ptrdiff_t indexOfItem(const Json &items, const std::string &id)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].is_object() && text(items[i], "id") == id)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

const Json *findItem(const DayRecord &record, DayList list, const std::string &id)
{
    const Json &items = record.items(list);
    const std::ptrdiff_t at = indexOfItem(items, id);
    return at < 0 ? nullptr : &items[static_cast<std::size_t>(at)];
}

// The stored value of each of `keys`, null where the record has none.
Json valuesOf(const DayRecord &record, std::initializer_list<const char *> keys)
{
    const Json stored = record.stored();
    Json values = Json::object();
    for (const char *key : keys) {
        const auto it = stored.find(key);
        values[key] = it != stored.end() ? *it : Json();
    }
    return values;
}

// The lists of a carryOver's `items` or a removeItems's `ids`: each key a
// list's, each value an array of objects with an id (items) or of texts.
bool listsValid(const Json &lists, bool ofIds)
{
    if (!lists.is_object())
        return false;
    for (const auto &[key, values] : lists.items()) {
        if (!listNamed(key) || !values.is_array())
            return false;
        for (const Json &value : values) {
            const bool valid = ofIds ? value.is_string() && !value.get_ref<const std::string &>().empty()
                                     : value.is_object() && !text(value, "id").empty();
            if (!valid)
                return false;
        }
    }
    return true;
}

int countOf(const Json &lists)
{
    int count = 0;
    for (const auto &[key, values] : lists.items())
        count += static_cast<int>(values.size());
    return count;
}

} // namespace

DayChange DayChange::setInOffice(bool inOffice)
{
    return DayChange(Json{{"op", "setInOffice"}, {"value", inOffice}});
}

DayChange DayChange::setDayType(const QString &key)
{
    return DayChange(Json{{"op", "setDayType"}, {"value", key.toStdString()}});
}

DayChange DayChange::setNotes(const QString &text)
{
    return DayChange(Json{{"op", "setNotes"}, {"value", text.toStdString()}});
}

DayChange DayChange::add(DayList list, Json item)
{
    return DayChange(Json{{"op", "add"}, {"list", dayListKey(list)}, {"item", std::move(item)}});
}

DayChange DayChange::update(DayList list, const QString &itemId, Json changes, bool shown)
{
    return DayChange(Json{{"op", "update"},
                          {"list", dayListKey(list)},
                          {"itemId", itemId.toStdString()},
                          {"changes", std::move(changes)},
                          {"shown", shown}});
}

DayChange DayChange::remove(DayList list, const QString &itemId)
{
    return DayChange(Json{{"op", "remove"}, {"list", dayListKey(list)}, {"itemId", itemId.toStdString()}});
}

DayChange DayChange::move(DayList list, const QString &movedId, const QString &targetId)
{
    return DayChange(Json{{"op", "move"},
                          {"list", dayListKey(list)},
                          {"movedId", movedId.toStdString()},
                          {"targetId", targetId.toStdString()}});
}

DayChange DayChange::insert(DayList list, Json item, const QString &beforeId)
{
    return DayChange(Json{
        {"op", "insert"}, {"list", dayListKey(list)}, {"item", std::move(item)}, {"beforeId", beforeId.toStdString()}});
}

DayChange DayChange::fields(Json values)
{
    return DayChange(Json{{"op", "fields"}, {"values", std::move(values)}});
}

DayChange DayChange::import(Json imported, Json replaced)
{
    return DayChange(Json{{"op", "import"}, {"imported", std::move(imported)}, {"replaced", std::move(replaced)}});
}

DayChange DayChange::replace(Json record)
{
    return DayChange(Json{{"op", "replace"}, {"record", std::move(record)}});
}

DayChange DayChange::carryOver(const QString &fromDateId, Json items)
{
    return DayChange(Json{{"op", "carryOver"}, {"from", fromDateId.toStdString()}, {"items", std::move(items)}});
}

DayChange DayChange::removeItems(Json ids, const QString &fromDateId)
{
    return DayChange(Json{{"op", "removeItems"}, {"ids", std::move(ids)}, {"from", fromDateId.toStdString()}});
}

DayChange DayChange::plan(bool inOffice)
{
    return DayChange(Json{{"op", "plan"}, {"inOffice", inOffice}});
}

DayChange DayChange::endingPlan() const
{
    DayChange out = *this;
    out.m_data["endsPlan"] = true;
    return out;
}

bool DayChange::touchesPlan() const
{
    const std::string op = text(m_data, "op");
    if (op == "plan")
        return true;
    if (op == "fields")
        return m_data["values"].contains("planned");
    return false;
}

Json DayChange::toJson() const
{
    return m_data;
}

std::optional<DayChange> DayChange::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const std::string op = text(json, "op");
    const auto has = [&json](const char *key, Json::value_t type) {
        const auto it = json.find(key);
        return it != json.end() && it->type() == type;
    };
    const bool listed = listNamed(text(json, "list")).has_value();
    bool valid = false;
    if (op == "setInOffice")
        valid = has("value", Json::value_t::boolean);
    else if (op == "setDayType" || op == "setNotes")
        valid = has("value", Json::value_t::string);
    else if (op == "add")
        valid = listed && has("item", Json::value_t::object) && !text(json["item"], "id").empty();
    else if (op == "update")
        valid = listed && has("itemId", Json::value_t::string) && has("changes", Json::value_t::object);
    else if (op == "remove")
        valid = listed && has("itemId", Json::value_t::string);
    else if (op == "move")
        valid = listed && has("movedId", Json::value_t::string) && has("targetId", Json::value_t::string);
    else if (op == "insert")
        valid = listed && has("item", Json::value_t::object) && !text(json["item"], "id").empty();
    else if (op == "fields")
        valid = has("values", Json::value_t::object);
    else if (op == "import")
        valid = has("imported", Json::value_t::object) && has("replaced", Json::value_t::object);
    else if (op == "replace")
        valid = has("record", Json::value_t::object);
    else if (op == "carryOver")
        valid = has("from", Json::value_t::string) && listsValid(json["items"], false);
    else if (op == "removeItems")
        valid = listsValid(json["ids"], true);
    else if (op == "plan")
        valid = has("inOffice", Json::value_t::boolean);
    if (!valid)
        return std::nullopt;
    return DayChange(json);
}

DayChange::Result DayChange::apply(DayRecord &record) const
{
    Result result = applyOp(record);
    if (result != Result::Gone && m_data.value("endsPlan", false) && record.planned()) {
        Json stored = record.stored();
        stored.erase("planned");
        record = DayRecord::fromStored(stored, record.id());
        result = Result::Changed;
    }
    return result;
}

DayChange::Result DayChange::applyOp(DayRecord &record) const
{
    const std::string op = text(m_data, "op");
    const DayList list = listNamed(text(m_data, "list")).value_or(DayList::Tasks);
    if (op == "setInOffice") {
        // Written even when unchanged, like every other setting of it.
        record.setInOffice(m_data.value("value", false));
        return Result::Changed;
    }
    if (op == "setDayType")
        return record.setDayType(qtext(m_data, "value")) ? Result::Changed : Result::Unchanged;
    if (op == "setNotes") {
        record.setNotes(qtext(m_data, "value"));
        return Result::Changed;
    }
    if (op == "add" || op == "insert") {
        const Json &item = m_data["item"];
        // Sent again after a failed write: the item is there already.
        if (findItem(record, list, text(item, "id")))
            return Result::Unchanged;
        if (op == "add")
            record.appendItem(list, item);
        else
            record.insertItem(list, item, qtext(m_data, "beforeId"));
        return Result::Changed;
    }
    if (op == "update") {
        // An id that matches no item writes the record unchanged; an item
        // that was shown and is gone now was deleted elsewhere.
        if (!findItem(record, list, text(m_data, "itemId")))
            return m_data.value("shown", false) ? Result::Gone : Result::Unchanged;
        record.updateItem(list, qtext(m_data, "itemId"), m_data["changes"]);
        return Result::Changed;
    }
    if (op == "remove") {
        // Deleted elsewhere too: nothing left to do.
        if (!findItem(record, list, text(m_data, "itemId")))
            return Result::Unchanged;
        record.deleteItem(list, qtext(m_data, "itemId"));
        return Result::Changed;
    }
    if (op == "move")
        return record.reorderItems(list, qtext(m_data, "movedId"), qtext(m_data, "targetId")) ? Result::Changed
                                                                                              : Result::Gone;
    if (op == "fields") {
        Json stored = record.stored();
        for (const auto &[key, value] : m_data["values"].items()) {
            if (value.is_null())
                stored.erase(key);
            else
                stored[key] = value;
        }
        record = DayRecord::fromStored(stored, record.id());
        return Result::Changed;
    }
    if (op == "import") {
        const Json &imported = m_data["imported"];
        if (record.stored() == imported)
            return Result::Unchanged;
        // Should the record have become something else by the time it is
        // written (another computer's change), it is not replaced.
        if (record.stored() != m_data["replaced"])
            return Result::Gone;
        record = DayRecord::fromStored(imported, record.id());
        return Result::Changed;
    }
    if (op == "replace") {
        record = DayRecord::fromStored(m_data["record"], record.id());
        return Result::Changed;
    }
    if (op == "carryOver") {
        // Sent again after a failed write: the items there already stay once.
        bool added = false;
        for (const auto &[key, items] : m_data["items"].items()) {
            const DayList into = *listNamed(key);
            for (const Json &item : items) {
                if (findItem(record, into, text(item, "id")))
                    continue;
                record.appendItem(into, item);
                added = true;
            }
        }
        return added ? Result::Changed : Result::Unchanged;
    }
    if (op == "removeItems") {
        // An item deleted elsewhere meanwhile is gone already.
        bool removed = false;
        for (const auto &[key, ids] : m_data["ids"].items()) {
            const DayList from = *listNamed(key);
            for (const Json &id : ids) {
                if (!findItem(record, from, id.get<std::string>()))
                    continue;
                record.deleteItem(from, QString::fromStdString(id.get<std::string>()));
                removed = true;
            }
        }
        return removed ? Result::Changed : Result::Unchanged;
    }
    if (op == "plan") {
        // Never over a recorded day.
        if (!record.planned())
            return Result::Gone;
        const bool inOffice = m_data.value("inOffice", false);
        if (record.inOffice() == inOffice)
            return Result::Unchanged;
        record.setInOffice(inOffice);
        return Result::Changed;
    }
    return Result::Unchanged;
}

std::optional<DayChange> DayChange::inverse(const DayRecord &before) const
{
    const std::string op = text(m_data, "op");
    const DayList list = listNamed(text(m_data, "list")).value_or(DayList::Tasks);
    if (op == "setInOffice")
        return fields(valuesOf(before, {"inOffice"}));
    if (op == "setDayType")
        return fields(valuesOf(before, {"dayType", "inOffice"}));
    if (op == "setNotes")
        return fields(valuesOf(before, {"notes"}));
    if (op == "fields") {
        Json values = Json::object();
        const Json stored = before.stored();
        for (const auto &[key, value] : m_data["values"].items()) {
            const auto it = stored.find(key);
            values[key] = it != stored.end() ? *it : Json();
        }
        return fields(std::move(values));
    }
    if (op == "add" || op == "insert") {
        if (findItem(before, list, text(m_data["item"], "id")))
            return std::nullopt;
        return remove(list, qtext(m_data["item"], "id"));
    }
    if (op == "update") {
        const Json *item = findItem(before, list, text(m_data, "itemId"));
        if (!item)
            return std::nullopt;
        Json old = Json::object();
        for (const auto &[key, value] : m_data["changes"].items()) {
            const auto it = item->find(key);
            old[key] = it != item->end() ? *it : Json();
        }
        return update(list, qtext(m_data, "itemId"), std::move(old), true);
    }
    if (op == "remove") {
        const Json &items = before.items(list);
        const std::ptrdiff_t at = indexOfItem(items, text(m_data, "itemId"));
        if (at < 0)
            return std::nullopt;
        const std::size_t next = static_cast<std::size_t>(at) + 1;
        const QString beforeId = next < items.size() ? qtext(items[next], "id") : QString();
        return insert(list, items[static_cast<std::size_t>(at)], beforeId);
    }
    if (op == "move") {
        DayRecord after = before;
        const std::ptrdiff_t from = indexOfItem(before.items(list), text(m_data, "movedId"));
        if (from < 0 || apply(after) != Result::Changed)
            return std::nullopt;
        // The item now at the moved one's old place is where it goes back to.
        return move(list, qtext(m_data, "movedId"), qtext(after.items(list)[static_cast<std::size_t>(from)], "id"));
    }
    if (op == "import" || op == "replace")
        return replace(before.stored());
    if (op == "carryOver") {
        // Only the items this change adds: one there already stays.
        Json ids = Json::object();
        for (const auto &[key, items] : m_data["items"].items())
            for (const Json &item : items)
                if (!findItem(before, *listNamed(key), text(item, "id")))
                    ids[key].push_back(item["id"]);
        if (ids.empty())
            return std::nullopt;
        return removeItems(std::move(ids), qtext(m_data, "from"));
    }
    if (op == "removeItems") {
        // The items as they were, back at the end of their lists (where the
        // carried items were put).
        Json items = Json::object();
        for (const auto &[key, ids] : m_data["ids"].items())
            for (const Json &id : ids)
                if (const Json *item = findItem(before, *listNamed(key), id.get<std::string>()))
                    items[key].push_back(*item);
        if (items.empty())
            return std::nullopt;
        return carryOver(qtext(m_data, "from"), std::move(items));
    }
    if (op == "plan" && before.planned())
        return fields(valuesOf(before, {"inOffice"}));
    return std::nullopt;
}

QString DayChange::describe(const QString &dateId) const
{
    const QString day = formatDateSkeleton(parseDateId(dateId), "EEEEMMMMd");
    const std::string op = text(m_data, "op");
    const DayList list = listNamed(text(m_data, "list")).value_or(DayList::Tasks);
    const QString word = QLatin1String(itemWord(list));
    const auto about = [&](const char *verb, const char *preposition, const Json &item) {
        const QString title = qtext(item, "title").isEmpty() ? qtext(m_data, "title") : qtext(item, "title");
        if (title.isEmpty())
            return QStringLiteral("%1 a %2 %3 %4").arg(QLatin1String(verb), word, QLatin1String(preposition), day);
        return QStringLiteral("%1 %2 “%3” %4 %5").arg(QLatin1String(verb), word, title, QLatin1String(preposition), day);
    };
    if (op == "add")
        return about("Added", "to", m_data["item"]);
    if (op == "insert")
        return about("Put back", "on", m_data["item"]);
    if (op == "update")
        return about("Changed", "on", m_data["changes"]);
    if (op == "remove")
        return about("Deleted", "from", Json::object());
    if (op == "move")
        return about("Moved", "on", Json::object());
    if (op == "setNotes")
        return QStringLiteral("Notes of %1").arg(day);
    if (op == "setInOffice")
        return m_data.value("value", false) ? QStringLiteral("In the office on %1").arg(day)
                                            : QStringLiteral("Remote on %1").arg(day);
    if (op == "setDayType")
        return QStringLiteral("Day type of %1").arg(day);
    if (op == "import")
        return QStringLiteral("Imported the previous day into %1").arg(day);
    if (op == "carryOver" || op == "removeItems") {
        const int count = countOf(m_data[op == "carryOver" ? "items" : "ids"]);
        const QString items = count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
        if (op == "removeItems")
            return QStringLiteral("Removed %1 from %2").arg(items, day);
        const QDate from = parseDateId(qtext(m_data, "from"));
        if (!from.isValid())
            return QStringLiteral("Carried over %1 to %2").arg(items, day);
        return QStringLiteral("Carried over %1 from %2 to %3").arg(items, formatDateSkeleton(from, "EEEEMMMMd"), day);
    }
    if (op == "plan")
        return m_data.value("inOffice", false) ? QStringLiteral("Planned the office on %1").arg(day)
                                               : QStringLiteral("Planned remote work on %1").arg(day);
    return QStringLiteral("Changed %1").arg(day);
}

RecordChangeFn DayChange::onDisk(const QString &dateId, const Json &lastKnown) const
{
    return [change = *this, dateId, lastKnown, reason = whenGone().toStdString()](const Json &stored) {
        if (!stored.is_null() && !stored.is_object())
            return RecordChange::refuse("The stored value is not a day record");
        // A plan is made where no record is, never from what was last
        // known: a day deleted meanwhile may be planned again.
        if (stored.is_null() && text(change.m_data, "op") == "plan") {
            DayRecord planned = DayRecord::plannedDay(dateId, change.m_data.value("inOffice", false));
            return RecordChange::write(planned.stored());
        }
        const Json &base = stored.is_null() ? lastKnown : stored;
        DayRecord record = base.is_object() ? DayRecord::fromStored(base, dateId) : DayRecord::newDay(dateId);
        // Written also when unchanged: every change is one write.
        if (change.apply(record) == Result::Gone)
            return RecordChange::refuse(reason);
        return RecordChange::write(record.stored());
    };
}

DayChange &DayChange::titled(const QString &title)
{
    if (!title.isEmpty())
        m_data["title"] = title.toStdString();
    return *this;
}

QString DayChange::whenGone() const
{
    const std::string op = text(m_data, "op");
    const DayList list = listNamed(text(m_data, "list")).value_or(DayList::Tasks);
    const auto gone = [list](const char *what) {
        return QStringLiteral("This %1 was deleted on another computer, so %2 was not saved.")
            .arg(QLatin1String(itemWord(list)), QLatin1String(what));
    };
    if (op == "update")
        return gone("the change");
    if (op == "move")
        return gone("the move");
    if (op == "import")
        return QStringLiteral("The day was changed on another computer, so nothing was imported.");
    if (op == "plan")
        return QStringLiteral("This day already has a record, so it was not planned.");
    return {};
}

} // namespace morvanta
