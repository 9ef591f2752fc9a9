#include "host/CommandLine.h"
#include "storage/Outcome.h"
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
// fails. XDG_CONFIG_HOME is the test's (TempStore sets it). No session
// bus either, so that a Morvanta running on the desktop is never asked.
Run runProgram(const QStringList &arguments, const QString &workingDir = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/morvanta-test-bus"));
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

    void reportRequest_data();
    void reportRequest();
    void runsWithoutDisplay_data();
    void runsWithoutDisplay();
    void windowNeedsDisplay();
    void exportsWithoutDisplay();
    void exportFailures_data();
    void exportFailures();
    void reportsWithoutDisplay_data();
    void reportsWithoutDisplay();
    void reportFailures_data();
    void reportFailures();
    void todayRequest_data();
    void todayRequest();
    void todayWithoutRunningProgram_data();
    void todayWithoutRunningProgram();
    void todayFailures_data();
    void todayFailures();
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
    QTest::newRow("help names the report") << QStringList{"--help"} << A::Help << "--quarter YYYY-Qn";
    QTest::newRow("report") << QStringList{"--report"} << A::Report << "";
    QTest::newRow("report of a quarter as JSON") << QStringList{"--report", "--quarter", "2025-Q2", "--json"} << A::Report << "";
    QTest::newRow("report of a month") << QStringList{"--report", "--month=2025-03"} << A::Report << "";
    QTest::newRow("report of a year") << QStringList{"--report", "--year", "2024"} << A::Report << "";
    QTest::newRow("month 13") << QStringList{"--report", "--month", "2025-13"} << A::UsageError << "--month needs a period as YYYY-MM, not '2025-13'.";
    QTest::newRow("month without a leading zero") << QStringList{"--report", "--month", "2025-3"} << A::UsageError << "--month needs a period as YYYY-MM";
    QTest::newRow("quarter 5") << QStringList{"--report", "--quarter", "2025-Q5"} << A::UsageError << "--quarter needs a period as YYYY-Qn (n from 1 to 4), not '2025-Q5'.";
    QTest::newRow("a date as the year") << QStringList{"--report", "--year", "2025-01-01"} << A::UsageError << "--year needs a period as YYYY, not '2025-01-01'.";
    QTest::newRow("year 0") << QStringList{"--report", "--year", "0000"} << A::UsageError << "--year needs a period as YYYY";
    QTest::newRow("two periods") << QStringList{"--report", "--month", "2025-01", "--year", "2025"} << A::UsageError << "Give one of --month, --quarter and --year.";
    QTest::newRow("a period without report") << QStringList{"--month", "2025-01"} << A::UsageError << "--month, --quarter, --year and --json go with --report.";
    QTest::newRow("json without report") << QStringList{"--json"} << A::UsageError << "go with --report.";
    QTest::newRow("report and export") << QStringList{"--report", "--export", "csv", "-"} << A::UsageError << "--report and --export cannot be combined.";
    QTest::newRow("report with a range") << QStringList{"--report", "--from", "2025-01-01"} << A::UsageError << "--report takes --month, --quarter or --year.";
    QTest::newRow("report with a stray argument") << QStringList{"--report", "2025-01"} << A::UsageError << "Unexpected argument '2025-01'.";
    QTest::newRow("help names today") << QStringList{"--help"} << A::Help << "--today PLACE";
    QTest::newRow("usage names today") << QStringList{"--bogus"} << A::UsageError << "morvanta --today office|remote\n";
    QTest::newRow("today office") << QStringList{"--today", "office"} << A::Today << "";
    QTest::newRow("today remote, with =") << QStringList{"--today=remote"} << A::Today << "";
    QTest::newRow("today without a place") << QStringList{"--today"} << A::UsageError << "Missing value after '--today'.";
    QTest::newRow("today at home") << QStringList{"--today", "home"} << A::UsageError << "--today takes office or remote, not 'home'.";
    QTest::newRow("today in capitals") << QStringList{"--today", "OFFICE"} << A::UsageError << "--today takes office or remote, not 'OFFICE'.";
    QTest::newRow("today and export") << QStringList{"--today", "office", "--export", "csv", "-"} << A::UsageError << "--today cannot be combined with --export.";
    QTest::newRow("today and report") << QStringList{"--report", "--today", "office"} << A::UsageError << "--today cannot be combined with --report.";
    QTest::newRow("today with a date") << QStringList{"--today", "office", "--from", "2025-01-01"} << A::UsageError << "--today cannot be combined with --from.";
    QTest::newRow("today with a stray argument") << QStringList{"--today", "office", "now"} << A::UsageError << "Unexpected argument 'now'.";
    QTest::newRow("open") << QStringList{"--open"} << A::Window << "";
    QTest::newRow("open with Qt's platform option") << QStringList{"--open", "-platform", "xcb"} << A::Window << "";
    QTest::newRow("open and today") << QStringList{"--open", "--today", "remote"} << A::UsageError << "--today cannot be combined with --open.";
    QTest::newRow("open and json") << QStringList{"--open", "--json"} << A::UsageError << "--open cannot be combined with --json.";
    QTest::newRow("open with a file") << QStringList{"--open", "notes.txt"} << A::UsageError << "Unexpected argument 'notes.txt'.";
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

void TestCommandLine::reportRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("period"); // "" for the current month
    QTest::addColumn<bool>("json");
    QTest::newRow("the current month") << QStringList{"--report"} << "" << false;
    QTest::newRow("a month") << QStringList{"--report", "--json", "--month", "2024-02"} << "2024-02" << true;
    QTest::newRow("a quarter, lower case q") << QStringList{"--report", "--quarter", "2025-q4"} << "2025-Q4" << false;
    QTest::newRow("a year") << QStringList{"--year=2023", "--report"} << "2023" << false;
}

