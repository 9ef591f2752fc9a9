#include "RecordStore.h"

#include "CheckName.h"
#include "FileIo.h"
#include "FileUpdate.h"
#include "JsonFormat.h"
#include "RecordDoc.h"
#include "SettingsStore.h"
#include "StorageLog.h"
#include "SweepUnlisted.h"
#include "Trash.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <exception>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace morvanta {

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    std::optional<std::string> error;
    Outcome::ErrorKind kind = Outcome::ErrorKind::Other;

    Failure failure() const { return {*error, kind}; }
};

// The database folder named by the settings record.
Folder databaseFolder()
{
    auto loaded = SettingsStore::loadSettings();
    if (auto *error = std::get_if<std::string>(&loaded))
        return {{}, std::move(*error)};
    if (std::holds_alternative<SettingsStore::NoSettings>(loaded))
        return {{}, std::string("Settings not configured"), Outcome::ErrorKind::NotConfigured};
    const std::string &url = std::get<Config>(loaded).databaseUrl;
    if (auto refusal = checkDatabaseFolder(url))
        return {{}, std::move(refusal)};
    return {fs::path(url), std::nullopt};
}

// The database folder for a call on `schema` and, when the call names one,
// a record (`name` is what its error texts call it): the names are checked
// first, then the settings are read. `db.error` is the text the call fails
// with, if it does.
struct RecordName {
    const std::string &value;
    const char *name;
};

Folder folderFor(const std::string &schema, std::optional<RecordName> record = std::nullopt)
{
    if (auto refusal = checkName(schema, "schema", longestSchema))
        return {{}, std::move(refusal)};
    if (record) {
        if (auto refusal = checkName(record->value, record->name, longestId))
            return {{}, std::move(refusal)};
    }
    return databaseFolder();
}

// The Trash records where a file was; the database folder is absolute
// (checkDatabaseFolder), this is for a path written by hand all the same.
fs::path absoluteOf(const fs::path &path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

bool existsAt(const fs::path &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Makes the schema folder `folder` of the database folder `database` when
// it is not there yet, but never the database folder itself: one on a drive
// that is not plugged in, or on a share that is not mounted, would be made
// anew on the disk beneath, and what is written there would be hidden under
// the mount point once the drive is back. Answers the failure text.
std::optional<std::string> prepareSchemaFolder(const fs::path &database, const fs::path &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::nullopt;
    if (::mkdir(folder.c_str(), 0777) == 0)
        return std::nullopt;
    const int error = errno;
    if (error == ENOENT)
        return "Database folder not found: " + database.string();
    if (error != EEXIST)
        return "Failed to create directory: " + fileio::osError(error);
    // Something is there already: a folder made meanwhile is fine.
    if (::stat(folder.c_str(), &st) != 0)
        return "Failed to create directory: " + fileio::osError(errno);
    if (!S_ISDIR(st.st_mode))
        return "Failed to create directory: " + fileio::osError(ENOTDIR);
    return std::nullopt;
}

// The id of a listed record file (recordIdOfFile); one that is not UTF-8
// reads as empty.
std::optional<std::string> recordIdOf(std::string_view name)
{
    const auto id = recordIdOfFile(name);
    if (!id)
        return std::nullopt;
    return jsonformat::isValidUtf8(*id) ? std::string(*id) : std::string();
}

struct Listing {
    std::vector<std::string> names; // raw file names with a "json" extension
    std::optional<std::string> error;
};

// Whether `name` is the temporary of a write of a record file.
bool isRecordTemporary(std::string_view name)
{
    const auto target = fileio::temporaryTarget(name);
    return target && target->ends_with(".json");
}

// Lists the entries of a schema folder in the order the file system gives.
// Temporaries that writes which died left behind are removed on the way
// (fileio::removeStaleTemporary).
Listing listJsonEntries(const fs::path &folder)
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
        else if (isRecordTemporary(name))
            leftovers.emplace_back(name);
    }
    // Temporaries of writes that were killed half-way are cleared away while
    // the folder is read anyway; they would otherwise pile up, and a sync
    // client that does not skip their names carries them to every computer.
    for (const std::string &name : leftovers)
        fileio::removeStaleTemporary(folder, name);
    return listing;
}

