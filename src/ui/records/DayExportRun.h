#pragma once

#include "DayExport.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace morvanta {

// An export asked for on the command line.
struct DayExportRequest {
    ExportFormat format = ExportFormat::Csv;
    QDate from; // invalid: open
    QDate to;   // invalid: open
    QString file; // "-" for standard output
};

// Carries out an export without a window: reads the settings for the
// database folder and lists the days through the command router, writes them in
// the chosen format to the file (crash-safely, as records are written) or to
// standard output. Answers nothing on success, else one line saying what
// went wrong: no database folder set, the settings or a record cannot be
// read, the file cannot be written.
std::optional<std::string> runDayExport(const DayExportRequest &request, const QDateTime &stamp);

class CommandRouter;

// What stops a run without a window from reading the records: the settings
// cannot be read, name no database folder, or name one that is not there.
// Nothing when the folder can be read; `settings` then holds the record.
std::optional<std::string> databaseFolderProblem(const CommandRouter &router, Json &settings);

} // namespace morvanta
