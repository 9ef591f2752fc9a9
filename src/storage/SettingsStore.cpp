#include "SettingsStore.h"

#include "FileIo.h"
#include "JsonFormat.h"

#include <QStandardPaths>

namespace morvanta {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> configFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        return std::nullopt;
    return fs::path(base.toStdString());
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

    std::error_code ec;
    if (!fs::exists(*path, ec))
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
    if (auto *error = std::get_if<std::string>(&loaded))
        return Outcome::failure(std::move(*error));
    if (std::holds_alternative<NoSettings>(loaded))
        return Outcome::success(nullptr);
    // Re-read the ordered form into a plain value: callers get a JSON object.
    const auto ordered = std::get<Config>(loaded).toJson();
    return Outcome::success(Json::parse(ordered.dump()));
}

Outcome SettingsStore::saveSettings(const Config &config)
{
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

    // Temporaries of earlier saves that were killed half-way.
    const std::string prefix = "." + path->filename().string() + ".tmp-";
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(path->parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            fileio::removeStaleTemporary(path->parent_path(), name);
    }
    return Outcome::success(nullptr);
}

} // namespace morvanta
