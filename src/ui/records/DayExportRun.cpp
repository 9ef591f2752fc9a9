#include "DayExportRun.h"

#include "storage/FileIo.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <variant>

namespace morvanta {

namespace {

std::optional<std::string> checkDatabaseFolder()
{
    const auto settingsFile = SettingsStore::settingsFilePath();
    const std::string where = settingsFile ? settingsFile->string() : std::string("the settings file");
    const auto loaded = SettingsStore::loadSettings();
    if (const auto *error = std::get_if<std::string>(&loaded))
        return "cannot read the settings: " + *error;
    const auto *config = std::get_if<Config>(&loaded);
    if (!config || config->databaseUrl.empty())
        return "no database folder is set in " + where + ": start Morvanta once and choose one";
    std::error_code ec;
    if (!std::filesystem::is_directory(config->databaseUrl, ec))
        return "the database folder " + config->databaseUrl + " (named in " + where + ") is not there";
    return std::nullopt;
}

std::optional<std::string> writeStandardOutput(const std::string &bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return "cannot write to standard output: " + fileio::osError(errno);
    return std::nullopt;
}

} // namespace

std::optional<std::string> runDayExport(const DayExportRequest &request, const QDateTime &stamp)
{
    if (auto problem = checkDatabaseFolder())
        return problem;
    const Outcome listed = RecordStore::dbList(daysSchema);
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