// How a record file that cannot be read, or whose text is not JSON, fails a
// call: these prefixes and the cause.
constexpr const char *kReadFailed = "Failed to read file: ";
constexpr const char *kParseFailed = "Failed to parse JSON: ";

std::optional<std::string> readRecord(const fs::path &file, Json &out)
{
    std::string cause;
    const auto text = fileio::readUtf8File(file, cause);
    if (!text)
        return kReadFailed + cause;
    auto value = jsonformat::parse(*text, cause);
    if (!value)
        return kParseFailed + cause;
    out = std::move(*value);
    return std::nullopt;
}

// ---- What listings keep between calls ----

// One record as a listing read it, with the identity of the file it was
// read from.
struct KeptRecord {
    fileio::FileIdentity identity;
    std::shared_ptr<const RecordDoc> record;
    bool listed = false; // by the listing in hand
};
using KeptFolder = std::unordered_map<std::string, KeptRecord>; // by file name

class KeptListings {
public:
    // Takes out what is kept for `folder` of the database folder `database`
    // (everything is forgotten when that is another folder than before), and
    // the room left for it.
    KeptFolder take(const std::string &database, const std::string &folder, std::size_t &room)
    {
        std::lock_guard lock(m_mutex);
        if (database != m_database) {
            m_folders.clear();
            m_bytes = 0;
            m_database = database;
        }
        KeptFolder taken;
        if (auto it = m_folders.find(folder); it != m_folders.end()) {
            m_bytes -= it->second.bytes;
            taken = std::move(it->second.records);
            m_folders.erase(it);
        }
        room = m_limit > m_bytes ? m_limit - m_bytes : 0;
        return taken;
    }

    // Puts back what a listing of `folder` keeps, `bytes` in all; other
    // folders make room for it when the bound is passed meanwhile.
    void put(const std::string &database, const std::string &folder, KeptFolder records, std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        if (database != m_database || bytes > m_limit)
            return;
        for (auto it = m_folders.begin(); m_bytes + bytes > m_limit && it != m_folders.end();) {
            m_bytes -= it->second.bytes;
            it = m_folders.erase(it);
        }
        auto &slot = m_folders[folder];
        m_bytes -= slot.bytes;
        slot = {std::move(records), bytes};
        m_bytes += bytes;
    }

    void forget()
    {
        KeptFolders dropped;
        {
            std::lock_guard lock(m_mutex);
            dropped.swap(m_folders);
            m_bytes = 0;
        }
    }

    std::size_t limit() const
    {
        std::lock_guard lock(m_mutex);
        return m_limit;
    }

    void setLimit(std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        m_limit = bytes;
        if (m_bytes > m_limit) {
            m_folders.clear();
            m_bytes = 0;
        }
    }

private:
    struct Folder {
        KeptFolder records;
        std::size_t bytes = 0;
    };
    using KeptFolders = std::map<std::string, Folder>;

    mutable std::mutex m_mutex;
    std::string m_database;
    KeptFolders m_folders;
    std::size_t m_bytes = 0;
    std::size_t m_limit = std::size_t(64) << 20;
};

KeptListings &keptListings()
{
    static KeptListings kept;
    return kept;
}

std::atomic<std::size_t> g_filesRead{0};
std::atomic<long long> g_settleMs{2000};

long long nowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One listed file: its record (shared with what is kept, when it is), or
// `error` when it failed; and its identity as found before reading it (none
// when it could not be looked at).
struct ListedFile {
    std::shared_ptr<const RecordDoc> record;
    std::string error;
    std::optional<fileio::FileIdentity> identity;

    bool ok() const { return record != nullptr; }
};

// What the first pass of a listing found for one file, before the kept
// records are touched: either that its kept record matches the file, or what
// reading and parsing the file gave.
struct LookedAt {
    ListedFile file;
    KeptRecord *kept = nullptr;          // a kept record whose identity matches the file
    fileio::FileIdentity readIdentity;   // of the file as read, when it was read
};

