#include "SearchIndex.h"

#include "DayRecord.h"

#include <algorithm>

namespace morvanta {

namespace {

// Keys of the labels' postings: a task's label ids, behind a byte that no
// folded token starts with.
std::string labelKey(std::string_view id)
{
    std::string key("\x01", 1);
    key += id;
    return key;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

QString qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isDayId(const std::string &id)
{
    return id.size() == 10 && id[4] == '-' && id[7] == '-' && parseDateId(QString::fromLatin1(id.data(), 10)).isValid();
}

const char *listKey(SearchIndex::FieldKind kind)
{
    switch (kind) {
    case SearchIndex::FieldKind::Blocker:
        return "blockers";
    case SearchIndex::FieldKind::Question:
        return "questions";
    case SearchIndex::FieldKind::Notes:
        return nullptr;
    default:
        return "tasks";
    }
}

RecordDoc::Value itemOf(const RecordDoc &record, const SearchIndex::FieldRef &field)
{
    const char *list = listKey(field.kind);
    if (!list)
        return {};
    RecordDoc::Value found;
    std::uint32_t at = 0;
    record.root().member(list).forEachItem([&](RecordDoc::Value item) {
        if (at++ == field.item)
            found = item;
    });
    return found;
}

} // namespace

void SearchIndex::setLabels(const std::map<QString, QString> &names)
{
    m_labelNames = names;
    m_labelTokens.clear();
    for (const auto &[id, name] : names) {
        std::vector<std::string> tokens;
        for (SearchToken &token : searchTokens(name))
            tokens.push_back(std::move(token.folded));
        m_labelTokens.emplace_back(id.toStdString(), std::move(tokens));
    }
}

QString SearchIndex::labelName(const QString &id) const
{
    const auto it = m_labelNames.find(id);
    return it == m_labelNames.end() ? QString() : it->second;
}

std::size_t SearchIndex::changedIn(const std::vector<ListedRecord> &records) const
{
    std::size_t changed = 0;
    for (const ListedRecord &record : records) {
        const auto it = m_dayById.find(record.id);
        if (it == m_dayById.end() ? isDayId(record.id) : m_days[it->second].record != record.record)
            ++changed;
    }
    return changed;
}

std::size_t SearchIndex::update(const std::vector<ListedRecord> &records)
{
    std::vector<bool> seen(m_days.size(), false);
    std::size_t indexed = 0;
    for (const ListedRecord &record : records) {
        const auto it = m_dayById.find(record.id);
        if (it != m_dayById.end()) {
            Day &day = m_days[it->second];
            if (day.record == record.record) {
                seen[it->second] = true;
                continue;
            }
            day.alive = false;
            day.record.reset();
            m_deadFields += day.fieldCount;
            --m_liveDays;
            m_dayById.erase(it);
        } else if (!isDayId(record.id)) {
            continue;
        }
        if (!record.record || !record.record->root().isObject())
            continue;
        addDay(record.id, record.record);
        ++indexed;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        Day &day = m_days[i];
        if (seen[i] || !day.alive)
            continue;
        // Indexed anew above (a new slot), or no longer listed.
        const auto it = m_dayById.find(day.id.toStdString());
        if (it != m_dayById.end() && it->second == i)
            m_dayById.erase(it);
        day.alive = false;
        day.record.reset();
        m_deadFields += day.fieldCount;
        --m_liveDays;
        ++indexed;
    }
    if (m_deadFields > 4096 && m_deadFields > m_fields.size() / 2)
        compact();
    return indexed;
}

void SearchIndex::compact()
{
    std::vector<std::pair<std::string, std::shared_ptr<const RecordDoc>>> live;
    live.reserve(m_liveDays);
    for (const Day &day : m_days)
        if (day.alive)
            live.emplace_back(day.id.toStdString(), day.record);
    m_days.clear();
    m_dayById.clear();
    m_fields.clear();
    m_postings.clear();
    m_liveDays = 0;
    m_deadFields = 0;
    for (const auto &[id, record] : live)
        addDay(id, record);
}

void SearchIndex::addKey(std::string key, std::uint32_t field)
{
    auto it = m_postings.find(key);
    if (it == m_postings.end())
        it = m_postings.emplace(std::move(key), Postings()).first;
    // A field names a token once.
    if (it->second.empty() || it->second.back() != field)
        it->second.push_back(field);
}

void SearchIndex::addTokens(std::uint32_t field, QStringView text)
{
    for (SearchToken &token : searchTokens(text))
        if (!token.folded.empty())
            addKey(std::move(token.folded), field);
}

void SearchIndex::addDay(const std::string &id, const std::shared_ptr<const RecordDoc> &record)
{
    const auto dayIndex = static_cast<std::uint32_t>(m_days.size());
    Day day;
    day.id = QString::fromStdString(id);
    day.record = record;
    day.firstField = static_cast<std::uint32_t>(m_fields.size());
    const RecordDoc::Value root = record->root();
    auto addText = [&](FieldKind kind, std::uint32_t item, RecordDoc::Value value) {
        if (!value.isString() || value.asString().empty())
            return;
        const auto field = static_cast<std::uint32_t>(m_fields.size());
        m_fields.push_back({dayIndex, kind, item});
        addTokens(field, qstring(value.asString()));
    };
    std::uint32_t at = 0;
    root.member("tasks").forEachItem([&](RecordDoc::Value task) {
        addText(FieldKind::Title, at, task.member("title"));
        addText(FieldKind::Ticket, at, task.member("ticket"));
        addText(FieldKind::Epic, at, task.member("epic"));
        const RecordDoc::Value labels = task.member("labels");
        if (labels.size() > 0) {
            const auto field = static_cast<std::uint32_t>(m_fields.size());
            bool any = false;
            labels.forEachItem([&](RecordDoc::Value label) {
                if (label.isString()) {
                    addKey(labelKey(label.asString()), field);
                    any = true;
                }
            });
            if (any)
                m_fields.push_back({dayIndex, FieldKind::Labels, at});
        }
        addText(FieldKind::TaskNotes, at, task.member("notes"));
        ++at;
    });
    at = 0;
    root.member("blockers").forEachItem([&](RecordDoc::Value item) { addText(FieldKind::Blocker, at++, item.member("title")); });
    at = 0;
    root.member("questions").forEachItem([&](RecordDoc::Value item) { addText(FieldKind::Question, at++, item.member("title")); });
    addText(FieldKind::Notes, 0, root.member("notes"));
    day.fieldCount = static_cast<std::uint32_t>(m_fields.size()) - day.firstField;
    m_days.push_back(std::move(day));
    m_dayById[id] = dayIndex;
    ++m_liveDays;
}

void SearchIndex::fieldsOf(const SearchQuery::Term &term, std::vector<std::uint32_t> &out) const
{
    using Kind = SearchQuery::Term::Kind;
    if (term.kind == Kind::Run) {
        // The fields that hold every ideograph of the run, then only those
        // where they stand in a row.
        std::vector<std::uint32_t> common;
        bool first = true;
        for (const std::string &ideograph : term.run) {
            const auto it = m_postings.find(ideograph);
            if (it == m_postings.end())
                return;
            if (first) {
                common = it->second;
                first = false;
                continue;
            }
            std::vector<std::uint32_t> both;
            std::set_intersection(common.begin(), common.end(), it->second.begin(), it->second.end(),
                                  std::back_inserter(both));
            common = std::move(both);
        }
        SearchQuery alone;
        alone.terms.push_back(term);
        for (std::uint32_t field : common) {
            if (!m_days[m_fields[field].day].alive)
                continue;
            if (!matchSpans(searchTokens(textOf(m_fields[field])), alone).empty())
                out.push_back(field);
        }
        return;
    }
    if (term.kind == Kind::Exact) {
        const auto it = m_postings.find(term.folded);
        if (it != m_postings.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    } else {
        for (auto it = m_postings.lower_bound(term.folded); it != m_postings.end() && startsWith(it->first, term.folded);
             ++it)
            out.insert(out.end(), it->second.begin(), it->second.end());
    }
    // The tasks that hold a label whose name has the term.
    for (const auto &[id, tokens] : m_labelTokens) {
        const bool named = std::any_of(tokens.begin(), tokens.end(), [&](const std::string &token) {
            return term.kind == Kind::Exact ? token == term.folded : startsWith(token, term.folded);
        });
        if (!named)
            continue;
        const auto it = m_postings.find(labelKey(id));
        if (it != m_postings.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    }
}

bool SearchIndex::passes(const Day &day, const Filter &filter) const
{
    if (!filter.from.isEmpty() && day.id < filter.from)
        return false;
    if (!filter.to.isEmpty() && day.id > filter.to)
        return false;
    const RecordDoc::Value root = day.record->root();
    if (!filter.dayType.isEmpty()) {
        const RecordDoc::Value type = root.member("dayType");
        const std::string_view key = type.isString() ? type.asString() : std::string_view("work");
        if (qstring(key) != filter.dayType)
            return false;
    }
    if (filter.inOffice && root.member("inOffice").asBoolean() != *filter.inOffice)
        return false;
    if (!filter.labelIds.isEmpty()) {
        bool any = false;
        root.member("tasks").forEachItem([&](RecordDoc::Value task) {
            task.member("labels").forEachItem([&](RecordDoc::Value label) {
                any = any || (label.isString() && filter.labelIds.contains(qstring(label.asString())));
            });
        });
        if (!any)
            return false;
    }
    return true;
}

std::vector<SearchIndex::DayHits> SearchIndex::search(const SearchQuery &query, const Filter &filter) const
{
    std::vector<DayHits> results;
    if (query.isEmpty() || m_liveDays == 0)
        return results;
    const std::size_t termCount = query.terms.size();
    // How many terms in a row, from the first, each day has had.
    std::vector<std::uint32_t> reached(m_days.size(), 0);
    std::vector<std::vector<std::uint32_t>> found(termCount);
    for (std::size_t t = 0; t < termCount; ++t) {
        fieldsOf(query.terms[t], found[t]);
        bool any = false;
        for (std::uint32_t field : found[t]) {
            const std::uint32_t day = m_fields[field].day;
            if (reached[day] == t && m_days[day].alive) {
                reached[day] = static_cast<std::uint32_t>(t + 1);
                any = true;
            }
        }
        if (!any)
            return results; // no day has every term so far
    }
    std::vector<std::int32_t> slot(m_days.size(), -1);
    for (std::size_t t = 0; t < termCount; ++t) {
        for (std::uint32_t field : found[t]) {
            const std::uint32_t day = m_fields[field].day;
            if (reached[day] != termCount)
                continue;
            if (slot[day] < 0) {
                if (!passes(m_days[day], filter)) {
                    reached[day] = 0;
                    continue;
                }
                slot[day] = static_cast<std::int32_t>(results.size());
                results.push_back({day, {}});
            }
            results[static_cast<std::size_t>(slot[day])].fields.push_back(field);
        }
    }
    for (DayHits &hits : results) {
        std::sort(hits.fields.begin(), hits.fields.end());
        hits.fields.erase(std::unique(hits.fields.begin(), hits.fields.end()), hits.fields.end());
    }
    std::sort(results.begin(), results.end(),
              [this](const DayHits &a, const DayHits &b) { return m_days[a.day].id > m_days[b.day].id; });
    return results;
}

QString SearchIndex::textOf(const FieldRef &field) const
{
    const Day &day = m_days[field.day];
    if (!day.record)
        return {};
    const RecordDoc::Value root = day.record->root();
    if (field.kind == FieldKind::Notes)
        return qstring(root.member("notes").asString());
    const RecordDoc::Value item = itemOf(*day.record, field);
    switch (field.kind) {
    case FieldKind::Title:
    case FieldKind::Blocker:
    case FieldKind::Question:
        return qstring(item.member("title").asString());
    case FieldKind::Ticket:
        return qstring(item.member("ticket").asString());
    case FieldKind::Epic:
        return qstring(item.member("epic").asString());
    case FieldKind::TaskNotes:
        return qstring(item.member("notes").asString());
    case FieldKind::Labels: {
        QStringList names;
        item.member("labels").forEachItem([&](RecordDoc::Value label) {
            const QString name = labelName(qstring(label.asString()));
            if (!name.isEmpty())
                names << name;
        });
        return names.join(QStringLiteral(", "));
    }
    case FieldKind::Notes:
        break;
    }
    return {};
}

QString SearchIndex::itemIdOf(const FieldRef &field) const
{
    const Day &day = m_days[field.day];
    if (!day.record || field.kind == FieldKind::Notes)
        return {};
    return qstring(itemOf(*day.record, field).member("id").asString());
}

std::size_t SearchIndex::memoryBytes() const
{
    std::size_t bytes = m_days.capacity() * sizeof(Day) + m_fields.capacity() * sizeof(FieldRef);
    bytes += m_dayById.size() * (sizeof(std::string) + 32);
    for (const auto &[key, postings] : m_postings)
        bytes += 64 + (key.size() > 15 ? key.capacity() : 0) + postings.capacity() * sizeof(std::uint32_t);
    return bytes;
}

} // namespace morvanta
