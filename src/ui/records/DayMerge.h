#pragma once

#include "DayRecord.h"

#include "storage/Outcome.h"

#include <QStringList>

#include <optional>
#include <span>

namespace morvanta {

// Puts the versions of one day's record back together: the day's own record
// and the copies a sync client left beside it. Each version is a record
// object as stored or as listed (an `id` member is ignored); versions that
// are not objects are skipped.
//
// The first version is the day's own record, or the first copy when there
// is none; the result starts as that version, so its day type, office flag
// (`inOffice`) and every other field come from it. A day planned ahead
// ("planned": true) gives way to a recorded version: when the first version
// is planned and another is not, that other one comes first. Then:
// - `tasks`, `blockers` and `questions` are united by item `id`. The first
//   version's items stay as they are, in their order. An item of a later
//   version whose id is not there yet is appended, in version order. One
//   whose id is there with the same content adds nothing. One whose id is
//   there with different content is the other side of a conflicting edit:
//   it is kept as an extra item right after the version(s) of that id, under
//   a fresh id from `makeId` (a new random id by default; a maker that gives
//   an id already in the list is asked again), so no edit is lost and ids
//   stay unique. An item without a string id is appended unless an equal
//   item is already in the list.
// - `notes` that differ are joined in version order with a blank line
//   between them; empty or blank notes and notes equal to one already taken
//   (white space at the ends aside) are left out. No notes at all leaves the
//   record without `notes`.
// The answer is the merged record in stored form (no `id`), or nothing when
// no version is an object.
std::optional<Json> mergeDayVersions(const std::optional<Json> &day, std::span<const Json> copies,
                                     const DayRecord::IdMaker &makeId = newItemId);

// What mergeSeparateChanges() made of two versions.
struct SeparateMerge {
    // The merged record in stored form (no `id`); nothing when both versions
    // changed the same thing.
    std::optional<Json> merged;
    // What both changed, for the log: "notes", "tasks: \"Call Ann\"", "the
    // order of tasks", ...
    QStringList collisions;
};

// Puts two versions of one day's record together when it knows the version
// both were made from (`base`): the day's own record (`day`) and a copy a
// sync client left beside it (`copy`), all three record objects (an `id`
// member is ignored). What one side changed against the base and the other
// left as it was is taken; what both changed alike is taken once; what both
// changed differently is a collision, and then nothing is merged:
// - a field (`dayType`, `inOffice`, `notes`, any other) is one thing, its
//   presence included;
// - `tasks`, `blockers` and `questions` are merged item by item, by `id`:
//   an item added on one side is added, one deleted on one side and left as
//   it was on the other is deleted; one edited on one side and deleted on
//   the other is a collision, and so is one edited on both sides unless the
//   edits are the same. Items added on both sides under one id collide
//   unless they are equal;
// - a list's order is one thing too: the order of the items both keep is
//   taken from the side that moved them (both moving them differently is a
//   collision). The merged list follows that side, the items deleted on the
//   other left out, then the items only the other side added, in its order;
// - a list that is not an array of objects with distinct string ids, in
//   any of the three, is one thing as a whole.
// Where the sides only add (items, a field the base lacks), the result is
// what mergeDayVersions(day, {copy}) gives, so the automatic merge and the
// review's Merge agree; the base is what lets a deletion or a replaced text
// stand instead of both versions being kept side by side. A version that is
// not an object is a collision.
SeparateMerge mergeSeparateChanges(const Json &base, const Json &day, const Json &copy);

} // namespace morvanta
