#include "BaseStore.h"

#include "CheckName.h"
#include "FileIo.h"
#include "JsonFormat.h"
#include "SettingsStore.h"
#include "StateFolder.h"

#include <variant>

namespace morvanta {

namespace fs = std::filesystem;

namespace {

// The database folder the settings name, or the failure to answer.
std::optional<Failure> databaseFolder(std::string &folder)
{
    auto loaded = SettingsStore::loadSettings();
    if (auto *error = std::get_if<std::string>(&loaded))
        return Failure{std::move(*error)};
    if (std::holds_alternative<SettingsStore::NoSettings>(loaded))
        return Failure{"Settings not configured", Outcome::ErrorKind::NotConfigured};
    folder = std::get<Config>(loaded).databaseUrl;
    return std::nullopt;
}

std::optional<Failure> checkNames(const std::string &schema, const std::string &id)
{
    if (auto refusal = checkName(schema, "schema", longestSchema))
        return Failure{*refusal};
    if (auto refusal = checkName(id, "id", longestId))
        return Failure{*refusal};
    if (schema.empty() || id.empty())
        return Failure{"A kept version needs a schema and an id"};
    return std::nullopt;
}

// The entry a kept file holds for `database`, or null.
Json entryOf(const Json &kept, const std::string &database)
{
    if (!kept.is_object())
        return nullptr;
    const auto folder = kept.find("database");
    const auto entry = kept.find("entry");
    if (folder == kept.end() || !folder->is_string() || *folder != database || entry == kept.end())
        return nullptr;
    return *entry;
}

} // namespace

std::optional<fs::path> BaseStore::fileOf(const std::string &schema, const std::string &id)
{
    const auto state = stateFolder();
    if (!state)
        return std::nullopt;
    return *state / "base" / schema / (id + ".json");
}

Outcome BaseStore::get(const std::string &schema, const std::string &id)
{
    if (auto failure = checkNames(schema, id))
        return failure->outcome();
    std::string database;
    if (auto failure = databaseFolder(database))
        return failure->outcome();
    const auto file = fileOf(schema, id);
    if (!file)
        return Outcome::failure("Could not determine the state folder");
    if (!fileio::hasEntry(*file))
        return Outcome::success(nullptr);
    std::string cause;
    const auto text = fileio::readUtf8File(*file, cause);
    if (!text)
        return Outcome::failure("Failed to read file: " + cause);
    const auto kept = jsonformat::parse(*text, cause);
    return Outcome::success(kept ? entryOf(*kept, database) : Json());
}

Outcome BaseStore::update(const std::string &schema, const std::string &id, const RecordChangeFn &change)
{
    if (auto failure = checkNames(schema, id))
        return failure->outcome();
    std::string database;
    if (auto failure = databaseFolder(database))
        return failure->outcome();
    const auto file = fileOf(schema, id);
    if (!file)
        return Outcome::failure("Could not determine the state folder");

    FileUpdateRules rules;
    // Unreadable JSON is no entry: it is written over.
    rules.parse = [](const std::string &text, std::string &) -> std::optional<Json> {
        std::string cause;
        auto value = jsonformat::parse(text, cause);
        return value ? std::move(*value) : Json();
    };
    rules.serialize = [](Json &value, std::string &error) -> std::optional<std::string> {
        std::string cause;
        auto text = jsonformat::writeRecord(value, cause);
        if (!text)
            error = "Failed to serialize JSON: " + cause;
        return text;
    };
    rules.prepareFolder = [folder = file->parent_path()]() -> std::optional<std::string> {
        if (auto error = fileio::createFolders(folder))
            return "Failed to create directory: " + *error;
        return std::nullopt;
    };
    rules.readFailed = "Failed to read file: ";
    rules.writeFailed = "Failed to write file: ";
    rules.keptChanging = "The kept version kept changing while it was being saved";

    const RecordChangeFn wrapped = [&change, &database](const Json &kept) {
        RecordChange next = change(entryOf(kept, database));
        if (next.result == RecordChange::Result::Write)
            next.data = Json{{"database", database}, {"entry", std::move(next.data)}};
        return next;
    };
    Outcome outcome = updateFile(*file, wrapped, rules);
    if (outcome.ok && outcome.value.is_object())
        outcome.value["record"] = entryOf(outcome.value["record"], database);
    return outcome;
}

} // namespace morvanta