// Reads and parses one listed file into `seen`.
void readRecordFile(const fs::path &folder, const std::string &name, LookedAt &seen)
{
    g_filesRead.fetch_add(1, std::memory_order_relaxed);
    std::string cause;
    const auto text = fileio::readUtf8File(folder / name, cause, seen.readIdentity);
    if (!text)
        seen.file.error = kReadFailed + cause;
    else if (auto record = RecordDoc::parse(*text, cause))
        seen.file.record = std::move(record);
    else
        seen.file.error = kParseFailed + cause;
}

// The first pass over one file: looks at its identity when needed and reads
// and parses it unless its kept record matches. Reads `records` only, so
// that two threads can run it over different files at once.
LookedAt lookAt(int folderFd, const fs::path &folder, const std::string &name, KeptFolder &records,
                bool identities)
{
    LookedAt seen;
    const auto it = records.find(name);
    if (identities || it != records.end())
        seen.file.identity =
            folderFd >= 0 ? fileio::identityAt(folderFd, name.c_str()) : fileio::identityOf(folder / name);
    if (it != records.end() && seen.file.identity && it->second.identity == *seen.file.identity) {
        seen.kept = &it->second;
        return seen;
    }
    readRecordFile(folder, name, seen);
    return seen;
}

// Fills `batch[0, count)` with `lookAtOne(i)` and passes each index to
// `handle(i)` on this thread, in order, as soon as its file is looked at;
// `handle` answers false to stop. When `count` is at least `enough`, a
// second thread looks at files too: both take the next file not yet taken,
// and this thread looks at one itself only while the next one in order is
// not ready. What `handle` does (and the listing's caller with each record)
// so runs while the second thread goes on reading. What the second thread
// throws is thrown here once it has stopped; when no thread can be
// started, this thread does everything.
template <typename LookAtOne, typename Handle>
void lookAtInOrder(std::vector<LookedAt> &batch, std::size_t count, std::size_t enough, const LookAtOne &lookAtOne,
                   const Handle &handle)
{
    const auto alone = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            batch[i] = lookAtOne(i);
            if (!handle(i))
                return;
        }
    };
    if (count < enough) {
        alone();
        return;
    }
    const std::unique_ptr<std::atomic<bool>[]> ready(new std::atomic<bool>[count]());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> secondFailed{false};
    std::exception_ptr failure;
    std::thread second;
    try {
        second = std::thread([&] {
            std::size_t i = 0;
            try {
                while ((i = next.fetch_add(1, std::memory_order_relaxed)) < count) {
                    batch[i] = lookAtOne(i);
                    ready[i].store(true, std::memory_order_release);
                    ready[i].notify_one();
                }
            } catch (...) {
                failure = std::current_exception();
                secondFailed.store(true, std::memory_order_relaxed);
                // This thread may be waiting for file i.
                ready[i].store(true, std::memory_order_release);
                ready[i].notify_one();
            }
        });
    } catch (const std::system_error &) {
        alone();
        return;
    }
    const auto stopSecond = [&] {
        next.store(count, std::memory_order_relaxed);
        second.join();
    };
    try {
        for (std::size_t h = 0; h < count; ++h) {
            while (!ready[h].load(std::memory_order_acquire)) {
                const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
                if (i < count) {
                    batch[i] = lookAtOne(i);
                    ready[i].store(true, std::memory_order_release);
                } else {
                    // Every file is taken, and file h by the second thread.
                    ready[h].wait(false, std::memory_order_acquire);
                }
            }
            if (secondFailed.load(std::memory_order_relaxed) || !handle(h))
                break;
        }
    } catch (...) {
        stopSecond();
        throw;
    }
    stopSecond();
    if (failure)
        std::rethrow_exception(failure);
}

