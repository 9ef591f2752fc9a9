#include "host/CommandLine.h"
#include "support/TempStore.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using morvanta::CommandLine;
using morvanta::testing::TempStore;

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

struct Run {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs the real program with no display at all: no DISPLAY, no
// WAYLAND_DISPLAY, no QT_QPA_PLATFORM, so anything that opens a window
// fails. XDG_CONFIG_HOME is the test's (TempStore sets it).
Run runProgram(const QStringList &arguments, const QString &workingDir = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        program.setWorkingDirectory(workingDir);
    program.start(QStringLiteral(MORVANTA_BIN), arguments);
    Run run;
    if (!program.waitForStarted() || !program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        run.err = QStringLiteral("did not start or finish");
        return run;
    }
    run.crashed = program.exitStatus() == QProcess::CrashExit;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

const char dayRecord[] = "{\"inOffice\": true, \"dayType\": \"work\", \"tasks\": [{\"id\": \"a\", "
                         "\"title\": \"Ship, \\\"it\\\"\", \"completed\": true}], \"blockers\": [], \"questions\": []}";

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void exportRequest();

    void runsWithoutDisplay_data();
    void runsWithoutDisplay();
    void windowNeedsDisplay();
    void exportsWithoutDisplay();
    void exportFailures_data();
    void exportFailures();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("textPart");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::Window << "";
    QTest::newRow("Qt's platform option") << QStringList{"-platform", "xcb"} << A::Window << "";
    QTest::newRow("Qt's style option, long") << QStringList{"--style=Fusion"} << A::Window << "";
    QTest::newRow("help") << QStringList{"--help"} << A::Help << "--export FORMAT";
    QTest::newRow("short help") << QStringList{"-h"} << A::Help << "Usage: morvanta [options]\n";
    QTest::newRow("help wins over export") << QStringList{"--export", "csv", "--help"} << A::Help << "XDG_CONFIG_HOME";
    QTest::newRow("version") << QStringList{"--version"} << A::Version << "morvanta 9.8.7\n";
    QTest::newRow("short version") << QStringList{"-v"} << A::Version << "morvanta 9.8.7\n";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << A::UsageError << "morvanta: Unknown option 'frobnicate'.\nUsage: morvanta";
    QTest::newRow("unknown short option") << QStringList{"-x"} << A::UsageError << "Unknown option 'x'.";
    QTest::newRow("stray argument") << QStringList{"notes.txt"} << A::UsageError << "Unexpected argument 'notes.txt'.";
    QTest::newRow("range without export") << QStringList{"--from", "2025-01-01"} << A::UsageError << "--from and --to go with --export.";
    QTest::newRow("export without file") << QStringList{"--export", "csv"} << A::UsageError << "needs a FILE";
    QTest::newRow("export without format") << QStringList{"--export"} << A::UsageError << "Missing value after '--export'.";
    QTest::newRow("unknown format") << QStringList{"--export", "xlsx", "out"} << A::UsageError << "Unknown export format 'xlsx': use csv or ics.";
    QTest::newRow("bad date") << QStringList{"--export", "csv", "--from", "2025-02-30", "-"} << A::UsageError << "--from needs a date as YYYY-MM-DD, not '2025-02-30'.";
    QTest::newRow("short date") << QStringList{"--export", "ics", "--to", "2025-3-1", "-"} << A::UsageError << "--to needs a date";
    QTest::newRow("from after to") << QStringList{"--export", "csv", "--from", "2025-03-02", "--to", "2025-03-01", "-"} << A::UsageError << "--from 2025-03-02 is after --to 2025-03-01.";
    QTest::newRow("two files") << QStringList{"--export", "csv", "a", "b"} << A::UsageError << "Unexpected argument 'b'.";
    QTest::newRow("export to standard output") << QStringList{"--export", "csv", "-"} << A::Export << "";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, textPart);
    const CommandLine command = CommandLine::parse(QStringList{"morvanta"} + arguments, "9.8.7");
    QCOMPARE(command.action, action);
    QVERIFY2(command.text.contains(textPart), qPrintable(command.text));
    if (action == CommandLine::Action::UsageError)
        QVERIFY(command.text.endsWith("Try 'morvanta --help' for more information.\n"));
}

