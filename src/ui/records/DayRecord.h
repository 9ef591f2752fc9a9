#pragma once

#include "storage/Outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace morvanta {

// The schema that holds one record per calendar day, keyed by Date id.
inline constexpr const char *daysSchema = "days";

// A Date id: "yyyy-MM-dd" of the local calendar.
QString dateIdOf(const QDate &date);
// Today's Date id, taken from the program's clock (DayClock::now(), the
// local calendar) at the moment of the call.
QString todayDateId();
// The day a Date id names; an invalid QDate unless `id` is exactly
// "yyyy-MM-dd" naming a real calendar day ("2025-02-30" is not).
QDate parseDateId(const QString &id);

// The day types, in the order in which they are offered.
struct DayType {
    QString key;
    QString text;
};
const std::vector<DayType> &dayTypes();
bool isDayTypeKey(const QString &key);

// A new item id: a random version-4 UUID, lower case, without braces.
QString newItemId();

// The three item lists of a day record.
enum class DayList { Tasks, Blockers, Questions };
const char *dayListKey(DayList list);

// One day record as held in memory: the stored JSON object plus `id`, the
// Date id it was loaded under. Every change edits the JSON in place, so
// fields this program does not know, on the record and on its items, are
// written back exactly as they were read.
class DayRecord {
public:
    using IdMaker = std::function<QString()>;

    // The stored object with `id` set to `dateId`; `stored` must be an object.
    static DayRecord fromStored(const Json &stored, const QString &dateId);
    // The record a day without one gets: remote, "work", three empty lists,
    // no notes.
    static DayRecord newDay(const QString &dateId);
    // A day planned ahead: the new day record, in the office or remote as
    // planned, with "planned": true.
    static DayRecord plannedDay(const QString &dateId, bool inOffice);
    // The content of `previous` (another day's record) under `dateId`: its
    // office flag, day type ("work" when it has none), notes, and copies of
    // its items with every field but a new id from `makeId`. Fields of the
    // previous record itself that a day record does not have are left behind.
    static DayRecord importedFrom(const Json &previous, const QString &dateId, const IdMaker &makeId = newItemId);

    QString id() const;
    // The record as held, with `id`.
    const Json &json() const { return m_json; }
    // The record as stored: without `id`.
    Json stored() const;

    bool inOffice() const;
    // A day planned ahead ("planned": true) rather than a recorded one.
    bool planned() const;
    // The day type, "work" when the record has none.
    QString dayType() const;
    bool hasDayType() const;
    std::optional<QString> notes() const;
    // The raw item array of a list; an empty array when the record has none.
    const Json &items(DayList list) const;

    // Changes. Each applies to this record only; the caller writes it.
    void setInOffice(bool inOffice);
    // An absence type also puts the day in the office; "work" leaves the
    // office flag alone. Returns false, changing nothing, for a key that is
    // not a day type.
    bool setDayType(const QString &key);
    // The text exactly as given; the empty text removes the notes.
    void setNotes(const QString &text);
    // Appends the item at the end of the list.
    void appendItem(DayList list, Json item);
    // Inserts the item before the item `beforeId`, or at the end when there
    // is no such item.
    void insertItem(DayList list, Json item, const QString &beforeId);
    // Merges `changes` into the item with that id. Only the fields an item
    // of that list has are taken, never `id`; null removes an optional
    // field, and so does the empty text (an optional text is never stored
    // empty). A value of the wrong JSON type, or null for a required field,
    // is left out. An id that matches no item changes nothing.
    void updateItem(DayList list, const QString &itemId, const Json &changes);
    void deleteItem(DayList list, const QString &itemId);
    // Moves the item `movedId` to the position of `targetId` in the same
    // list: right after the target when moving down, right before it when
    // moving up. Returns false, changing nothing, when either id is not in
    // the list.
    bool reorderItems(DayList list, const QString &movedId, const QString &targetId);

private:
    explicit DayRecord(Json json) : m_json(std::move(json)) {}
    Json &mutableItems(DayList list);

    Json m_json;
};

// Whether a stored day record (with or without `id`) is a day planned ahead:
// an object whose "planned" is true.
bool isPlannedRecord(const Json &record);

// A new task, not completed, with `labels` (none by default); `ticket`,
// `epic` and `tracker` only when given and not empty.
Json makeTask(const QString &id, const QString &title, const std::optional<QString> &ticket,
              const std::optional<QString> &epic, const std::optional<QString> &tracker,
              const QStringList &labels = {});

} // namespace morvanta