// The record files `names` of the schema folder `folder` as a listing reads
// them: each file whose identity matches a kept record gives that record,
// every other file is read and parsed. `each(name, file)` gets every file in
// order and answers false to stop. What was read of files that stayed
// unchanged for the settle time is kept for the next listing, within the
// bound (counted in the memory the kept records take).
//
// `identities` asks for every file's identity in ListedFile::identity; else
// only a file with a kept record is looked at before it is read (the read
// takes the identity of the open file for keeping), which saves a call per
// file on a first listing.
//
// The files are looked at, read and parsed in batches, each by this thread
// and a second one: the system calls and the parsing of thousands of small
// files then use two processors. What is kept, the bound and `each` are
// dealt with here, in the files' order, while the second thread reads on;
// records newly kept are put in the map once the batch is done, as the
// second thread looks things up in it meanwhile.
template <typename Each>
void listRecords(const fs::path &database, const fs::path &folder, const std::vector<std::string> &names,
                 bool identities, Each each)
{
    KeptListings &kept = keptListings();
    std::size_t room = 0;
    // Updated in place: a repeat listing of an unchanged folder allocates
    // nothing for what it keeps.
    KeptFolder records = kept.take(database.string(), folder.string(), room);
    std::size_t bytes = 0;
    const long long settledBefore = nowNs() - g_settleMs.load() * 1000000LL;

    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Large enough that starting the second thread is paid many times over,
    // small enough that a listing stopped by a failure has not read much
    // past it.
    constexpr std::size_t batchSize = 512;
    constexpr std::size_t worthASecondThread = 64;
    std::vector<LookedAt> batch;
    std::vector<std::pair<const std::string *, KeptRecord>> newlyKept;
    bool stopped = false;
    for (std::size_t first = 0; first < names.size() && !stopped; first += batchSize) {
        const std::size_t count = std::min(batchSize, names.size() - first);
        batch.clear();
        batch.resize(count);
        const auto lookAtOne = [&](std::size_t i) {
            return lookAt(folderFd, folder, names[first + i], records, identities);
        };
        const auto handle = [&](std::size_t i) {
            LookedAt &seen = batch[i];
            const std::string &name = names[first + i];
            if (seen.kept) {
                if (bytes + seen.kept->record->memoryBytes() <= room) {
                    seen.file.record = seen.kept->record;
                    bytes += seen.file.record->memoryBytes();
                    seen.kept->listed = true;
                } else {
                    // Past the bound: read again and not kept, as any file
                    // that does not fit.
                    readRecordFile(folder, name, seen);
                    seen.kept = nullptr;
                }
            }
            if (!seen.kept && seen.file.record && seen.readIdentity.changedNs < settledBefore &&
                bytes + seen.file.record->memoryBytes() <= room) {
                bytes += seen.file.record->memoryBytes();
                newlyKept.emplace_back(&name, KeptRecord{seen.readIdentity, seen.file.record, true});
            }
            if (!each(name, std::move(seen.file))) {
                stopped = true;
                return false;
            }
            return true;
        };
        newlyKept.clear();
        lookAtInOrder(batch, count, worthASecondThread, lookAtOne, handle);
        for (auto &[name, record] : newlyKept)
            records.insert_or_assign(*name, std::move(record));
    }
    if (folderFd >= 0)
        ::close(folderFd);
    // What this listing did not keep (files gone, changed and not kept,
    // past the bound, or not reached) is forgotten.
    sweepUnlisted(records);
    kept.put(database.string(), folder.string(), std::move(records), bytes);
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
    if (auto refusal = checkDatabaseFolder(path))
        return Outcome::failure(*refusal);
    if (auto error = fileio::createFolders(fs::path(path)))
        return Outcome::failure("Failed to create database directory: " + *error);
    return Outcome::success(nullptr);
}

Outcome RecordStore::dbList(const std::string &schema)
{
    std::vector<ListedRecord> listed;
    if (auto error = listRecords(schema, listed))
        return error->outcome();
    Json records = Json::array();
    auto &list = records.get_ref<Json::array_t &>();
    list.reserve(listed.size());
    for (const ListedRecord &record : listed)
        list.push_back(recordJson(record));
    return Outcome::success(std::move(records));
}

std::optional<Failure> RecordStore::listRecords(const std::string &schema, std::vector<ListedRecord> &out)
{
    out.clear();
    auto failed = eachRecord(schema, [&](ListedRecord &&record) { out.push_back(std::move(record)); });
    if (failed)
        out.clear();
    return failed;
}

