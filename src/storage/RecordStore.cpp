#include "RecordStore.h"

#include "CheckName.h"
#include "FileIo.h"
#include "FileUpdate.h"
#include "JsonFormat.h"
#include "SettingsStore.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvanta {

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    std::optional<std::string> error;
};

// The database folder named by the settings record.
Folder databaseFolder()
{
    auto loaded = SettingsStore::loadSettings();
    if (auto *error = std::get_if<std::string>(&loaded))
        return {{}, std::move(*error)};
    if (std::holds_alternative<SettingsStore::NoSettings>(loaded))
        return {{}, std::string("Settings not configured")};
    return {fs::path(std::get<Config>(loaded).databaseUrl), std::nullopt};
}

bool existsAt(const fs::path &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The id of a listed file: its name without ".json", when the extension is
// exactly "json". A name that starts with a dot and has no other dot has no
// extension (".json" itself is never listed).
std::optional<std::string> recordIdOf(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    if (name.substr(dot + 1) != "json")
        return std::nullopt;
    std::string id(name.substr(0, dot));
    if (!jsonformat::isValidUtf8(id))
        id.clear();
    return id;
}

struct Listing {
    std::vector<std::string> names; // raw file names with a "json" extension
    std::optional<std::string> error;
};

// Lists the entries of a schema folder in the order the file system gives.
// With `clearLeftovers`, stale temporaries of killed writes are removed on
// the way.
Listing listJsonEntries(const fs::path &folder, bool clearLeftovers = true)
{
    Listing listing;
    std::vector<std::string> leftovers;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) {
        listing.error = "Failed to read directory: " + fileio::osError(errno);
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                listing.error = "Failed to read entry: " + fileio::osError(errno);
            break;
        }
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (recordIdOf(name))
            listing.names.emplace_back(name);
        else if (clearLeftovers && fileio::isLeftoverTemporary(name))
            leftovers.emplace_back(name);
    }
    // Temporaries of writes that were killed half-way are cleared away while
    // the folder is read anyway; they would otherwise pile up (and travel
    // with a synchronised folder).
    for (const std::string &name : leftovers)
        fileio::removeStaleTemporary(folder, name);
    return listing;
}

std::optional<std::string> readRecord(const fs::path &file, Json &out)
{
    std::string cause;
    const auto text = fileio::readUtf8File(file, cause);
    if (!text)
        return "Failed to read file: " + cause;
    auto value = jsonformat::parse(*text, cause);
    if (!value)
        return "Failed to parse JSON: " + cause;
    out = std::move(*value);
    return std::nullopt;
}

// A file name as JSON text: bytes that are not UTF-8 become U+FFFD, so the
// answer can always be written out.
std::string displayName(const std::string &name)
{
    if (jsonformat::isValidUtf8(name))
        return name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toStdString();
}

} // namespace

Outcome RecordStore::ensureDatabaseDir(const std::string &path)
{
    if (auto error = fileio::createFolders(fs::path(path)))
        return Outcome::failure("Failed to create database directory: " + *error);
    return Outcome::success(nullptr);
}

Outcome RecordStore::dbList(const std::string &schema)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path folder = db.path / schema;
    if (!existsAt(folder))
        return Outcome::success(Json::array());

    Listing listing = listJsonEntries(folder);
    if (listing.error)
        return Outcome::failure(*listing.error);

    Json records = Json::array();
    records.get_ref<Json::array_t &>().reserve(listing.names.size());
    for (const std::string &name : listing.names) {
        Json value;
        if (auto error = readRecord(folder / name, value))
            return Outcome::failure(*error);
        if (value.is_object())
            value["id"] = *recordIdOf(name);
        records.push_back(std::move(value));
    }
    return Outcome::success(std::move(records));
}

Outcome RecordStore::dbScan(const std::string &schema)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    Json answer{{"records", Json::array()},
                {"failures", Json::array()},
                {"modified", Json::object()},
                {"versions", Json::object()}};
    const fs::path folder = db.path / schema;
    if (!existsAt(folder))
        return Outcome::success(std::move(answer));

    // Only reads: a scan may run while the folder is being repaired or
    // synchronised, so it leaves even stale temporaries alone.
    Listing listing = listJsonEntries(folder, false);
    if (listing.error)
        return Outcome::failure(*listing.error);

    Json &records = answer["records"];
    Json &failures = answer["failures"];
    Json &modified = answer["modified"];
    Json &versions = answer["versions"];
    for (const std::string &name : listing.names) {
        // When each file was last written, in milliseconds since the epoch,
        // for telling versions of a day apart, and which file it is.
        if (const auto identity = fileio::identityOf(folder / name)) {
            modified[displayName(name)] = identity->modifiedNs / 1000000;
            versions[displayName(name)] = versionOf(*identity);
        }
        Json value;
        if (auto error = readRecord(folder / name, value)) {
            failures.push_back(Json{{"file", displayName(name)}, {"reason", std::move(*error)}});
            continue;
        }
        if (value.is_object())
            value["id"] = *recordIdOf(name);
        records.push_back(std::move(value));
    }
    return Outcome::success(std::move(answer));
}

