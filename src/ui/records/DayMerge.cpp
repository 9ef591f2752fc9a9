#include "DayMerge.h"

#include <QString>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace morvanta {

namespace {

std::optional<std::string> itemId(const Json &item)
{
    if (!item.is_object())
        return std::nullopt;
    const auto it = item.find("id");
    if (it == item.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// One list being merged: its items, and for each the id it came under (a
// fresh id keeps the id of the version it stands beside).
class MergedList {
public:
    explicit MergedList(const DayRecord::IdMaker &makeId) : m_makeId(makeId) {}

    // An item of the first version: kept as it is.
    void keep(const Json &item) { add(m_items.size(), item, itemId(item)); }

    // An item of a later version.
    void take(const Json &item)
    {
        const auto id = itemId(item);
        if (!id) {
            if (std::find(m_items.begin(), m_items.end(), item) == m_items.end())
                add(m_items.size(), item, std::nullopt);
            return;
        }
        std::size_t after = 0;
        bool seen = false;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_origins[i] != id)
                continue;
            seen = true;
            after = i + 1;
            Json plain = m_items[i];
            plain["id"] = *id;
            if (plain == item)
                return; // this version is here already
        }
        if (!seen) {
            add(m_items.size(), item, id);
            return;
        }
        Json extra = item;
        extra["id"] = freshId();
        add(after, std::move(extra), id);
    }

    Json items() const { return Json(m_items); }

private:
    void add(std::size_t at, Json item, std::optional<std::string> origin)
    {
        if (auto id = itemId(item))
            m_used.insert(*id);
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        m_origins.insert(m_origins.begin() + static_cast<std::ptrdiff_t>(at), std::move(origin));
    }

    std::string freshId()
    {
        for (;;) {
            std::string id = m_makeId().toStdString();
            if (!m_used.count(id))
                return id;
        }
    }

    const DayRecord::IdMaker &m_makeId;
    std::vector<Json> m_items;
    std::vector<std::optional<std::string>> m_origins;
    std::set<std::string> m_used;
};

} // namespace

std::optional<Json> mergeDayVersions(const std::optional<Json> &day, std::span<const Json> copies,
                                     const DayRecord::IdMaker &makeId)
{
    std::vector<const Json *> versions;
    if (day && day->is_object())
        versions.push_back(&*day);
    for (const Json &copy : copies)
        if (copy.is_object())
            versions.push_back(&copy);
    if (versions.empty())
        return std::nullopt;
    // A day recorded on one computer and only planned on another is the
    // recorded day: that version leads, and the plan is left behind.
    if (isPlannedRecord(*versions.front())) {
        const auto recorded = std::find_if(versions.begin(), versions.end(),
                                           [](const Json *version) { return !isPlannedRecord(*version); });
        if (recorded != versions.end())
            std::rotate(versions.begin(), recorded, recorded + 1);
    }

    Json merged = *versions.front();
    merged.erase("id");

    for (DayList list : {DayList::Tasks, DayList::Blockers, DayList::Questions}) {
        const char *key = dayListKey(list);
        MergedList items(makeId);
        bool any = false;
        for (std::size_t v = 0; v < versions.size(); ++v) {
            const auto it = versions[v]->find(key);
            if (it == versions[v]->end() || !it->is_array())
                continue;
            any = true;
            for (const Json &item : *it) {
                if (v == 0)
                    items.keep(item);
                else
                    items.take(item);
            }
        }
        if (any)
            merged[key] = items.items();
    }

    QStringList notes;
    QStringList seen;
    for (const Json *version : versions) {
        const auto it = version->find("notes");
        if (it == version->end() || !it->is_string())
            continue;
        const QString text = QString::fromStdString(it->get_ref<const std::string &>());
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.append(trimmed);
        notes.append(text);
    }
    if (notes.isEmpty())
        merged.erase("notes");
    else
        merged["notes"] = notes.join(QStringLiteral("\n\n")).toStdString();
    return merged;
}

namespace {

// A member of a record, or nothing when the record lacks it.
using Member = std::optional<Json>;

Member memberOf(const Json &record, const std::string &key)
{
    const auto it = record.find(key);
    return it == record.end() ? Member() : Member(*it);
}

// The outcome of merging one thing: what it becomes (nothing: absent), or
// a collision.
struct Resolved {
    bool collides = false;
    Member value;
};

Resolved resolve(const Member &base, const Member &day, const Member &copy)
{
    if (day == copy || copy == base)
        return {false, day};
    if (day == base)
        return {false, copy};
    return {true, {}};
}

// One item list taken apart by id; nothing for a list that cannot be.
struct Items {
    std::vector<std::string> order;
    std::map<std::string, Json> byId;

