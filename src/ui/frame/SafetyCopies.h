#pragma once

#include <string>
#include <utility>
#include <vector>

namespace morvanta {

class StoreClient;

// The copies taken before a step that changes much at once, sent to the
// store ahead of the step's own writes (the store carries requests out in
// the order they are sent, so the copies are of the records as the step
// finds them). A copy that cannot be taken does not stop the step; the
// diagnostic log says why.

// A snapshot of `records` ({schema, id}) and, with `settings`, of the
// settings file in the state folder (snapshot_take). `reason` is the
// step: "merge", "import", "database", "restore".
void takeSnapshot(StoreClient &client, const char *reason,
                  const std::vector<std::pair<std::string, std::string>> &records, bool settings = false);

// A copy of the record as it is now into the desktop's Trash
// (db_trash_copy), for a step that replaces it whole.
void trashCopy(StoreClient &client, const std::string &schema, const std::string &id);

} // namespace morvanta
