#pragma once

#include "Config.h"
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
};

} // namespace morvanta