    bool has(const std::string &id) const { return byId.count(id) > 0; }
};

std::optional<Items> itemsOf(const Member &list)
{
    if (!list || !list->is_array())
        return std::nullopt;
    Items items;
    for (const Json &item : *list) {
        const auto id = itemId(item);
        if (!id || items.has(*id))
            return std::nullopt;
        items.order.push_back(*id);
        items.byId.emplace(*id, item);
    }
    return items;
}

QString itemName(const Json &item, const std::string &id)
{
    const auto title = item.find("title");
    const std::string name = title != item.end() && title->is_string() ? title->get<std::string>() : id;
    return QStringLiteral("\"%1\"").arg(QString::fromStdString(name));
}

// The ids of `order` that `keep` holds, in that order.
std::vector<std::string> keptOrder(const std::vector<std::string> &order, const std::set<std::string> &keep)
{
    std::vector<std::string> kept;
    for (const std::string &id : order)
        if (keep.count(id))
            kept.push_back(id);
    return kept;
}

Resolved mergeItems(const QString &listName, const Items &base, const Items &day, const Items &copy,
                    QStringList &collisions)
{
    std::set<std::string> ids;
    for (const Items *side : {&base, &day, &copy})
        ids.insert(side->order.begin(), side->order.end());

    std::map<std::string, Json> merged;
    std::set<std::string> keptFromBase;
    bool collides = false;
    for (const std::string &id : ids) {
        const auto find = [&id](const Items &side) {
            const auto it = side.byId.find(id);
            return it == side.byId.end() ? Member() : Member(it->second);
        };
        const Member b = find(base), d = find(day), c = find(copy);
        const Resolved item = resolve(b, d, c);
        if (item.collides) {
            const Json &shown = d ? *d : *c;
            collisions << QStringLiteral("%1: %2").arg(listName, itemName(shown, id));
            collides = true;
            continue;
        }
        if (!item.value)
            continue;
        merged.emplace(id, *item.value);
        if (b)
            keptFromBase.insert(id);
    }

    // The order of the items both sides keep.
    const auto baseOrder = keptOrder(base.order, keptFromBase);
    const auto dayOrder = keptOrder(day.order, keptFromBase);
    const auto copyOrder = keptOrder(copy.order, keptFromBase);
    const bool dayMoved = dayOrder != baseOrder;
    const bool copyMoved = copyOrder != baseOrder;
    if (dayMoved && copyMoved && dayOrder != copyOrder) {
        collisions << QStringLiteral("the order of %1").arg(listName);
        collides = true;
    }
    if (collides)
        return {true, {}};

    const Items &leading = copyMoved && !dayMoved ? copy : day;
    const Items &other = &leading == &day ? copy : day;
    Json list = Json::array();
    std::set<std::string> placed;
    for (const Items *side : {&leading, &other}) {
        for (const std::string &id : side->order) {
            const auto it = merged.find(id);
            if (it != merged.end() && placed.insert(id).second)
                list.push_back(it->second);
        }
    }
    return {false, std::move(list)};
}

} // namespace

SeparateMerge mergeSeparateChanges(const Json &base, const Json &day, const Json &copy)
{
    SeparateMerge answer;
    if (!base.is_object() || !day.is_object() || !copy.is_object()) {
        answer.collisions << QStringLiteral("a version that is not a day record");
        return answer;
    }
    std::set<std::string> keys;
    for (const Json *version : {&base, &day, &copy})
        for (auto it = version->begin(); it != version->end(); ++it)
            keys.insert(it.key());
    keys.erase("id");

    Json merged = Json::object();
    bool collides = false;
    for (const std::string &key : keys) {
        const Member b = memberOf(base, key), d = memberOf(day, key), c = memberOf(copy, key);
        bool isList = false;
        for (DayList list : {DayList::Tasks, DayList::Blockers, DayList::Questions})
            isList = isList || key == dayListKey(list);
        const auto bi = isList ? itemsOf(b) : std::nullopt;
        const auto di = isList ? itemsOf(d) : std::nullopt;
        const auto ci = isList ? itemsOf(c) : std::nullopt;
        Resolved field;
        if (bi && di && ci) {
            field = mergeItems(QString::fromStdString(key), *bi, *di, *ci, answer.collisions);
        } else {
            field = resolve(b, d, c);
            if (field.collides)
                answer.collisions << QString::fromStdString(key);
        }
        collides = collides || field.collides;
        if (field.value)
            merged[key] = std::move(*field.value);
    }
    if (!collides)
        answer.merged = std::move(merged);
    return answer;
}

} // namespace morvanta
