#include "SnapshotStore.h"

#include "CheckName.h"
#include "Config.h"
#include "FileIo.h"
#include "JsonFormat.h"
#include "SettingsStore.h"
#include "StorageLog.h"
#include "XdgPaths.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace morvanta {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

constexpr int kFormat = 1;
constexpr const char *kManifest = "manifest.json";
constexpr const char *kSettingsFile = "settings.json";
// Folders of takes and removals that did not finish: a take under way in
// another run of the program is far younger than this.
constexpr auto kLeftoverAge = std::chrono::minutes(10);

std::mutex g_boundsMutex;
SnapshotStore::Bounds g_bounds;

// The day of use last seen by beforeWrite: one whose snapshot is taken (or
// was found taken), and one for which the snapshots were looked through.
std::mutex g_dayMutex;
std::string g_dayTaken;
std::string g_dayLooked;

std::optional<std::string> readBytes(const fs::path &path, std::string &error)
{
    return fileio::readFileBytes(path, error);
}

// Whether `path` is a plain file (links followed): what a record can be.
bool isPlainFile(const fs::path &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes a new file and flushes it.
std::optional<std::string> writeNew(const fs::path &path, const std::string &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fileio::osError(errno);
    const char *data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fileio::osError(error);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fileio::osError(error);
    }
    if (::close(fd) != 0)
        return fileio::osError(errno);
    return std::nullopt;
}

void syncFolder(const fs::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::tm localTime(Clock::time_point when)
{
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    return local;
}

std::string localDay(Clock::time_point when)
{
    const std::tm local = localTime(when);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// "2025-03-14T10:11:12.345Z", and the folder name "20250314T101112.345Z".
std::string utcText(Clock::time_point when, bool forName)
{
    const std::time_t seconds = Clock::to_time_t(when);
    std::tm utc {};
    ::gmtime_r(&seconds, &utc);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char text[40];
    std::strftime(text, sizeof text, forName ? "%Y%m%dT%H%M%S" : "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return full;
}

struct Database {
    fs::path path;
    std::optional<std::string> error;
};

Database databaseFolder()
{
    auto loaded = SettingsStore::loadSettings();
    if (auto *error = std::get_if<std::string>(&loaded))
        return {{}, std::move(*error)};
    if (std::holds_alternative<SettingsStore::NoSettings>(loaded))
        return {{}, std::string("Settings not configured")};
    const std::string &url = std::get<Config>(loaded).databaseUrl;
    if (auto refusal = checkDatabaseFolder(url))
        return {{}, std::move(refusal)};
    return {fs::path(url), std::nullopt};
}

std::optional<std::string> checkRecord(const SnapshotRecord &record)
{
    if (record.schema.empty())
        return std::string("Invalid schema: it must not be empty");
    if (auto refusal = checkName(record.schema, "schema", longestSchema))
        return refusal;
    return checkName(record.id, "id", longestId);
}

// A snapshot as its manifest tells it.
struct Listed {
    std::string name;
    Json manifest;
    std::uintmax_t bytes = 0;
    Clock::time_point taken;
};

// A name of a snapshot folder: not a leftover (".…"), nothing that leaves
// the folder.
bool isSnapshotName(const std::string &name)
{
    return !name.empty() && name.front() != '.' && !checkName(name, "name");
}

std::optional<Json> readManifest(const fs::path &folder)
{
    std::string error;
    const auto text = readBytes(folder / kManifest, error);
    if (!text)
        return std::nullopt;
    auto manifest = jsonformat::parse(*text, error);
    if (!manifest || !manifest->is_object() || manifest->value("format", 0) != kFormat ||
        !manifest->value("records", Json()).is_array())
        return std::nullopt;
    return manifest;
}

std::vector<std::string> entries(const fs::path &folder)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// Every snapshot, latest first.
std::vector<Listed> listAll()
{
    std::vector<Listed> out;
    const fs::path root = SnapshotStore::folder();
    for (const std::string &name : entries(root)) {
        if (!isSnapshotName(name))
            continue;
        auto manifest = readManifest(root / name);
        if (!manifest)
            continue;
        Listed listed{name, std::move(*manifest), 0, {}};
        const Json &bytes = listed.manifest.value("bytes", Json());
        listed.bytes = bytes.is_number_unsigned() || bytes.is_number_integer() ? bytes.get<std::uintmax_t>() : 0;
        const Json &millis = listed.manifest.value("takenMs", Json());
        if (millis.is_number_integer())
            listed.taken = Clock::time_point(std::chrono::milliseconds(millis.get<long long>()));
        out.push_back(std::move(listed));
    }
    std::sort(out.begin(), out.end(), [](const Listed &a, const Listed &b) {
        return a.taken != b.taken ? a.taken > b.taken : a.name > b.name;
    });
    return out;
}

bool oldEnough(const fs::path &path, Clock::time_point now)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    const Clock::time_point changed{std::chrono::seconds(st.st_mtim.tv_sec)};
    return now - changed > kLeftoverAge;
}

// Takes a snapshot folder away: renamed aside first, so that a listing sees
// it whole or not at all, then removed.
void removeSnapshot(const fs::path &root, const std::string &name)
{
    const fs::path aside = root / (".removing-" + name);
    std::error_code ec;
    if (::rename((root / name).c_str(), aside.c_str()) != 0) {
        qCWarning(lcStorage).noquote() << "Could not remove the snapshot" << QString::fromStdString(name) << ":"
                                       << QString::fromStdString(fileio::osError(errno));
        return;
    }
    fs::remove_all(aside, ec);
}

void prune(const std::string &latestName, Clock::time_point now)
{
    const fs::path root = SnapshotStore::folder();
    // What takes and removals that died left behind.
    for (const std::string &name : entries(root)) {
        if (name.starts_with('.') && oldEnough(root / name, now)) {
            std::error_code ec;
            fs::remove_all(root / name, ec);
        }
    }
    const SnapshotStore::Bounds bounds = SnapshotStore::bounds();
    std::vector<Listed> all = listAll();
    std::vector<bool> keep(all.size(), false);
    std::map<std::pair<int, int>, bool> months;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::tm local = localTime(all[i].taken);
        const auto month = std::make_pair(local.tm_year, local.tm_mon);
        // Latest first: the first one met in a month is its latest.
        const bool firstOfMonth = months.emplace(month, true).second;
        keep[i] = i < bounds.latest || firstOfMonth || all[i].name == latestName;
    }
    std::uintmax_t total = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (keep[i])
            total += all[i].bytes;
        else
            removeSnapshot(root, all[i].name);
    }
    // Oldest first, never the one just taken.
    for (std::size_t i = all.size(); i-- > 0 && total > bounds.totalBytes;) {
        if (!keep[i] || all[i].name == latestName)
            continue;
        total -= all[i].bytes;
        removeSnapshot(root, all[i].name);
    }
}

} // namespace

