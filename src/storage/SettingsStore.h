#pragma once

#include "Config.h"
#include "FileUpdate.h"
#include "Outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace morvanta {

// The settings file "<per-user config folder>/morvanta/settings.json".
// Nothing is cached: every call reads or writes the file anew.
class SettingsStore {
public:
    struct NoSettings {};
    using Loaded = std::variant<NoSettings, Config, std::string /* error text */>;

    // The settings file path, worked out afresh; nothing when the system
    // gives no per-user configuration folder.
    static std::optional<std::filesystem::path> settingsFilePath();

    static Loaded loadSettings();

    // `settings`: the record, or null when there is no file.
    static Outcome settings();

    // `save_settings`: replaces the whole file with `config`.
    static Outcome saveSettings(const Config &config);

    // Read, change, write of the settings file on the terms of
    // RecordStore::dbUpdate (see updateFile()): `change` sees the record as
    // `settings` answers it (null when there is no file), and its result
    // replaces the file only if the file is still the one that was read,
    // else it is worked out again from the new file. What it writes is
    // stored as save_settings stores a record: it must be a settings record
    // (keys the record does not name are dropped), it is written in the
    // settings file format, and the config folder is made when there is
    // none. Answers {"record", "written", "refused", "version"} as dbUpdate
    // does. Fails, writing nothing, when the file cannot be read or is not a
    // settings record, or when the change's result is not one.
    static Outcome updateSettings(const RecordChangeFn &change);
};

} // namespace morvanta
