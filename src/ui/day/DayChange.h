#pragma once

#include "storage/FileUpdate.h"
#include "ui/records/DayRecord.h"

#include <QString>

#include <optional>

namespace morvanta {

// One change of a day record as data: what the day editor asks for, what the
// journal keeps until the store has written it, and what undo applies. It
// is applied to the record held on screen and again to the record as it is
// on disk when the store writes, so it names items by id, never by place.
class DayChange {
public:
    // What applying it did.
    enum class Result {
        Changed,
        // The record already is as the change wants it.
        Unchanged,
        // It no longer applies: its item is gone, or the record is no longer
        // the one it was made for.
        Gone,
    };

    static DayChange setInOffice(bool inOffice);
    static DayChange setDayType(const QString &key);
    static DayChange setNotes(const QString &text);
    static DayChange add(DayList list, Json item);
    // `shown`: the item was on screen, so its absence from the record means
    // it was deleted elsewhere (Gone) rather than never there (Unchanged).
    static DayChange update(DayList list, const QString &itemId, Json changes, bool shown);
    static DayChange remove(DayList list, const QString &itemId);
    static DayChange move(DayList list, const QString &movedId, const QString &targetId);
    // Puts `item` back before the item `beforeId` (at the end when that is
    // gone or empty); unchanged when an item with its id is there already.
    static DayChange insert(DayList list, Json item, const QString &beforeId);
    // The top-level fields set to these values, a null value removing one.
    static DayChange fields(Json values);
    // The day replaced by `imported` while it still is `replaced`.
    static DayChange import(Json imported, Json replaced);
    // The day replaced by `record` whatever it holds.
    static DayChange replace(Json record);
    // Items of another day (`fromDateId`) added at the end of their lists:
    // `items` maps "tasks", "blockers" and "questions" to the new items,
    // each with its own id. One change, so one undo takes them all back.
    static DayChange carryOver(const QString &fromDateId, Json items);
    // The items with these ids taken out of their lists (`ids` maps a list's
    // key to the ids); what carryOver() is undone by, `fromDateId` naming
    // the day they were carried from (for the redo).
    static DayChange removeItems(Json ids, const QString &fromDateId = {});

    // The day planned ahead, in the office or remote: on disk it makes the
    // planned day record where none is and changes the office of a planned
    // one; a recorded (not planned) day is left as it is (Gone).
    static DayChange plan(bool inOffice);

    // The same change, which also turns a planned day into a recorded one
    // (drops "planned"): the first change of a planned day does that.
    DayChange endingPlan() const;
    // Whether it is a plan, or sets or removes "planned" itself.
    bool touchesPlan() const;

    // The change as the journal keeps it, and back; nothing for a text that
    // is not one of these changes.
    Json toJson() const;
    static std::optional<DayChange> fromJson(const Json &json);

    Result apply(DayRecord &record) const;
    // The change that takes this one back, given the record just before it
    // was applied; nothing when it changed nothing there.
    std::optional<DayChange> inverse(const DayRecord &before) const;
    // For people: "Added task “Write the report” to Saturday, January 2".
    QString describe(const QString &dateId) const;
    // The text shown when it no longer applies on disk ("" for none).
    QString whenGone() const;
    // The change as the store applies it to the record of `dateId` on disk.
    // A record gone from disk (deleted elsewhere, a folder on its way back)
    // comes back as `lastKnown` with the change: a record is never made
    // smaller by a file that is missing.
    RecordChangeFn onDisk(const QString &dateId, const Json &lastKnown) const;
    // Names the item for describe() when the change itself does not.
    DayChange &titled(const QString &title);

private:
    Result applyOp(DayRecord &record) const;
    explicit DayChange(Json data) : m_data(std::move(data)) {}
    Json m_data;
};

} // namespace morvanta