Outcome RecordStore::dbGet(const std::string &schema, const std::string &id)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    if (auto refusal = checkName(id, "id"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path file = db.path / schema / (id + ".json");
    if (!existsAt(file))
        return Outcome::success(nullptr);
    Json value;
    if (auto error = readRecord(file, value))
        return Outcome::failure(*error);
    return Outcome::success(std::move(value));
}

Outcome RecordStore::dbGetPrevious(const std::string &schema, const std::string &currentId)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    if (auto refusal = checkName(currentId, "current_id"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path folder = db.path / schema;
    if (!existsAt(folder))
        return Outcome::success(nullptr);

    Listing listing = listJsonEntries(folder);
    if (listing.error)
        return Outcome::failure(*listing.error);

    // Only the chosen file is read, so a damaged record elsewhere does not matter.
    std::optional<std::string> best;
    std::string bestName;
    for (const std::string &name : listing.names) {
        const std::string id = name.substr(0, name.size() - 5);
        if (!jsonformat::isValidUtf8(id) || id == currentId)
            continue;
        if (!best || id > *best) {
            best = id;
            bestName = name;
        }
    }
    if (!best)
        return Outcome::success(nullptr);

    Json value;
    if (auto error = readRecord(folder / bestName, value))
        return Outcome::failure(*error);
    if (value.is_object())
        value["id"] = *best;
    return Outcome::success(std::move(value));
}

Outcome RecordStore::dbSet(const std::string &schema, const std::string &id, const Json &data)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    if (auto refusal = checkName(id, "id"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path folder = db.path / schema;
    if (auto error = fileio::createFolders(folder))
        return Outcome::failure("Failed to create directory: " + *error);

    std::string cause;
    const auto text = jsonformat::writeRecord(data, cause);
    if (!text)
        return Outcome::failure("Failed to serialize JSON: " + cause);

    if (auto error = fileio::replaceFile(folder / (id + ".json"), *text))
        return Outcome::failure("Failed to write file: " + *error);
    return Outcome::success(nullptr);
}

std::string RecordStore::versionOf(const fileio::FileIdentity &identity)
{
    return fileVersion(identity);
}

Outcome RecordStore::dbUpdate(const std::string &schema, const std::string &id, const RecordChangeFn &change)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    if (auto refusal = checkName(id, "id"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path folder = db.path / schema;
    FileUpdateRules rules;
    rules.parse = [](const std::string &text, std::string &error) -> std::optional<Json> {
        std::string cause;
        auto value = jsonformat::parse(text, cause);
        if (!value)
            error = "Failed to parse JSON: " + cause;
        return value;
    };
    rules.serialize = [](Json &value, std::string &error) -> std::optional<std::string> {
        std::string cause;
        auto text = jsonformat::writeRecord(value, cause);
        if (!text)
            error = "Failed to serialize JSON: " + cause;
        return text;
    };
    rules.prepareFolder = [&folder]() -> std::optional<std::string> {
        if (auto error = fileio::createFolders(folder))
            return "Failed to create directory: " + *error;
        return std::nullopt;
    };
    rules.readFailed = "Failed to read file: ";
    rules.writeFailed = "Failed to write file: ";
    rules.keptChanging = "The record kept changing while it was being saved";
    return updateFile(folder / (id + ".json"), change, rules);
}

Outcome RecordStore::dbDelete(const std::string &schema, const std::string &id)
{
    if (auto refusal = checkName(schema, "schema"))
        return Outcome::failure(*refusal);
    if (auto refusal = checkName(id, "id"))
        return Outcome::failure(*refusal);
    const Folder db = databaseFolder();
    if (db.error)
        return Outcome::failure(*db.error);

    const fs::path file = db.path / schema / (id + ".json");
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return Outcome::success(nullptr);
    if (S_ISDIR(st.st_mode))
        return Outcome::failure("Failed to delete file: " + fileio::osError(EISDIR));
    if (::unlink(file.c_str()) != 0)
        return Outcome::failure("Failed to delete file: " + fileio::osError(errno));
    return Outcome::success(nullptr);
}

} // namespace morvanta
