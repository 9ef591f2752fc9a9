#pragma once

#include "storage/Outcome.h"

#include <functional>

class QObject;

namespace morvanta {

class UnsavedWrites;

// Moves issue trackers that older versions kept inside the settings record
// into the `trackers` schema, then saves the record without them. Answers the
// record to use: unchanged when there is nothing to move or when a step
// fails (the failure goes to the diagnostic log and the next read tries
// again; entries already copied are skipped then because their ids exist).
void migrateTrackers(UnsavedWrites &writes, QObject *context, Json record, std::function<void(Json)> done);

} // namespace morvanta
