// Fuzz target: the command table, driven as the UI and morvanta-invoke drive it.
//
// Input: up to four requests, two lines each: the command name (free text;
// commands.dict gives libFuzzer the real names and argument keys) and the
// arguments as one JSON text (a missing or blank line means {}). Arguments
// that do not parse end the input. They may nest two levels deeper than a
// record, one more than a request line of morvanta-invoke leaves them, so
// that values just past the bound reach the command table's own refusal.
//
// Everything happens under one temporary root made once per process:
//   root/config   XDG_CONFIG_HOME; its settings file names root/db
//   root/data     XDG_DATA_HOME, where the home Trash is
//   root/state    XDG_STATE_HOME, where snapshots go
//   root/state    XDG_STATE_HOME, where base_get reads
//   root/db       the database folder, reset to the same small fixture
//                 before every input so that each input runs on its own
// Two arguments are folder paths that the UI takes from the user, not from
// the store; left as they come they would let an input create folders or
// name a database anywhere. The harness confines them before the request
// is handled:
// - ensure_database_dir `path` becomes root/dirs/ followed by the path's
//   components without empty, "." and ".." components;
// - save_settings `config.database.url`, when it is a string, becomes
//   root/db, root/db-new (missing: writes into it are refused) or
//   root/db-file (a regular file), picked by the length of the given text.
// Schema and id are passed on untouched: checkName alone must keep them
// inside the database folder. Before each record command the harness works
// out the path the system would be handed (cut at the first NUL, as the C
// library reads it) and aborts, before anything is touched, when names that
// pass checkName would lead out of the database folder.
//
// Checked after each request: an answer is a value or a non-empty error;
// an unknown command is refused naming it; a successful db_set is read back
// by db_get as the same value, type for type; a successful save_settings is
// read back by `settings` as the same record; db_list answers an array whose
// object records carry a string `id`; db_get_previous never answers the
// current id. And the files under the root are compared before and after:
// reading commands and refused requests change nothing (a refused db_set or
// ensure_database_dir may leave new empty folders); save_settings changes
// the settings file only; db_set adds or changes exactly
// <database>/<schema>/<id>.json (creating its schema folder, never the
// database folder, and a refused one may leave that folder); db_delete removes
// exactly that file, which may reappear in root/data/Trash, as db_trash_copy
// may add a copy there; ensure_database_dir adds folders only; the writes
// and snapshot_take may add snapshots under root/state. Any difference
// aborts.

#include "FuzzSupport.h"
#include "host/CommandRouter.h"
#include "storage/CheckName.h"
#include "storage/Config.h"
#include "storage/JsonFormat.h"

#include <cstdint>
#include <map>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using morvanta::Json;
namespace jf = morvanta::jsonformat;
namespace fz = morvanta::fuzz;
namespace fs = std::filesystem;

