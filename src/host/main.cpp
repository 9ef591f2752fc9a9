// Morvanta: a day planner and office-attendance tracker.

#include "host/CommandLine.h"
#include "ui/app/Background.h"
#include "ui/frame/Program.h"
#include "ui/records/AttendanceReport.h"
#include "ui/records/DayExportRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

// The QML module is linked in statically.
Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The days written out without a window, and so without a display.
int runExport(int argc, char *argv[], const morvanta::CommandLine &command)
{
    QCoreApplication app(argc, argv);
    const morvanta::DayExportRequest request{*morvanta::exportFormatNamed(command.format), command.from,
                                             command.to, command.file};
    if (const auto error = morvanta::runDayExport(request, QDateTime::currentDateTimeUtc())) {
        std::fprintf(stderr, "morvanta: %s\n", error->c_str());
        return 1;
    }
    return 0;
}

// The office figures of a period, without a window.
int runReport(int argc, char *argv[], const morvanta::CommandLine &command)
{
    QCoreApplication app(argc, argv);
    const morvanta::AttendanceReportRun run =
        morvanta::runAttendanceReport(command.period, command.json, QDate::currentDate());
    if (run.exitCode != 0) {
        std::fprintf(stderr, "morvanta: %s\n", run.error.c_str());
        return run.exitCode;
    }
    if (std::fwrite(run.output.data(), 1, run.output.size(), stdout) != run.output.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}

int runWindow(int argc, char *argv[], const morvanta::CommandLine &command)
{
    // Widgets, because the question and folder dialogs are QMessageBox and
    // QFileDialog (native where the platform theme provides them).
    QApplication app(argc, argv);
    morvanta::Program program;
    program.setStartHidden(command.background);
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    // The reminder, and the program in the background when the settings
    // keep it running with the window closed.
    morvanta::Background background(program, QDBusConnection::sessionBus(), command.background);
    const int status = app.exec();
    // A store that cannot finish (a file system that hangs) would keep the
    // process alive for ever: it ends here, without waiting for it.
    if (!program.finish())
        std::_Exit(EXIT_FAILURE);
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is read before anything needs a display, so that
    // --help, --version and --export work without one.
    using morvanta::CommandLine;
    const CommandLine command = CommandLine::parse(argumentsOf(argc, argv), QStringLiteral(MORVANTA_VERSION));
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(qPrintable(command.text), stdout);
        return 0;
    case CommandLine::Action::UsageError:
        std::fputs(qPrintable(command.text), stderr);
        return CommandLine::usageExitCode;
    case CommandLine::Action::Export:
        return runExport(argc, argv, command);
    case CommandLine::Action::Report:
        return runReport(argc, argv, command);
    case CommandLine::Action::Window:
        break;
    }
    return runWindow(argc, argv, command);
}
