// Developer tool: drives the command table from standard input.
// Each input line is one request, {"command": NAME, "args": {...}}; each
// answer is one line, {"ok": VALUE} or {"error": TEXT}. It uses the same
// settings file and database folder as the program.
#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

using morvanta::Json;

namespace {

void answerError(const std::string &text)
{
    std::cout << Json{{"error", text}}.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

// A listing written straight from the documents the store read, record by
// record, as the same text the command's JSON answer would dump to; no tree
// of the whole listing is built.
void answerListing(std::vector<morvanta::ListedRecord> records)
{
    constexpr std::size_t chunk = std::size_t(1) << 20;
    std::string out = "{\"ok\":[";
    out.reserve(chunk + chunk / 4);
    bool first = true;
    for (morvanta::ListedRecord &record : records) {
        if (!first)
            out += ',';
        first = false;
        record.record->appendCompact(out, record.record->root().isObject() ? &record.id : nullptr);
        record.record.reset(); // written: its memory can go
        if (out.size() >= chunk) {
            std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
    }
    out += "]}\n";
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // QStandardPaths needs the application object for the config folder.
    QCoreApplication app(argc, argv);
    std::ios::sync_with_stdio(false);
    morvanta::CommandRouter router;
    // A run of the tool mostly answers one listing: keeping its records for a
    // next one would only double its memory.
    morvanta::RecordStore::setListingMemoryLimit(0);

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string cause;
        const auto request = morvanta::jsonformat::parse(line, cause);
        if (!request) {
            answerError("Invalid request: " + cause);
            continue;
        }
        if (!request->is_object() || !request->contains("command") || !(*request)["command"].is_string()) {
            answerError("Invalid request: expected an object with a string \"command\"");
            continue;
        }
        const Json args = request->contains("args") ? (*request)["args"] : Json::object();
        if ((*request)["command"] == "db_list" && args.is_object() && args.contains("schema") &&
            args["schema"].is_string()) {
            std::vector<morvanta::ListedRecord> records;
            if (auto error = morvanta::RecordStore::listRecords(args["schema"].get<std::string>(), records))
                answerError(*error);
            else
                answerListing(std::move(records));
            continue;
        }
        const auto outcome = router.handle((*request)["command"].get<std::string>(), args);
        if (outcome.ok) {
            // {"ok": VALUE} written around the value rather than built as a
            // new object, which would copy a whole listing first.
            std::string answer = "{\"ok\":";
            answer += outcome.value.dump(-1, ' ', false, Json::error_handler_t::replace);
            answer += "}\n";
            std::cout << answer << std::flush;
        } else {
            answerError(outcome.error);
        }
    }
    return 0;
}
