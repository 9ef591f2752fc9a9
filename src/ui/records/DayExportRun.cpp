#include "DayExportRun.h"

#include "host/CommandRouter.h"
#include "storage/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace morvanta {

std::optional<std::string> databaseFolderProblem(const CommandRouter &router, Json &settingsRecord)
{
    const auto settingsFile = router.settingsFilePath();
    const std::string where = settingsFile ? settingsFile->string() : std::string("the settings file");
    const Outcome settings = router.handle("settings", Json::object());
    if (!settings.ok)
        return "cannot read the settings: " + settings.error;
    settingsRecord = settings.value;
    // The record, when there is one, always names its database folder.
    const std::string database =
        settings.value.is_object() ? settings.value.at("database").at("url").get<std::string>() : std::string();
    if (database.empty())
        return "no database folder is set in " + where + ": start Morvanta once and choose one";
    std::error_code ec;
    if (!std::filesystem::is_directory(database, ec))
        return "the database folder " + database + " (named in " + where + ") is not there";
    return std::nullopt;
}

namespace {

std::optional<std::string> writeStandardOutput(const std::string &bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return "cannot write to standard output: " + fileio::osError(errno);
    return std::nullopt;
}

} // namespace

std::optional<std::string> runDayExport(const DayExportRequest &request, const QDateTime &stamp)
{
    const CommandRouter router;
    Json settings;
    if (auto problem = databaseFolderProblem(router, settings))
        return problem;
    const Outcome listed = router.handle("db_list", Json{{"schema", daysSchema}});
    if (!listed.ok)
        return "cannot read the days: " + listed.error;

    const std::string bytes = exportDays(request.format, daysInRange(listed.value, request.from, request.to), stamp);
    if (request.file == QLatin1String("-"))
        return writeStandardOutput(bytes);
    const std::string path = request.file.toStdString();
    if (auto error = fileio::replaceFile(path, bytes))
        return "cannot write " + path + ": " + *error;
    return std::nullopt;
}

} // namespace morvanta
