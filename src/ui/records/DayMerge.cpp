#include "DayMerge.h"

#include <QString>

#include <algorithm>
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

} // namespace morvanta