SnapshotStore::Bounds SnapshotStore::bounds()
{
    std::lock_guard lock(g_boundsMutex);
    return g_bounds;
}

void SnapshotStore::setBounds(Bounds bounds)
{
    std::lock_guard lock(g_boundsMutex);
    g_bounds = bounds;
}

fs::path SnapshotStore::folder()
{
    return xdg::stateFolder() / "snapshots";
}

Outcome SnapshotStore::take(const std::string &reason, const std::vector<SnapshotRecord> &records, bool settings)
{
    return take(reason, records, settings, Clock::now());
}

Outcome SnapshotStore::take(const std::string &reason, const std::vector<SnapshotRecord> &records, bool settings,
                            Clock::time_point when)
{
    for (const SnapshotRecord &record : records)
        if (auto refusal = checkRecord(record))
            return Outcome::failure(*refusal);
    Database db;
    if (!records.empty()) {
        db = databaseFolder();
        if (db.error)
            return Outcome::failure(*db.error);
    }

    // What there is to copy, read before anything is made.
    struct Copy {
        fs::path relative;
        std::string bytes;
    };
    std::vector<Copy> copies;
    Json listed = Json::array();
    std::uintmax_t total = 0;
    for (const SnapshotRecord &record : records) {
        const fs::path relative = fs::path(record.schema) / (record.id + ".json");
        if (std::any_of(copies.begin(), copies.end(), [&](const Copy &c) { return c.relative == relative; }))
            continue;
        const fs::path file = db.path / relative;
        // Nothing there, or something that is no record (a folder).
        if (!isPlainFile(file))
            continue;
        std::string error;
        auto bytes = readBytes(file, error);
        if (!bytes)
            return Outcome::failure("Failed to read file: " + error);
        total += bytes->size();
        listed.push_back(Json{{"schema", record.schema}, {"id", record.id}, {"bytes", bytes->size()}});
        copies.push_back({relative, std::move(*bytes)});
    }
    std::optional<std::string> settingsBytes;
    if (settings) {
        if (const auto path = SettingsStore::settingsFilePath(); path && fileio::hasEntry(*path)) {
            std::string error;
            settingsBytes = readBytes(*path, error);
            if (!settingsBytes)
                return Outcome::failure("Failed to read the settings file: " + error);
            total += settingsBytes->size();
        }
    }
    if (copies.empty() && !settingsBytes)
        return Outcome::success(Json{{"name", nullptr}});

    Json manifest{{"format", kFormat},
                  {"taken", utcText(when, false)},
                  {"takenMs", std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count()},
                  {"day", localDay(when)},
                  {"reason", reason},
                  {"database", db.path.string()},
                  {"bytes", total},
                  {"records", std::move(listed)}};
    if (settingsBytes)
        manifest["settings"] = Json{{"bytes", settingsBytes->size()}};

    const fs::path root = folder();
    if (auto error = fileio::createFolders(root))
        return Outcome::failure("Failed to create the snapshot folder: " + *error);
    const std::string base = utcText(when, true);
    const fs::path partial = root / (".taking-" + base + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(partial, ec);
    const auto fail = [&](const std::string &what) {
        fs::remove_all(partial, ec);
        return Outcome::failure("Failed to write the snapshot: " + what);
    };
    if (::mkdir(partial.c_str(), 0700) != 0)
        return fail(fileio::osError(errno));
    for (const Copy &copy : copies) {
        const fs::path target = partial / copy.relative;
        ::mkdir(target.parent_path().c_str(), 0700);
        if (auto error = writeNew(target, copy.bytes))
            return fail(*error);
        syncFolder(target.parent_path());
    }
    if (settingsBytes)
        if (auto error = writeNew(partial / kSettingsFile, *settingsBytes))
            return fail(*error);
    if (auto error = writeNew(partial / kManifest, manifest.dump(2)))
        return fail(*error);
    syncFolder(partial);

    // Two snapshots in one millisecond get "-2", "-3", ...
    std::string name = base;
    for (int n = 2;; ++n) {
        if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, (root / name).c_str(), RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST && errno != ENOTEMPTY)
            return fail(fileio::osError(errno));
        if (n > 1000)
            return fail("too many snapshots at " + base);
        name = base + "-" + std::to_string(n);
    }
    syncFolder(root);
    prune(name, Clock::now());
    return Outcome::success(Json{{"name", name}});
}

