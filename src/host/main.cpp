// Morvanta: a day planner and office-attendance tracker.

#include "host/CommandLine.h"
#include "host/SingleInstance.h"
#include "ui/app/Background.h"
#include "ui/frame/Program.h"
#include "ui/records/AttendanceReport.h"
#include "ui/records/DayExportRun.h"
#include "ui/records/TodayPlaceRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QQuickWindow>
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

// Today in the office or remote: the Morvanta that runs does it, so that
// its window shows it at once; without one the record is changed here.
int runToday(int argc, char *argv[], const morvanta::CommandLine &command)
{
    using morvanta::SingleInstance;
    const QVariantMap platformData = SingleInstance::platformDataFromEnvironment();
    QCoreApplication app(argc, argv);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (SingleInstance::isRunning(bus)) {
        const QString action = command.inOffice ? QStringLiteral("record-office") : QStringLiteral("record-remote");
        if (const auto error = SingleInstance::activateActionOfRunning(bus, action, platformData)) {
            std::fprintf(stderr, "morvanta: %s\n", qPrintable(*error));
            return 1;
        }
        return 0;
    }
    if (const auto error = morvanta::recordDayPlace(QDate::currentDate(), command.inOffice)) {
        std::fprintf(stderr, "morvanta: %s\n", error->c_str());
        return 1;
    }
    return 0;
}

int runWindow(int argc, char *argv[], const morvanta::CommandLine &command)
{
    using morvanta::SingleInstance;
    // Read before the application takes them out of the environment.
    const QVariantMap platformData = SingleInstance::platformDataFromEnvironment();
    // Widgets, because the question and folder dialogs are QMessageBox and
    // QFileDialog (native where the platform theme provides them).
    QApplication app(argc, argv);
    SingleInstance instance(QDBusConnection::sessionBus());
    if (instance.claim() == SingleInstance::Claim::TakenByOther) {
        // One window per session: the running program shows its own.
        if (const auto error = SingleInstance::activateRunning(QDBusConnection::sessionBus(), platformData)) {
            std::fprintf(stderr, "morvanta: %s\n", qPrintable(*error));
            return 1;
        }
        return 0;
    }
    morvanta::Program program;
    program.setStartHidden(command.background);
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    // The reminder, and the program in the background when the settings
    // keep it running with the window closed.
    morvanta::Background background(program, QDBusConnection::sessionBus(), command.background);
    QObject::connect(&instance, &SingleInstance::activateRequested, &app, [&program](const QVariantMap &data) {
        if (QQuickWindow *window = program.window())
            morvanta::bringToFront(*window, data);
    });
    // `morvanta --today office|remote` while this program runs.
    QObject::connect(&instance, &SingleInstance::actionRequested, &app, [&background](const QString &name) {
        if (name == QLatin1String("record-office") || name == QLatin1String("record-remote"))
            background.quickRecord().record(name == QLatin1String("record-office"));
    });
    instance.release();
    const int status = app.exec();
    // The next start opens a window of its own rather than asking this
    // program, which is on its way out.
    instance.relinquish();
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
    // --help, --version, --export, --report and --today work without one.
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
    case CommandLine::Action::Today:
        return runToday(argc, argv, command);
    case CommandLine::Action::Window:
        break;
    }
    return runWindow(argc, argv, command);
}
