#pragma once

#include "FileUpdate.h"
#include "Outcome.h"

#include <filesystem>
#include <optional>
#include <string>

namespace morvanta {

// What this computer knew of a record before it changed it, kept so that a
// later copy of the record left by a sync client can be put together with
// the record: one file per record in the state folder (stateFolder()), never
// in the synced database folder:
//   <state folder>/base/<schema>/<id>.json
// holding {"database": FOLDER, "entry": ENTRY}. ENTRY is the caller's JSON;
// FOLDER is the database folder the settings named when it was written, and
// an entry kept for another database folder counts as none. A file that
// cannot be parsed counts as none too, and the next write replaces it:
// these files only ever help, the records stay the truth. Every write
// replaces the file crash-safely (fileio::replaceFile).
class BaseStore {
public:
    // The file of (schema, id); nothing when there is no state folder.
    static std::optional<std::filesystem::path> fileOf(const std::string &schema, const std::string &id);

    // The entry of (schema, id), or null when there is none.
    static Outcome get(const std::string &schema, const std::string &id);
    // Read, change, write of the entry, as updateFile() does it: `change`
    // sees the entry (null when none) and answers what to store. Answers
    // updateFile()'s object with "record" the entry now kept (null when
    // none).
    static Outcome update(const std::string &schema, const std::string &id, const RecordChangeFn &change);
};

} // namespace morvanta
