// Developer tool: drives the command table from standard input.
// Each input line is one request, {"command": NAME, "args": {...}}; each
// answer is one line, {"ok": VALUE} or {"error": TEXT}. It uses the same
// settings file and database folder as the program, and answers every
// request through the program's command router.
#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

using morvanta::Json;

namespace {

// A request holds its record two levels down, {"args": {"data": RECORD}}:
// a line may nest that much deeper than a record, so that it carries any
// record the store takes, and no deeper.
constexpr int kRequestNesting = morvanta::jsonformat::maxNesting + 2;

std::string compact(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void answerError(const std::string &text)
{
    std::cout << compact(Json{{"error", text}}) << '\n' << std::flush;
}

} // namespace

int main(int argc, char **argv)
{
    // QStandardPaths needs the application object for the config folder.
    QCoreApplication app(argc, argv);
    std::ios::sync_with_stdio(false);
    const morvanta::CommandRouter router;

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string cause;
        const auto request = morvanta::jsonformat::parse(line, cause, kRequestNesting);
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
        if (!outcome.ok) {
            answerError(outcome.error);
            continue;
        }
        // {"ok": VALUE} written around the value rather than built as a new
        // object, which would copy a whole listing first.
        std::cout << "{\"ok\":" << compact(outcome.value) << "}\n" << std::flush;
    }
    return 0;
}