void SnapshotStore::beforeWrite(const std::string &schema, const std::string &id)
{
    const std::string today = localDay(Clock::now());
    std::lock_guard lock(g_dayMutex);
    if (g_dayTaken == today)
        return;
    if (g_dayLooked != today) {
        g_dayLooked = today;
        for (const Listed &listed : listAll()) {
            if (listed.manifest.value("reason", "") == "day" && listed.manifest.value("day", "") == today) {
                g_dayTaken = today;
                return;
            }
        }
    }
    std::vector<SnapshotRecord> records;
    if (!schema.empty())
        records.push_back({schema, id});
    const Outcome taken = take("day", records, schema.empty());
    if (!taken.ok) {
        // A folder that is away, no settings yet: the write itself says so.
        qCInfo(lcStorage).noquote() << "No snapshot before the first write of the day:"
                                    << QString::fromStdString(taken.error);
        return;
    }
    // Nothing on disk yet to copy: the next write may find something.
    if (taken.value.value("name", Json()).is_string())
        g_dayTaken = today;
}

void SnapshotStore::forgetDayOfUse()
{
    std::lock_guard lock(g_dayMutex);
    g_dayTaken.clear();
    g_dayLooked.clear();
}

Outcome SnapshotStore::list()
{
    Json out = Json::array();
    for (const Listed &listed : listAll()) {
        const Json &manifest = listed.manifest;
        Json records = Json::array();
        for (const Json &record : manifest["records"])
            if (record.is_object())
                records.push_back(Json{{"schema", record.value("schema", "")}, {"id", record.value("id", "")}});
        out.push_back(Json{{"name", listed.name},
                           {"taken", manifest.value("taken", "")},
                           {"day", manifest.value("day", "")},
                           {"reason", manifest.value("reason", "")},
                           {"database", manifest.value("database", "")},
                           {"bytes", listed.bytes},
                           {"records", std::move(records)},
                           {"settings", manifest.contains("settings")}});
    }
    return Outcome::success(std::move(out));
}