void TestCommandLine::reportRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, period);
    QFETCH(bool, json);
    const CommandLine command = CommandLine::parse(QStringList{"morvanta"} + arguments, "1");
    QCOMPARE(command.action, CommandLine::Action::Report);
    QCOMPARE(command.period ? command.period->id() : QString(), period);
    QCOMPARE(command.json, json);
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

namespace {

// January 2025, the worked example of the office figures with Thursday the
// 9th a sick day, February with three office days, two holidays in
// January and the targets 40 % and 60 %.
void writeReportExample(const TempStore &store)
{
    store.configure();
    const auto settings = store.settingsFile();
    TempStore::writeFile(settings, "{\"database\": {\"url\": \"" + store.database().string() +
                                       "\"}, \"inOfficeTargetDays\": 40, \"inOfficeTargetWeekdays\": 60}");
    const auto day = [&](const char *id, const char *fields) {
        TempStore::writeFile(store.database() / "days" / (std::string(id) + ".json"),
                             std::string("{") + fields + "\"tasks\": [], \"blockers\": [], \"questions\": []}");
    };
    for (const char *id : {"2025-01-02", "2025-01-03", "2025-01-04", "2025-01-06", "2025-01-07", "2025-01-08",
                           "2025-02-03", "2025-02-04", "2025-02-05"})
        day(id, "\"inOffice\": true, \"dayType\": \"work\", ");
    day("2025-01-09", "\"inOffice\": true, \"dayType\": \"sick\", ");
    day("2025-01-10", "\"inOffice\": false, ");
    day("2025-01-14", "\"inOffice\": false, ");
    day("2025-01-13", "");
    // Neither a copy left by a sync client nor a file without its lists
    // counts, as on the screens.
    day("2025-01-15 (1)", "\"inOffice\": true, ");
    TempStore::writeFile(store.database() / "days" / "2025-01-16.json", "{\"inOffice\": true}");
    TempStore::writeFile(store.database() / "holidays" / "2025-01-01.json", "{\"name\": \"New Year's Day\"}");
    TempStore::writeFile(store.database() / "holidays" / "2025-01-20.json", "{\"name\": \"Civil Rights Day\"}");
}

} // namespace

