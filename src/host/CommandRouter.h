#pragma once

#include "storage/FileUpdate.h"
#include "storage/Outcome.h"

#include <filesystem>
#include <optional>
#include <string>

namespace morvanta {

// The command table between the UI and the storage service. Each request is
// a command name plus one JSON object of named arguments; the answer is a
// JSON value or one error text. Arguments are checked before a handler runs:
// a missing key, a value of the wrong JSON type or one nested deeper than
// jsonformat::maxNesting is refused, naming the command and the key, and
// nothing is read or written. Keys a command does not take are ignored.
// Every write of a record or of the settings (db_set, db_delete,
// save_settings, update, updateSettings) gives SnapshotStore::beforeWrite
// its turn first, which takes the snapshot of the first write of the day.
class CommandRouter {
public:
    Outcome handle(const std::string &command, const Json &args) const;

    // The requests JSON cannot carry: a change operation is a function, and
    // the program's own scan answers in the documents the store keeps
    // (Outcome::scan) instead of copying them into `value`.
    Outcome update(const std::string &schema, const std::string &id, const RecordChangeFn &change) const;
    Outcome updateSettings(const RecordChangeFn &change) const;
    Outcome scan(const std::string &schema) const;
    // A change of the version of a record this computer keeps in its state
    // folder (BaseStore::update).
    Outcome updateBase(const std::string &schema, const std::string &id, const RecordChangeFn &change) const;

    // Where the settings file is, for messages that name it: worked out
    // afresh, nothing when the system gives no per-user config folder.
    std::optional<std::filesystem::path> settingsFilePath() const;
};

} // namespace morvanta
