#pragma once

#include "ReportPeriod.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace morvanta {

// What the program was asked to do on its command line, worked out before
// any window or display is needed: open the window, print the help (-h,
// --help) or the version (-v, --version), or write the days without a
// window (--export csv|ics [--from YYYY-MM-DD] [--to YYYY-MM-DD] FILE, "-"
// for standard output), or print the office figures of a period (--report
// [--month YYYY-MM | --quarter YYYY-Qn | --year YYYY] [--json]), or record
// today as spent in the office or remotely (--today office|remote), or show
// the window of the program that runs (--open, the same as no option).
// Qt's own -platform, -display and -style pass
// through to the window; anything else is a usage error: exit status 2, a
// short message and the usage on standard error.
struct CommandLine {
    enum class Action { Window, Help, Version, Export, Report, Today, UsageError };

    Action action = Action::Window;
    // Help: the help text. Version: the version line. UsageError: the
    // message, then the usage and where to find more. Each ends in a new line.
    QString text;

    // Window only: --background, the window stays hidden when the program
    // keeps running with the window closed (a start at login).
    bool background = false;

    // Export only.
    QString format; // "csv" or "ics"
    QDate from;     // invalid: open
    QDate to;       // invalid: open
    QString file;   // "-" for standard output

    // Report only: the period (none: the current month) and the form.
    std::optional<ReportPeriod> period;
    bool json = false;

    // Today only: "office" or "remote".
    bool inOffice = false;

    // `arguments` as main() got them, the program's name first.
    static CommandLine parse(const QStringList &arguments, const QString &version);

    // The exit status of a usage error.
    static constexpr int usageExitCode = 2;
};

} // namespace morvanta