void TestCommandLine::reportsWithoutDisplay_data()
{
    QTest::addColumn<QString>("policy"); // the policy record, "" for none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");

    QTest::newRow("as specified, JSON")
        << "" << QStringList{"--report", "--month", "2025-01", "--json"}
        << R"({"basis":"specified","daysDue":6,"holidays":2,"monthDays":31,"monthWeekdays":23,"officeDays":7,)"
           R"("officeWeekdays":6,"period":"2025-01","recordedDays":10,"targetDays":13,"targetWeekdays":14,)"
           R"("weekdaysDue":8,"workingDays":20})" "\n";
    QTest::newRow("working days and three a week, JSON")
        << R"({"basis": "workingDays", "officeDaysPerWeek": 3})" << QStringList{"--report", "--month=2025-01", "--json"}
        << R"({"basis":"workingDays","daysDue":6,"holidays":2,"monthDays":28,"monthWeekdays":20,"officeDays":6,)"
           R"("officeWeekdays":5,"period":"2025-01","recordedDays":9,"targetDays":12,"targetWeekdays":12,)"
           R"("weekDue":null,"weekdaysDue":7,"weeks":5,"weeksMet":2,"workingDays":20})" "\n";
    QTest::newRow("the first quarter sums January and February")
        << R"({"basis": "workingDays"})" << QStringList{"--report", "--quarter", "2025-Q1", "--json"}
        << R"({"basis":"workingDays","daysDue":15,"holidays":2,"monthDays":56,"monthWeekdays":40,"officeDays":9,)"
           R"("officeWeekdays":8,"period":"2025-Q1","recordedDays":12,"targetDays":24,"targetWeekdays":24,)"
           R"("weekdaysDue":16,"workingDays":40})" "\n";
    QTest::newRow("a quarter without days")
        << R"({"basis": "workingDays"})" << QStringList{"--report", "--quarter", "2024-Q4", "--json"}
        << R"({"basis":"workingDays","daysDue":0,"holidays":0,"monthDays":0,"monthWeekdays":0,"officeDays":0,)"
           R"("officeWeekdays":0,"period":"2024-Q4","recordedDays":0,"targetDays":0,"targetWeekdays":0,)"
           R"("weekdaysDue":0,"workingDays":0})" "\n";
    QTest::newRow("a policy of a newer version: the specified figures, with the notice")
        << R"({"basis": "fortnightly"})" << QStringList{"--report", "--month", "2025-01", "--json"}
        << R"({"basis":"specified","daysDue":6,"holidays":2,"monthDays":31,"monthWeekdays":23,"notice":"The )"
           R"(attendance policy asks for the basis \"fortnightly\", which this version of Morvanta does not know (it )"
           R"(may come from a newer one), so the office figures are counted as specified.","officeDays":7,)"
           R"("officeWeekdays":6,"period":"2025-01","recordedDays":10,"targetDays":13,"targetWeekdays":14,)"
           R"("weekdaysDue":8,"workingDays":20})" "\n";
    QTest::newRow("working days, text")
        << R"({"basis": "workingDays", "officeDaysPerWeek": 3})" << QStringList{"--report", "--month", "2025-01"}
        << QString::fromUtf8("January 2025 · working days (weekdays without holidays and absences)\n"
                             "Office days      6 of 9 recorded, 66.7%\n"
                             "Days target      12 at 40 % (40 % of 28 days (31 calendar days − 2 holidays − 1 "
                             "absence day) = 11.2, rounded up to 12)\n"
                             "Days due         6 (12 target days − 6 office days = 6)\n"
                             "Office weekdays  5 of 20, 25.0%\n"
                             "Weekdays target  12 at 60 % (60 % of 20 working days (23 weekdays − 2 holidays "
                             "− 1 absence day) = 12)\n"
                             "Weekdays due     7 (12 target weekdays − 5 office weekdays = 7)\n"
                             "Holidays         2\n"
                             "Working days     20\n"
                             "Weeks met        2 of 5 at 3 a week\n");
    QTest::newRow("a year, text")
        << "" << QStringList{"--report", "--year", "2025"}
        << QString::fromUtf8("2025 · as specified\n"
                             "Office days      10 of 13 recorded, 76.9%\n"
                             "Days target      25 at 40 % (the recorded months' targets added up: 13 + 12 = 25)\n"
                             "Days due         15 (the recorded months' dues added up: 6 + 9 = 15)\n"
                             "Office weekdays  9 of 43, 20.9%\n"
                             "Weekdays target  26 at 60 % (the recorded months' targets added up: 14 + 12 = 26)\n"
                             "Weekdays due     17 (the recorded months' dues added up: 8 + 9 = 17)\n"
                             "Holidays         2\n"
                             "Working days     40\n");
}

void TestCommandLine::reportsWithoutDisplay()
{
    QFETCH(QString, policy);
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    TempStore store;
    writeReportExample(store);
    if (!policy.isEmpty())
        TempStore::writeFile(store.database() / "policy" / "attendance.json", policy.toStdString());
    const Run run = runProgram(arguments);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestCommandLine::reportFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no settings") << "none" << QStringList{"--report"} << "morvanta: no database folder is set in ";
    QTest::newRow("folder gone") << "missing folder" << QStringList{"--report", "--json"}
                                 << "morvanta: the database folder ";
    QTest::newRow("a bad period") << "ok" << QStringList{"--report", "--month", "March"}
                                  << "morvanta: --month needs a period as YYYY-MM, not 'March'.\n";
}

