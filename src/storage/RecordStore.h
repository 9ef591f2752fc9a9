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
    static Outcome dbGet(const std::string &schema, const std::string &id);
    static Outcome dbGetPrevious(const std::string &schema, const std::string &currentId);
    static Outcome dbSet(const std::string &schema, const std::string &id, const Json &data);
    static Outcome dbDelete(const std::string &schema, const std::string &id);
};

} // namespace morvanta
