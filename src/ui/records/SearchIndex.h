#pragma once

#include "SearchText.h"

#include "storage/RecordDoc.h"
#include "storage/RecordScan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvanta {

// An inverted index over day records, held in memory beside the documents
// the store's listings hand out (it keeps a reference to each, no copy of
// its text). The records stay the only source of truth: the index is made
// from a listing and brought up to date from the next one, a record whose
// document is still the same one costing nothing.
//
// What is searched, per day: each task's title, ticket, epic, notes and
// labels (by their names, looked up at search time, so a renamed label is
// found under its new name at once), each blocker and question, and the
// day's notes. A field's tokens (SearchText.h) go into one sorted map from
// folded token to the fields holding it; a term is found by walking the
// keys it is a prefix of. A day is found when every term of the query is
// found in one of its fields.
class SearchIndex {
public:
    enum class FieldKind : std::uint8_t { Title, Ticket, Epic, Labels, TaskNotes, Blocker, Question, Notes };

    // A field of a day: which, and its item's place in its list (0 for the
    // notes).
    struct FieldRef {
        std::uint32_t day = 0;
        FieldKind kind = FieldKind::Title;
        std::uint32_t item = 0;
    };

    struct Filter {
        QString dayType;            // "" for any
        std::optional<bool> inOffice;
        QStringList labelIds;       // a task of the day holds one of them; empty for any
        QString from, to;           // Date ids, both ends in; "" for open
    };

    struct DayHits {
        std::uint32_t day = 0;
        std::vector<std::uint32_t> fields; // indices into field(), in record order
    };

    // Labels: id → name.
    void setLabels(const std::map<QString, QString> &names);

    // Takes a listing of the days folder: records that are new or whose
    // document changed are indexed, those no longer listed dropped. Only
    // records named by a real date are days. Answers how many were indexed or
    // dropped.
    std::size_t update(const std::vector<ListedRecord> &records);
    // How many records update() would index (changed or new), for choosing
    // whether to do it here or to build anew elsewhere.
    std::size_t changedIn(const std::vector<ListedRecord> &records) const;

    // The days found, newest first.
    std::vector<DayHits> search(const SearchQuery &query, const Filter &filter = {}) const;

    std::size_t dayCount() const { return m_liveDays; }
    const FieldRef &field(std::uint32_t index) const { return m_fields[index]; }
    QString dateIdOf(std::uint32_t day) const { return m_days[day].id; }
    std::shared_ptr<const RecordDoc> recordOf(std::uint32_t day) const { return m_days[day].record; }
    // The field's text as stored ("" when it has none); for Labels the
    // names of the task's labels, joined by ", ".
    QString textOf(const FieldRef &field) const;
    // The id of the field's item ("" for the notes).
    QString itemIdOf(const FieldRef &field) const;
    QString labelName(const QString &id) const;

    // The memory the index itself takes, roughly (not the documents).
    std::size_t memoryBytes() const;

private:
    struct Day {
        QString id;
        std::shared_ptr<const RecordDoc> record;
        std::uint32_t firstField = 0;
        std::uint32_t fieldCount = 0;
        bool alive = true;
    };
    using Postings = std::vector<std::uint32_t>; // field indices, ascending

    void addDay(const std::string &id, const std::shared_ptr<const RecordDoc> &record);
    void addTokens(std::uint32_t field, QStringView text);
    void addKey(std::string key, std::uint32_t field);
    // Every field a term is found in (ascending, may repeat).
    void fieldsOf(const SearchQuery::Term &term, std::vector<std::uint32_t> &out) const;
    bool passes(const Day &day, const Filter &filter) const;
    void compact();

    std::vector<Day> m_days;
    std::unordered_map<std::string, std::uint32_t> m_dayById;
    std::vector<FieldRef> m_fields;
    std::map<std::string, Postings, std::less<>> m_postings;
    // Labels by id, and each label's folded name tokens.
    std::map<QString, QString> m_labelNames;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_labelTokens; // (id, tokens)
    std::size_t m_liveDays = 0;
    std::size_t m_deadFields = 0;
};

} // namespace morvanta