void TestCommandLine::reportFailures()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TempStore store;
    if (setup == "missing folder")
        store.configureFolder(store.root() / "gone");
    else if (setup == "ok")
        writeReportExample(store);
    const Run run = runProgram(arguments);
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
}


void TestCommandLine::todayRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inOffice");
    QTest::newRow("office") << QStringList{"--today", "office"} << true;
    QTest::newRow("remote") << QStringList{"--today=remote"} << false;
    QTest::newRow("the last one counts") << QStringList{"--today", "remote", "--today", "office"} << true;
}

void TestCommandLine::todayRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inOffice);
    const CommandLine command = CommandLine::parse(QStringList{"morvanta"} + arguments, "1");
    QCOMPARE(command.action, CommandLine::Action::Today);
    QCOMPARE(command.inOffice, inOffice);
}

void TestCommandLine::todayWithoutRunningProgram_data()
{
    QTest::addColumn<QString>("before"); // today's record beforehand, "" for none
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("after");
    const QString tasks = "\"tasks\": [{\"id\": \"a\", \"title\": \"Ship\", \"completed\": false}]";
    QTest::newRow("no record yet, office")
        << "" << "office"
        << "{\"blockers\":[],\"dayType\":\"work\",\"inOffice\":true,\"questions\":[],\"tasks\":[]}";
    QTest::newRow("no record yet, remote")
        << "" << "remote"
        << "{\"blockers\":[],\"dayType\":\"work\",\"inOffice\":false,\"questions\":[],\"tasks\":[]}";
    // Only the office flag changes: the tasks, the day type and a field
    // this program does not know stay.
    QTest::newRow("a planned remote day, office")
        << "{\"inOffice\": false, \"dayType\": \"work\", \"future\": 7, \"blockers\": [], \"questions\": [], " + tasks + "}"
        << "office"
        << "{\"blockers\":[],\"dayType\":\"work\",\"future\":7,\"inOffice\":true,\"questions\":[],"
           "\"tasks\":[{\"completed\":false,\"id\":\"a\",\"title\":\"Ship\"}]}";
    // A plan for today becomes the recorded day, also when the place is
    // the planned one.
    QTest::newRow("planned office, office")
        << "{\"inOffice\": true, \"dayType\": \"work\", \"planned\": true, \"blockers\": [], \"questions\": [], \"tasks\": []}"
        << "office"
        << "{\"blockers\":[],\"dayType\":\"work\",\"inOffice\":true,\"questions\":[],\"tasks\":[]}";
    QTest::newRow("an office day, remote")
        << "{\"inOffice\": true, \"dayType\": \"work\", \"blockers\": [], \"questions\": [], \"tasks\": []}"
        << "remote"
        << "{\"blockers\":[],\"dayType\":\"work\",\"inOffice\":false,\"questions\":[],\"tasks\":[]}";
}

void TestCommandLine::todayWithoutRunningProgram()
{
    QFETCH(QString, before);
    QFETCH(QString, place);
    QFETCH(QString, after);
    TempStore store;
    store.configure();
    const std::filesystem::path record =
        store.database() / "days" / (QDate::currentDate().toString(Qt::ISODate).toStdString() + ".json");
    if (!before.isEmpty())
        TempStore::writeFile(record, before.toStdString());
    const Run run = runProgram({"--today", place});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QVERIFY(std::filesystem::exists(record));
    QCOMPARE(QString::fromStdString(morvanta::Json::parse(TempStore::readFile(record)).dump()), after);
}

void TestCommandLine::todayFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("no settings") << "none" << "morvanta: no database folder is set in ";
    QTest::newRow("folder gone") << "missing folder" << "morvanta: the database folder ";
    QTest::newRow("not a day record") << "bad record" << "morvanta: cannot record ";
}

void TestCommandLine::todayFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    TempStore store;
    if (setup == "missing folder")
        store.configureFolder(store.root() / "gone");
    else if (setup != "none")
        store.configure();
    if (setup == "bad record")
        TempStore::writeFile(store.database() / "days" / (QDate::currentDate().toString(Qt::ISODate).toStdString() + ".json"),
                             "[1, 2]");
    const Run run = runProgram({"--today", "office"});
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(message) && run.err.endsWith("\n") && run.err.count('\n') == 1, qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
