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

using morvanta::Json;

namespace {

void answerError(const std::string &text)
{
    std::cout << Json{{"error", text}}.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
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