namespace {

fs::path g_root;
fs::path g_config;
fs::path g_db;

const morvanta::CommandRouter g_router;

// The folders a settings record may name, after confinement.
std::vector<fs::path> databaseChoices()
{
    return {g_root / "db", g_root / "db-new", g_root / "db-file"};
}

void resetFixture()
{
    std::error_code ec;
    for (const char *name : {"db", "db-new", "db-file", "dirs", "config", "data", "state"})
        fs::remove_all(g_root / name, ec);

    fs::create_directories(g_config);
    fz::writeFile(g_config / "settings.json",
                  "{\n  \"database\": {\n    \"url\": \"" + g_db.string() +
                      "\"\n  },\n  \"theme\": \"dark\",\n  \"inOfficeTargetDays\": 60.0\n}");
    fz::writeFile(g_root / "db-file", "not a folder");

    const fs::path days = g_db / "days";
    fs::create_directories(days);
    fz::writeFile(days / "2025-03-10.json", "{\n  \"inOffice\": true,\n  \"notes\": \"a\"\n}");
    fz::writeFile(days / "2025-03-13.json", "{\n  \"id\": \"stale\",\n  \"tasks\": []\n}");
    fz::writeFile(days / "2025-03-14.json", "[\n  1,\n  2.5\n]");
    fz::writeFile(days / ".json", "\"empty id\"");
    fz::writeFile(days / "notes.txt", "not a record");
    fz::writeFile(days / "CAPS.JSON", "{}");
    fz::writeFile(days / "~syncthing~2025-03-14.json.AbC123.tmp", "{\n  \"half");
    fs::create_directories(days / "folder.json");
    const fs::path labels = g_db / "labels";
    fs::create_directories(labels);
    fz::writeFile(labels / "work.json", "{\n  \"emoji\": \"\xF0\x9F\x92\xBC\",\n  \"name\": \"Work\"\n}");
    const fs::path broken = g_db / "broken";
    fs::create_directories(broken);
    fz::writeFile(broken / "bad.json", "{\"a\": ");
    fz::writeFile(broken / "zzz.json", "{}");
    fz::writeFile(broken / "latin1.json", "\"\xE9\"");
    fs::create_directories(g_db / "trackers");
}

// root/dirs/ followed by the plain components of `path`.
std::string confinePath(const std::string &path)
{
    fs::path out = g_root / "dirs";
    for (const auto &part : fs::path(path.substr(0, path.find('\0')))) {
        const std::string text = part.string();
        if (text.empty() || text == "/" || text == "." || text == "..")
            continue;
        out /= part;
    }
    return out.string();
}

void confineArguments(const std::string &command, Json &args)
{
    if (!args.is_object())
        return;
    if (command == "ensure_database_dir") {
        const auto it = args.find("path");
        if (it != args.end() && it->is_string())
            *it = confinePath(it->get<std::string>());
    } else if (command == "save_settings") {
        const auto config = args.find("config");
        if (config == args.end() || !config->is_object())
            return;
        const auto database = config->find("database");
        if (database == config->end() || !database->is_object())
            return;
        const auto url = database->find("url");
        if (url != database->end() && url->is_string()) {
            const auto choices = databaseChoices();
            *url = choices[url->get_ref<const std::string &>().size() % choices.size()].string();
        }
    }
}

// Whether `path`, read as the C library reads it, stays inside `folder`.
bool inside(const fs::path &folder, const std::string &path)
{
    const fs::path seen = fs::path(path.substr(0, path.find('\0'))).lexically_normal();
    const fs::path rel = seen.lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// The database folder the settings file names now (the fixture's, or one
// that a confined save_settings chose).
fs::path currentDatabase()
{
    const auto outcome = g_router.handle("settings", Json::object());
    if (outcome.ok && outcome.value.is_object())
        return outcome.value.at("database").at("url").get<std::string>();
    return g_db;
}

void checkConfinement(const std::string &command, const Json &args)
{
    if (command.rfind("db_", 0) != 0 || !args.is_object())
        return;
    const auto text = [&](const char *key) -> std::optional<std::string> {
        const auto it = args.find(key);
        if (it == args.end() || !it->is_string())
            return std::nullopt;
        return it->get<std::string>();
    };
    const auto schema = text("schema");
    if (!schema || morvanta::checkName(*schema, "schema"))
        return;
    const fs::path db = currentDatabase();
    if (!inside(db, (db / *schema).string()))
        fz::fail("schema " + fz::showBytes(*schema) + " passes checkName but leaves the database folder");
    const auto id = text("id");
    if (!id || morvanta::checkName(*id, "id"))
        return;
    if (!inside(db, (db / *schema / (*id + ".json")).string()))
        fz::fail("id " + fz::showBytes(*id) + " passes checkName but leaves the database folder");
}

// Every entry under the root: relative path -> file bytes, or "/" for a
// folder (a file's bytes never hold just "/" here: fixture and records are
// JSON, and a one-byte record "/" does not parse).
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot()
{
    Snapshot out;
    for (const auto &entry : fs::recursive_directory_iterator(g_root)) {
        const std::string rel = entry.path().lexically_relative(g_root).string();
        if (entry.is_directory() && !entry.is_symlink()) {
            out[rel] = "/";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            out[rel] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return out;
}

const char *const kCommands[] = {"greet", "settings", "save_settings", "ensure_database_dir", "db_list",
                                 "db_get", "db_get_previous", "db_set", "db_delete", "db_trash_copy",
                                 "snapshot_take", "snapshot_list", "snapshot_preview", "snapshot_read"};

bool under(const std::string &path, const std::string &folder)
{
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

bool known(const std::string &command)
{
    for (const char *name : kCommands)
        if (command == name)
            return true;
    return false;
}

// Compares the files before and after one request against what the
// request may change. `database` is the database folder and `record`
// <database>/<schema>/<id>.json, both relative to the root, for db_set and
// db_delete.
void checkChanges(const std::string &command, bool ok, const std::string &database, const std::string &record,
                  const Snapshot &before, const Snapshot &after)
{
    auto complain = [&](const std::string &path, const char *what) {
        fz::fail(command + (ok ? " (succeeded)" : " (refused)") + " " + what + " " + fz::showBytes(path));
    };
    for (const auto &[path, bytes] : before) {
        const auto it = after.find(path);
        if (it == after.end()) {
            if (!(ok && command == "db_delete" && path == record))
                complain(path, "removed");
        } else if (it->second != bytes) {
            const bool allowed = ok && ((command == "db_set" && path == record) ||
                                        (command == "save_settings" && path == "config/morvanta/settings.json"));
            if (!allowed)
                complain(path, "changed");
        }
    }
    for (const auto &[path, bytes] : after) {
        if (before.count(path))
            continue;
        const bool folder = bytes == "/";
        // The Trash takes what db_delete removes and what db_trash_copy
        // copies; snapshots are taken before writes and when asked for.
        if ((command == "db_delete" || command == "db_trash_copy") && ok && under(path, "data"))
            continue;
        if ((command == "db_set" || command == "db_delete" || command == "save_settings" ||
             command == "snapshot_take") &&
            under(path, "state"))
            continue;
        bool allowed = false;
        if (command == "ensure_database_dir")
            allowed = folder && (path == "dirs" || path.rfind("dirs/", 0) == 0);
        else if (command == "db_set")
            allowed = (folder && fs::path(path).parent_path() == database) || (ok && path == record);
        if (!allowed)
            complain(path, "created");
    }
}

void checkAnswer(const std::string &command, const Json &args, const morvanta::Outcome &outcome)
{
    if (!known(command)) {
        if (outcome.ok || outcome.error != "Unknown command: " + command)
            fz::fail("unknown command " + fz::showBytes(command) + " answered " +
                     (outcome.ok ? fz::show(outcome.value) : outcome.error));
        return;
    }
    if (!outcome.ok) {
        if (outcome.error.empty())
            fz::fail("empty error text from " + fz::showBytes(command));
        return;
    }
    if (!outcome.value.is_null() && command != "greet" && command != "settings" && command != "db_list" &&
        command != "db_get" && command != "db_get_previous" && command != "db_delete" &&
        command != "db_trash_copy" && command.rfind("snapshot_", 0) != 0)
        fz::fail(command + " answered a value: " + fz::show(outcome.value));
    // Answers cross to the UI as JSON text.
    (void)outcome.value.dump(-1, ' ', false, Json::error_handler_t::strict);

    if (command == "db_set") {
        const auto back = g_router.handle("db_get", {{"schema", args.at("schema")}, {"id", args.at("id")}});
        if (!back.ok || !fz::sameJson(back.value, args.at("data")))
            fz::fail("db_set then db_get gave " + (back.ok ? fz::show(back.value) : back.error) + " for " +
                     fz::show(args.at("data")));
    } else if (command == "save_settings") {
        const auto back = g_router.handle("settings", Json::object());
        std::string cause;
        const auto sent = morvanta::Config::fromJson(args.at("config"), cause);
        const auto read = back.ok ? morvanta::Config::fromJson(back.value, cause) : std::nullopt;
        if (!read || !fz::sameConfig(*read, *sent))
            fz::fail("save_settings then settings gave " + (back.ok ? fz::show(back.value) : back.error));
    } else if (command == "db_list") {
        if (!outcome.value.is_array())
            fz::fail("db_list answered " + fz::show(outcome.value));
        for (const Json &record : outcome.value)
            if (record.is_object() && !record.value("id", Json()).is_string())
                fz::fail("a listed record without a string id: " + fz::show(record));
    } else if (command == "db_get_previous") {
        if (outcome.value.is_object() && outcome.value.value("id", Json()) == args.at("currentId"))
            fz::fail("db_get_previous answered the current id");
    } else if (command == "ensure_database_dir") {
        std::error_code ec;
        if (!fs::is_directory(args.at("path").get<std::string>(), ec))
            fz::fail("ensure_database_dir succeeded but made no folder");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_root = fz::makeTempRoot("commands");
    g_config = g_root / "config" / "morvanta";
    g_db = g_root / "db";
    ::setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (g_root / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (g_root / "state").c_str(), 1);
    resetFixture();
    const auto settings = g_router.handle("settings", Json::object());
    if (!settings.ok || settings.value.at("database").at("url") != g_db.string())
        fz::fail("the fixture's settings are not read from the temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    resetFixture();
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    auto nextLine = [&rest]() {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return std::string(line);
    };

    for (int i = 0; i < 4 && !rest.empty(); ++i) {
        const std::string command = nextLine();
        const std::string argText = nextLine();
        Json args = Json::object();
        if (argText.find_first_not_of(" \t\r") != std::string::npos) {
            std::string error;
            auto parsed = jf::parse(argText, error, jf::maxNesting + 2);
            if (!parsed)
                return 0;
            args = std::move(*parsed);
        }
        confineArguments(command, args);
        checkConfinement(command, args);

        std::string database;
        std::string record;
        if ((command == "db_set" || command == "db_delete") && args.is_object() &&
            args.value("schema", Json()).is_string() && args.value("id", Json()).is_string()) {
            const fs::path db = currentDatabase();
            database = db.lexically_normal().lexically_relative(g_root).string();
            record = (db / args.at("schema").get<std::string>() / (args.at("id").get<std::string>() + ".json"))
                         .lexically_normal()
                         .lexically_relative(g_root)
                         .string();
        }
        const Snapshot before = snapshot();
        const auto outcome = g_router.handle(command, args);
        checkChanges(command, outcome.ok, database, record, before, snapshot());
        checkAnswer(command, args, outcome);
    }
    return 0;
}