std::optional<Failure> RecordStore::eachRecord(const std::string &schema,
                                                   const std::function<void(ListedRecord &&)> &each)
{
    const Folder db = folderFor(schema);
    if (db.error)
        return db.failure();

    const fs::path folder = db.path / schema;
    if (!existsAt(folder))
        return std::nullopt;

    Listing listing = listJsonEntries(folder);
    if (listing.error)
        return Failure{*listing.error};

    std::optional<Failure> failed;
    morvanta::listRecords(db.path, folder, listing.names, false, [&](const std::string &name, ListedFile &&file) {
        if (!file.ok()) {
            failed = Failure{std::move(file.error)};
            return false;
        }
        each(ListedRecord{*recordIdOf(name), std::move(file.record)});
        return true;
    });
    return failed;
}

Outcome RecordStore::dbScan(const std::string &schema)
{
    RecordScan scan;
    if (auto error = scanRecords(schema, scan))
        return error->outcome();
    return Outcome::success(scanJson(scan));
}

std::optional<Failure> RecordStore::scanRecords(const std::string &schema, RecordScan &out)
{
    out = RecordScan();
    const Folder db = folderFor(schema);
    if (db.error)
        return db.failure();

    const fs::path folder = db.path / schema;
    if (!existsAt(folder))
        return std::nullopt;

    // Reads, but for the temporaries of writes that died: a write under way
    // (of this program, of another copy of it, of another computer) keeps
    // its own.
    Listing listing = listJsonEntries(folder);
    if (listing.error)
        return Failure{*listing.error};

    out.records.reserve(listing.names.size());
    out.files.reserve(listing.names.size());
    morvanta::listRecords(db.path, folder, listing.names, true, [&](const std::string &name, ListedFile &&file) {
        if (file.identity)
            out.files.push_back({displayName(name), *file.identity});
        if (file.ok())
            out.records.push_back(ListedRecord{*recordIdOf(name), std::move(file.record)});
        else
            out.failures.push_back({displayName(name), std::move(file.error)});
        return true;
    });
    return std::nullopt;
}

Json RecordStore::recordJson(const ListedRecord &record)
{
    Json value = record.record->toJson();
    if (value.is_object())
        value["id"] = record.id;
    return value;
}

Json RecordStore::scanJson(const RecordScan &scan)
{
    Json answer{{"records", Json::array()},
                {"failures", Json::array()},
                {"modified", Json::object()},
                {"versions", Json::object()}};
    auto &records = answer["records"].get_ref<Json::array_t &>();
    records.reserve(scan.records.size());
    for (const ListedRecord &record : scan.records)
        records.push_back(recordJson(record));
    Json &failures = answer["failures"];
    for (const RecordScan::Failure &failure : scan.failures)
        failures.push_back(Json{{"file", failure.file}, {"reason", failure.reason}});
    // When each file was last written, in milliseconds since the epoch, for
    // telling versions of a day apart, and which file it is.
    Json &modified = answer["modified"];
    Json &versions = answer["versions"];
    for (const RecordScan::File &file : scan.files) {
        modified[file.file] = file.identity.modifiedNs / 1000000;
        versions[file.file] = versionOf(file.identity);
    }
    return answer;
}

Outcome RecordStore::dbGet(const std::string &schema, const std::string &id)
{
    const Folder db = folderFor(schema, RecordName{id, "id"});
    if (db.error)
        return db.failure().outcome();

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
    const Folder db = folderFor(schema, RecordName{currentId, "current_id"});
    if (db.error)
        return db.failure().outcome();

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
    const Folder db = folderFor(schema, RecordName{id, "id"});
    if (db.error)
        return db.failure().outcome();

    const fs::path folder = db.path / schema;
    if (auto error = prepareSchemaFolder(db.path, folder))
        return Outcome::failure(*error);

    std::string cause;
    const auto text = jsonformat::writeRecord(data, cause);
    if (!text)
        return Outcome::failure("Failed to serialize JSON: " + cause);

    if (auto error = fileio::replaceFile(folder / (id + ".json"), *text))
        return Outcome::failure("Failed to write file: " + *error);
    return Outcome::success(nullptr);
}

