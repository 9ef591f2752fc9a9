#include "SettingsStore.h"

#include "FileIo.h"
#include "JsonFormat.h"

#include <QStandardPaths>

#include <memory>
#include <mutex>
#include <set>

namespace morvanta {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> configFolder()
{
    // Qt answers an empty string when it cannot determine the location. Passing that on would turn
    // the settings path into a relative one under the current directory.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return std::nullopt;
    return fs::path(base.toStdString());
}

// The record as a plain JSON object, as callers get it.
Json plainRecord(const Config &config)
{
    return Json::parse(config.toJson().dump());
}

// Temporaries of earlier saves that were killed half-way
// (fileio::removeStaleTemporary).
void clearStaleTemporaries(const fs::path &settingsFile)
{
    const std::string target = settingsFile.filename().string();
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(settingsFile.parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (fileio::temporaryTarget(name) == target)
            fileio::removeStaleTemporary(settingsFile.parent_path(), name);
    }
}

// clearStaleTemporaries() the first time this process reads a settings file
// at that path, which is when the program starts: a save killed in an
// earlier run would otherwise leave its temporary until the next save.
void clearStaleTemporariesOnce(const fs::path &settingsFile)
{
    static std::mutex mutex;
    static std::set<fs::path> cleared;
    {
        std::lock_guard lock(mutex);
        if (!cleared.insert(settingsFile).second)
            return;
    }
    clearStaleTemporaries(settingsFile);
}

} // namespace

std::optional<fs::path> SettingsStore::settingsFilePath()
{
    const auto base = configFolder();
    if (!base)
        return std::nullopt;
    return *base / "morvanta" / "settings.json";
}

SettingsStore::Loaded SettingsStore::loadSettings()
{
    const auto path = settingsFilePath();
    if (!path)
        return std::string("Could not determine config directory");
    clearStaleTemporariesOnce(*path);

    // A link that leads nowhere (to a folder that is not mounted, or round
    // in a loop) is a settings file that cannot be read, not a first run:
    // the setup wizard must not be sent to write over it.
    if (!fileio::hasEntry(*path))
        return NoSettings{};

    std::string cause;
    const auto text = fileio::readUtf8File(*path, cause);
    if (!text)
        return "Failed to read settings file: " + cause;

    const auto value = jsonformat::parse(*text, cause);
    if (!value)
        return "Failed to parse settings file: " + cause;
    auto config = Config::fromJson(*value, cause);
    if (!config)
        return "Failed to parse settings file: " + cause;
    return std::move(*config);
}

Outcome SettingsStore::settings()
{
    auto loaded = loadSettings();
    // A file that cannot be read or parsed is a failure, while a missing file is a success holding
    // null, so callers can tell the two apart.
    if (auto *error = std::get_if<std::string>(&loaded))
        return Outcome::failure(std::move(*error));
    if (std::holds_alternative<NoSettings>(loaded))
        return Outcome::success(nullptr);
    // Re-read the ordered form into a plain value: callers get a JSON object.
    return Outcome::success(plainRecord(std::get<Config>(loaded)));
}

Outcome SettingsStore::saveSettings(const Config &config)
{
    if (auto refusal = checkDatabaseFolder(config.databaseUrl))
        return Outcome::failure(*refusal);
    const auto path = settingsFilePath();
    if (!path)
        return Outcome::failure("Could not determine config directory");

    if (auto error = fileio::createFolders(path->parent_path()))
        return Outcome::failure("Failed to create config directory: " + *error);

    std::string cause;
    const auto text = config.toFileText(cause);
    if (!text)
        return Outcome::failure("Failed to serialize settings: " + cause);

    if (auto error = fileio::replaceFile(*path, *text))
        return Outcome::failure("Failed to write settings file: " + *error);

    clearStaleTemporaries(*path);
    return Outcome::success(nullptr);
}

Outcome SettingsStore::updateSettings(const RecordChangeFn &change)
{
    const auto path = settingsFilePath();
    if (!path)
        return Outcome::failure("Could not determine config directory");

    // The database folder the file names as the change sees it: a change
    // may keep one that is not an absolute path (the record commands refuse
    // it), but never set one.
    auto stored = std::make_shared<std::optional<std::string>>();
    const RecordChangeFn watched = [&change, stored](const Json &current) {
        // `current` is null or a record as loadSettings() reads it.
        if (current.is_object())
            *stored = current.at("database").at("url").get<std::string>();
        else
            stored->reset();
        return change(current);
    };

    FileUpdateRules rules;
    // The same reading as loadSettings(): a file that is no settings record
    // is damaged, and nothing is built on it.
    rules.parse = [](const std::string &text, std::string &error) -> std::optional<Json> {
        std::string cause;
        const auto value = jsonformat::parse(text, cause);
        std::optional<Config> config;
        if (value)
            config = Config::fromJson(*value, cause);
        if (!config) {
            error = "Failed to parse settings file: " + cause;
            return std::nullopt;
        }
        return plainRecord(*config);
    };
    rules.serialize = [stored](Json &value, std::string &error) -> std::optional<std::string> {
        std::string cause;
        const auto config = Config::fromJson(value, cause);
        if (!config) {
            error = "Invalid settings record: " + cause;
            return std::nullopt;
        }
        if (config->databaseUrl != *stored) {
            if (auto refusal = checkDatabaseFolder(config->databaseUrl)) {
                error = *refusal;
                return std::nullopt;
            }
        }
        auto text = config->toFileText(cause);
        if (!text) {
            error = "Failed to serialize settings: " + cause;
            return std::nullopt;
        }
        value = plainRecord(*config);
        return text;
    };
    rules.prepareFolder = [folder = path->parent_path()]() -> std::optional<std::string> {
        if (auto error = fileio::createFolders(folder))
            return "Failed to create config directory: " + *error;
        return std::nullopt;
    };
    rules.readFailed = "Failed to read settings file: ";
    rules.writeFailed = "Failed to write settings file: ";
    rules.keptChanging = "The settings kept changing while they were being saved";

    Outcome outcome = updateFile(*path, watched, rules);
    if (outcome.ok && outcome.value.value("written", false))
        clearStaleTemporaries(*path);
    return outcome;
}

} // namespace morvanta