namespace {

struct Opened {
    fs::path folder;
    Json manifest;
    std::optional<std::string> error;
};

Opened open(const std::string &name)
{
    if (!isSnapshotName(name))
        return {{}, {}, "Invalid snapshot name: " + name};
    const fs::path path = SnapshotStore::folder() / name;
    auto manifest = readManifest(path);
    if (!manifest)
        return {{}, {}, "No such snapshot: " + name};
    return {path, std::move(*manifest), std::nullopt};
}

// A record held by a snapshot, parsed; `error` set when it cannot be read.
std::optional<Json> heldRecord(const fs::path &file, std::string &error)
{
    const auto text = readBytes(file, error);
    if (!text)
        return std::nullopt;
    std::string cause;
    auto value = jsonformat::parse(*text, cause);
    if (!value)
        error = "Failed to parse JSON: " + cause;
    return value;
}

// How the file at `current` compares with the snapshot's `held` bytes.
std::string statusOf(const fs::path &current, const fs::path &held)
{
    if (!fileio::hasEntry(current))
        return "missing";
    std::string error;
    const auto now = readBytes(current, error);
    const auto then = readBytes(held, error);
    if (!now || !then)
        return "changed";
    if (*now == *then)
        return "same";
    // The same record written another way (by hand, by an older version).
    std::string cause;
    const auto a = jsonformat::parse(*now, cause);
    const auto b = jsonformat::parse(*then, cause);
    return a && b && *a == *b ? "same" : "changed";
}

} // namespace

Outcome SnapshotStore::preview(const std::string &name)
{
    const Opened snapshot = open(name);
    if (snapshot.error)
        return Outcome::failure(*snapshot.error);
    Json records = Json::array();
    const Json &held = snapshot.manifest["records"];
    if (!held.empty()) {
        const Database db = databaseFolder();
        if (db.error)
            return Outcome::failure(*db.error);
        for (const Json &record : held) {
            const SnapshotRecord ref{record.value("schema", ""), record.value("id", "")};
            if (checkRecord(ref))
                continue;
            const fs::path relative = fs::path(ref.schema) / (ref.id + ".json");
            records.push_back(Json{{"schema", ref.schema},
                                   {"id", ref.id},
                                   {"status", statusOf(db.path / relative, snapshot.folder / relative)}});
        }
    }
    Json settings = nullptr;
    if (snapshot.manifest.contains("settings")) {
        const auto path = SettingsStore::settingsFilePath();
        settings = path ? statusOf(*path, snapshot.folder / kSettingsFile) : "missing";
    }
    return Outcome::success(Json{{"records", std::move(records)}, {"settings", std::move(settings)}});
}

Outcome SnapshotStore::read(const std::string &name)
{
    const Opened snapshot = open(name);
    if (snapshot.error)
        return Outcome::failure(*snapshot.error);
    Json records = Json::array();
    for (const Json &record : snapshot.manifest["records"]) {
        const SnapshotRecord ref{record.value("schema", ""), record.value("id", "")};
        if (checkRecord(ref))
            continue;
        std::string error;
        auto data = heldRecord(snapshot.folder / ref.schema / (ref.id + ".json"), error);
        if (!data)
            return Outcome::failure("The snapshot's copy of " + ref.schema + "/" + ref.id + " cannot be read: " + error);
        records.push_back(Json{{"schema", ref.schema}, {"id", ref.id}, {"data", std::move(*data)}});
    }
    Json settings = nullptr;
    if (snapshot.manifest.contains("settings")) {
        std::string error;
        auto data = heldRecord(snapshot.folder / kSettingsFile, error);
        if (!data)
            return Outcome::failure("The snapshot's copy of the settings cannot be read: " + error);
        settings = std::move(*data);
    }
    return Outcome::success(Json{{"records", std::move(records)}, {"settings", std::move(settings)}});
}

} // namespace morvanta