void RecordStore::forgetListings()
{
    keptListings().forget();
}

std::size_t RecordStore::filesReadByListings()
{
    return g_filesRead.load();
}

std::size_t RecordStore::listingMemoryLimit()
{
    return keptListings().limit();
}

void RecordStore::setListingMemoryLimit(std::size_t bytes)
{
    keptListings().setLimit(bytes);
}

std::chrono::milliseconds RecordStore::listingSettleTime()
{
    return std::chrono::milliseconds(g_settleMs.load());
}

void RecordStore::setListingSettleTime(std::chrono::milliseconds time)
{
    g_settleMs.store(time.count());
}

std::string RecordStore::versionOf(const fileio::FileIdentity &identity)
{
    return fileVersion(identity);
}

Outcome RecordStore::dbUpdate(const std::string &schema, const std::string &id, const RecordChangeFn &change)
{
    const Folder db = folderFor(schema, RecordName{id, "id"});
    if (db.error)
        return db.failure().outcome();

    const fs::path folder = db.path / schema;
    FileUpdateRules rules;
    rules.parse = [](const std::string &text, std::string &error) -> std::optional<Json> {
        std::string cause;
        auto value = jsonformat::parse(text, cause);
        if (!value)
            error = kParseFailed + cause;
        return value;
    };
    rules.serialize = [](Json &value, std::string &error) -> std::optional<std::string> {
        std::string cause;
        auto text = jsonformat::writeRecord(value, cause);
        if (!text)
            error = "Failed to serialize JSON: " + cause;
        return text;
    };
    rules.prepareFolder = [&db, &folder]() { return prepareSchemaFolder(db.path, folder); };
    rules.readFailed = kReadFailed;
    rules.writeFailed = "Failed to write file: ";
    rules.keptChanging = "The record kept changing while it was being saved";
    return updateFile(folder / (id + ".json"), change, rules);
}

Outcome RecordStore::dbDelete(const std::string &schema, const std::string &id)
{
    const Folder db = folderFor(schema, RecordName{id, "id"});
    if (db.error)
        return db.failure().outcome();

    const fs::path file = db.path / schema / (id + ".json");
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return Outcome::success(nullptr);
    if (S_ISDIR(st.st_mode))
        return Outcome::failure("Failed to delete file: " + fileio::osError(EISDIR));
    // A plain file goes to the Trash, where the file manager can put it
    // back; a link is only a name, and goes.
    std::string why = "it is a symbolic link";
    if (S_ISREG(st.st_mode)) {
        if (const auto trashed = trash::moveToTrash(absoluteOf(file), why))
            return Outcome::success(Json{{"trash", trashed->file.string()}});
    }
    if (::unlink(file.c_str()) != 0)
        return Outcome::failure("Failed to delete file: " + fileio::osError(errno));
    qCWarning(lcStorage).noquote() << "Deleted" << QString::fromStdString(file.string())
                                   << "for good, not moved to the Trash:" << QString::fromStdString(why);
    return Outcome::success(Json{{"trash", nullptr}});
}

Outcome RecordStore::dbTrashCopy(const std::string &schema, const std::string &id)
{
    const Folder db = folderFor(schema, RecordName{id, "id"});
    if (db.error)
        return db.failure().outcome();

    const fs::path file = db.path / schema / (id + ".json");
    if (!fileio::hasEntry(file))
        return Outcome::success(nullptr);
    std::string cause;
    const auto bytes = fileio::readFileBytes(file, cause);
    if (!bytes)
        return Outcome::failure(kReadFailed + cause);
    std::string why;
    if (const auto trashed = trash::copyToTrash(absoluteOf(file), *bytes, why))
        return Outcome::success(Json{{"trash", trashed->file.string()}});
    qCWarning(lcStorage).noquote() << "No copy of" << QString::fromStdString(file.string())
                                   << "in the Trash before it is replaced:" << QString::fromStdString(why);
    return Outcome::success(Json{{"trash", nullptr}});
}

} // namespace morvanta
