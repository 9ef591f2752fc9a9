#pragma once

#include "Outcome.h"

#include <string>

namespace morvanta {

// Records as JSON files: <database folder>/<schema>/<id>.json. The database
// folder is looked up in the settings file at every call; nothing is cached.
class RecordStore {
public:
    static Outcome ensureDatabaseDir(const std::string &path);
    static Outcome dbList(const std::string &schema);
    // Like dbList, but a file that cannot be read or parsed does not fail the
    // whole listing: answers {"records": [...], "failures": [{"file": NAME,
    // "reason": TEXT}]}, where `records` holds every readable record in the
    // order and form dbList gives them, and each failure names the file
    // (its name in the folder, ".json" included) and the error dbList would
    // have failed with; `modified` maps every listed file's name to the
    // time it was last written, in milliseconds since the epoch. A missing
    // schema folder answers empty lists; a
    // bad schema name, missing settings or a folder that cannot be listed
    // still fail the command. Nothing in the folder is written, renamed or
    // removed, not even stale temporaries.
    static Outcome dbScan(const std::string &schema);
    static Outcome dbGet(const std::string &schema, const std::string &id);
    static Outcome dbGetPrevious(const std::string &schema, const std::string &currentId);
    static Outcome dbSet(const std::string &schema, const std::string &id, const Json &data);
    static Outcome dbDelete(const std::string &schema, const std::string &id);
};

} // namespace morvanta
