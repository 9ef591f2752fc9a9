#include "CommandRouter.h"

#include "storage/BaseStore.h"
#include "storage/Config.h"
#include "storage/FileIo.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "storage/SnapshotStore.h"

#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <utility>

namespace morvanta {

namespace {

enum class Type { String, Any, Config };

struct Param {
    const char *key;
    Type type;
};

// The arguments of one request after checking: present and of the right type.
class Args {
public:
    explicit Args(const Json &raw) : m_raw(raw) {}
    const std::string &str(const char *key) const { return m_raw.at(key).get_ref<const std::string &>(); }
    const Json &value(const char *key) const { return m_raw.at(key); }
    const Config &config() const { return *m_config; }

private:
    friend std::optional<std::string> checkArgs(const std::string &, const std::vector<Param> &, const Json &,
                                                Args &);
    const Json &m_raw;
    std::optional<Config> m_config;
};

std::string argError(const std::string &command, const std::string &key, const std::string &what)
{
    return "Invalid arguments for command " + command + ": key `" + key + "` " + what;
}

std::optional<std::string> checkArgs(const std::string &command, const std::vector<Param> & params,
                                     const Json &raw, Args &args)
{
    if (!raw.is_object())
        return "Invalid arguments for command " + command + ": arguments must be a JSON object";
    for (const Param &p : params) {
        const auto it = raw.find(p.key);
        if (it == raw.end())
            return argError(command, p.key, "is missing");
        // A value deeper than any record or settings file may be is refused
        // before anything walks it (the writers and the checks recurse).
        if (p.type != Type::String && jsonformat::nestsDeeper(*it))
            return argError(command, p.key, "holds " + jsonformat::nestedTooDeep());
        switch (p.type) {
        case Type::String:
            if (!it->is_string())
                return argError(command, p.key, "must be a string");
            break;
        case Type::Any:
            break;
        case Type::Config: {
            std::string cause;
            args.m_config = Config::fromJson(*it, cause);
            if (!args.m_config)
                return argError(command, p.key, "is not a settings record: " + cause);
            break;
        }
        }
    }
    return std::nullopt;
}

struct Command {
    const char *name;
    std::vector<Param> params;
    Outcome (*run)(const Args &);
};

const Command kCommands[] = {
    {"greet", {{"name", Type::String}},
     [](const Args &a) {
         return Outcome::success("Hello, " + a.str("name") + "! You've been greeted from C++!");
     }},
    {"settings", {}, [](const Args &) { return SettingsStore::settings(); }},
    {"save_settings", {{"config", Type::Config}},
     [](const Args &a) {
         SnapshotStore::beforeWrite({}, {});
         return SettingsStore::saveSettings(a.config());
     }},
    {"ensure_database_dir", {{"path", Type::String}},
     [](const Args &a) { return RecordStore::ensureDatabaseDir(a.str("path")); }},
    {"db_list", {{"schema", Type::String}}, [](const Args &a) { return RecordStore::dbList(a.str("schema")); }},
    {"db_scan", {{"schema", Type::String}}, [](const Args &a) { return RecordStore::dbScan(a.str("schema")); }},
    {"db_get", {{"schema", Type::String}, {"id", Type::String}},
     [](const Args &a) { return RecordStore::dbGet(a.str("schema"), a.str("id")); }},
    {"db_get_previous", {{"schema", Type::String}, {"currentId", Type::String}},
     [](const Args &a) { return RecordStore::dbGetPrevious(a.str("schema"), a.str("currentId")); }},
    {"db_set", {{"schema", Type::String}, {"id", Type::String}, {"data", Type::Any}},
     [](const Args &a) {
         SnapshotStore::beforeWrite(a.str("schema"), a.str("id"));
         return RecordStore::dbSet(a.str("schema"), a.str("id"), a.value("data"));
     }},
    {"db_delete", {{"schema", Type::String}, {"id", Type::String}},
     [](const Args &a) {
         SnapshotStore::beforeWrite(a.str("schema"), a.str("id"));
         return RecordStore::dbDelete(a.str("schema"), a.str("id"));
     }},
    // A copy of the record as it is now goes to the Trash, before a step
    // that replaces it whole.
    {"db_trash_copy", {{"schema", Type::String}, {"id", Type::String}},
     [](const Args &a) { return RecordStore::dbTrashCopy(a.str("schema"), a.str("id")); }},
    // Snapshots of records in the state folder (SnapshotStore): `records`
    // is a list of {schema, id}, `settings` whether the settings file goes
    // in too.
    {"snapshot_take", {{"reason", Type::String}, {"records", Type::Any}, {"settings", Type::Any}},
     [](const Args &a) {
         const Json &list = a.value("records");
         if (!list.is_array() || !a.value("settings").is_boolean())
             return Outcome::failure("Invalid arguments for command snapshot_take: `records` must be a list of "
                                     "{schema, id} and `settings` true or false");
         std::vector<SnapshotRecord> records;
         for (const Json &record : list) {
             const auto schema = record.is_object() ? record.find("schema") : record.end();
             const auto id = record.is_object() ? record.find("id") : record.end();
             if (!record.is_object() || schema == record.end() || id == record.end() || !schema->is_string() ||
                 !id->is_string())
                 return Outcome::failure("Invalid arguments for command snapshot_take: every record must be "
                                         "{schema, id} with two strings");
             records.push_back({schema->get<std::string>(), id->get<std::string>()});
         }
         return SnapshotStore::take(a.str("reason"), records, a.value("settings").get<bool>());
     }},
    {"snapshot_list", {}, [](const Args &) { return SnapshotStore::list(); }},
    {"snapshot_preview", {{"name", Type::String}},
     [](const Args &a) { return SnapshotStore::preview(a.str("name")); }},
    {"snapshot_read", {{"name", Type::String}}, [](const Args &a) { return SnapshotStore::read(a.str("name")); }},
    // The version of a record this computer kept in its state folder.
    {"base_get", {{"schema", Type::String}, {"id", Type::String}},
     [](const Args &a) { return BaseStore::get(a.str("schema"), a.str("id")); }},
    // An exported file (CSV, iCalendar) at a path the person chose: written
    // as records are, through a temporary file renamed over the old one.
    {"export_file", {{"path", Type::String}, {"text", Type::String}},
     [](const Args &a) {
         if (auto error = fileio::replaceFile(a.str("path"), a.str("text")))
             return Outcome::failure("Could not write " + a.str("path") + ": " + *error);
         return Outcome::success();
     }},
};

} // namespace

Outcome CommandRouter::handle(const std::string &command, const Json &args) const
{
    for (const Command &c : kCommands) {
        if (command != c.name)
            continue;
        Args checked(args);
        if (auto error = checkArgs(command, c.params, args, checked))
            return Outcome::failure(*error);
        return c.run(checked);
    }
    return Outcome::failure("Unknown command: " + command);
}

Outcome CommandRouter::update(const std::string &schema, const std::string &id, const RecordChangeFn &change) const
{
    SnapshotStore::beforeWrite(schema, id);
    return RecordStore::dbUpdate(schema, id, change);
}

Outcome CommandRouter::updateSettings(const RecordChangeFn &change) const
{
    SnapshotStore::beforeWrite({}, {});
    return SettingsStore::updateSettings(change);
}

Outcome CommandRouter::updateBase(const std::string &schema, const std::string &id,
                                  const RecordChangeFn &change) const
{
    return BaseStore::update(schema, id, change);
}

Outcome CommandRouter::scan(const std::string &schema) const
{
    auto scan = std::make_shared<RecordScan>();
    if (auto error = RecordStore::scanRecords(schema, *scan))
        return error->outcome();
    Outcome outcome = Outcome::success();
    outcome.scan = std::move(scan);
    return outcome;
}

std::optional<std::filesystem::path> CommandRouter::settingsFilePath() const
{
    return SettingsStore::settingsFilePath();
}

} // namespace morvanta
