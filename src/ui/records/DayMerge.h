#pragma once

#include "DayRecord.h"

#include "storage/Outcome.h"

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
// (`inOffice`) and every other field come from it. Then:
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

} // namespace morvanta