void TestCommandLine::exportRequest()
{
    const CommandLine command = CommandLine::parse(
        {"morvanta", "--export=ics", "--from", "2024-02-29", "--to=2025-01-31", "out file.ics"}, "1");
    QCOMPARE(command.action, CommandLine::Action::Export);
    QCOMPARE(command.format, "ics");
    QCOMPARE(command.from, QDate(2024, 2, 29));
    QCOMPARE(command.to, QDate(2025, 1, 31));
    QCOMPARE(command.file, "out file.ics");
    const CommandLine open = CommandLine::parse({"morvanta", "--export", "csv", "-"}, "1");
    QVERIFY(!open.from.isValid() && !open.to.isValid());
    QCOMPARE(open.file, "-");
}

void TestCommandLine::runsWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errPart");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "morvanta " MORVANTA_VERSION "\n" << "";
    QTest::newRow("bad option") << QStringList{"--bogus"} << 2 << "" << "morvanta: Unknown option 'bogus'.\nUsage: morvanta [options]\n";
    QTest::newRow("bad date") << QStringList{"--export", "csv", "--to", "tomorrow", "-"} << 2 << "" << "--to needs a date as YYYY-MM-DD";
}

void TestCommandLine::runsWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPart);
    TempStore store;
    const Run run = runProgram(arguments);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    if (arguments.first() == "--help") {
        QVERIFY2(run.out.startsWith("Usage: morvanta [options]\n"), qPrintable(run.out));
        QVERIFY(run.out.contains("--export FORMAT"));
        QCOMPARE(run.err, QString());
    } else {
        QCOMPARE(run.out, out);
        QVERIFY2(run.err.contains(errPart), qPrintable(run.err));
    }
}

void TestCommandLine::windowNeedsDisplay()
{
    // The environment above really has no display: the window cannot open.
    TempStore store;
    const Run run = runProgram({});
    QVERIFY2(run.crashed || run.exitCode != 0, qPrintable(run.err));
}

void TestCommandLine::exportsWithoutDisplay()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", dayRecord);
    TempStore::writeFile(store.database() / "days" / "2025-03-20.json", dayRecord);
    const std::string header =
        "Date,Weekday,Day type,Location,Tasks,Completed tasks,Blockers,Questions,Notes,Task titles\r\n";
    const std::string row14 = "2025-03-14,Friday,Work,In office,1,1,0,0,,\"Ship, \"\"it\"\"\"\r\n";
    const std::string row20 = "2025-03-20,Thursday,Work,In office,1,1,0,0,,\"Ship, \"\"it\"\"\"\r\n";

    Run run = runProgram({"--export", "csv", "--to", "2025-03-19", "-"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString::fromStdString(header + row14));

    // A relative FILE is taken from the working folder and replaced whole.
    const std::filesystem::path out = store.root() / "out.csv";
    TempStore::writeFile(out, "old contents that are longer than the new ones, much longer, really\n");
    run = runProgram({"--export", "csv", "out.csv"}, QString::fromStdString(store.root().string()));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(TempStore::readFile(out), header + row14 + row20);

    run = runProgram({"--export", "ics", "--from", "2025-03-15", "-"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("BEGIN:VCALENDAR\r\n") && run.out.endsWith("END:VCALENDAR\r\n"), qPrintable(run.out));
    QCOMPARE(run.out.count("BEGIN:VEVENT"), 1);
    QVERIFY(run.out.contains("DTSTART;VALUE=DATE:20250320\r\n"));
}

void TestCommandLine::exportFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no settings") << "none" << "-" << "morvanta: no database folder is set in ";
    QTest::newRow("folder gone") << "missing folder" << "-" << "morvanta: the database folder ";
    QTest::newRow("unreadable record") << "bad record" << "-" << "morvanta: cannot read the days: ";
    QTest::newRow("unwritable file") << "ok" << "no/such/folder/out.csv" << "morvanta: cannot write no/such/folder/out.csv: ";
}

void TestCommandLine::exportFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, file);
    QFETCH(QString, message);
    TempStore store;
    if (setup == "missing folder")
        store.configureFolder(store.root() / "gone");
    else if (setup != "none")
        store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", setup == "bad record" ? "{\"tasks\": [" : dayRecord);

    const Run run = runProgram({"--export", "csv", file}, QString::fromStdString(store.root().string()));
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message) && run.err.endsWith("\n") && run.err.count('\n') == 1, qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
