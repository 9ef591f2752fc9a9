#pragma once

#include "UseDays.h"

#include "storage/Outcome.h"
#include "storage/RecordStore.h"

#include <QObject>

#include <functional>
#include <vector>

namespace morvanta {

class StoreClient;

// Opening a day stores its new, empty record at once. When the other
// computer's record of the same day reaches the folder later, the sync
// client keeps both (one as a copy) or lets the newer file win, which may
// be the empty one. A record this program created empty and nobody has
// changed since never wins: nothing can be lost by removing it, so it gives
// way without asking.
//
// For each day of `conflicts` (from the scan `scan` of the days) that has
// exactly two versions, one of them the file the client created untouched
// (same version, StoreClient::untouchedVersion, and still the empty new day)
// and the other with content:
// - the untouched one is a copy: the copy is deleted;
// - the untouched one is the day's record: the record becomes the other
//   version (stored only while the record is still the empty new day),
//   then that copy is deleted.
// Days with more versions are left for the person to review. `done` is
// called once, after every write has been answered, with whether anything
// was changed.
void resolveUntouchedDays(StoreClient &client, const RecordScan &scan, const std::vector<DayCopies> &conflicts,
                          QObject *context, std::function<void(bool changed)> done);

} // namespace morvanta
