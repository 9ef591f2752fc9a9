#include "ui/records/HolidayCalendar.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace morvanta;

namespace {

// What a reading gave, one line per holiday ("2025-01-01 New Year's Day"),
// or "error: ..." alone.
QStringList linesOf(const HolidayCalendarRead &read)
{
    if (!read.ok())
        return {QStringLiteral("error: ") + read.error};
    QStringList lines;
    for (const CalendarHoliday &h : read.holidays)
        lines << h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name;
    return lines;
}

// A calendar of the given VEVENT bodies, lines joined with CRLF.
QByteArray calendar(const QStringList &events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//test//EN\r\n";
    for (const QString &event : events)
        text += "BEGIN:VEVENT\r\n" + event.toUtf8() + "\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

// The Debian python, which has python3-icalendar (scripts/install-deps).
const char python[] = "/usr/bin/python3";

bool haveIcalendar()
{
    QProcess probe;
    probe.start(QString::fromLatin1(python), {QStringLiteral("-c"), QStringLiteral("import icalendar")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Runs the script file with the output path as its one argument.
bool runPython(const QString &script, const QString &path, QString &errors)
{
    QProcess run;
    run.start(QString::fromLatin1(python), {script, path});
    if (!run.waitForFinished(30000)) {
        errors = QStringLiteral("python did not finish");
        return false;
    }
    errors = QString::fromUtf8(run.readAllStandardError());
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// The company calendar of write_company_calendar.py, as python3-icalendar
// writes it.
const char companyCalendarScript[] = MORVANTA_COMPANY_CALENDAR_SCRIPT;

} // namespace

class TestHolidayCalendar : public QObject {
    Q_OBJECT
private slots:
    void readsACalendarWrittenByACommonTool();
    void events_data();
    void events();
    void refused_data();
    void refused();
    void refusesALargeFileUnread();
    void unreadableFile();
};

void TestHolidayCalendar::readsACalendarWrittenByACommonTool()
{
    if (!haveIcalendar())
        QSKIP("python3-icalendar is not installed (scripts/install-deps installs it)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("company.ics"));
    QString errors;
    QVERIFY2(runPython(QString::fromLocal8Bit(companyCalendarScript), path, errors), qPrintable(errors));

    const HolidayCalendarRead read = readHolidayCalendarFile(path, 2023, 2026);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(linesOf(read), (QStringList{
                                "2023-12-25 Christmas Day",
                                "2024-01-01 New Year's Day",
                                "2024-12-25 Christmas Day",
                                "2025-01-01 New Year's Day",
                                "2025-06-13 Founders' day",
                                "2025-07-14 F\u00EAte nationale; jour f\u00E9ri\u00E9, avec un nom assez long pour que la "
                                "ligne soit pli\u00E9e",
                                "2025-08-04 Summer break",
                                "2025-08-05 Summer break",
                                "2025-08-06 Summer break",
                                "2026-01-01 New Year's Day",
                                "2026-12-25 Christmas Day",
                            }));
    QCOMPARE(read.note, QStringLiteral("1 event with a time of day and 1 event that repeats other than yearly were "
                                       "left out."));

    // Over other years the same file gives the rules' other occurrences; a
    // single day stays whatever the years.
    const HolidayCalendarRead earlier = readHolidayCalendarFile(path, 2019, 2019);
    QCOMPARE(linesOf(earlier), (QStringList{"2019-12-25 Christmas Day", "2025-06-13 Founders' day",
                                            "2025-07-14 F\u00EAte nationale; jour f\u00E9ri\u00E9, avec un nom assez "
                                            "long pour que la ligne soit pli\u00E9e",
                                            "2025-08-04 Summer break", "2025-08-05 Summer break",
                                            "2025-08-06 Summer break"}));
}

void TestHolidayCalendar::events_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a yearly rule with a count stops")
        << calendar({"DTSTART;VALUE=DATE:20240501\r\nRRULE:FREQ=YEARLY;COUNT=2\r\nSUMMARY:Labour Day"})
        << QStringList{"2024-05-01 Labour Day", "2025-05-01 Labour Day"};
    QTest::newRow("a yearly rule until a date")
        << calendar({"DTSTART;VALUE=DATE:20230501\r\nRRULE:FREQ=YEARLY;UNTIL=20240501\r\nSUMMARY:Labour Day"})
        << QStringList{"2023-05-01 Labour Day", "2024-05-01 Labour Day"};
    // The last Monday of May, every year.
    QTest::newRow("a yearly rule by weekday")
        << calendar({"DTSTART;VALUE=DATE:20230529\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO\r\nSUMMARY:Memorial Day"})
        << QStringList{"2023-05-29 Memorial Day", "2024-05-27 Memorial Day", "2025-05-26 Memorial Day",
                       "2026-05-25 Memorial Day"};
    QTest::newRow("a length given as a duration")
        << calendar({"DTSTART;VALUE=DATE:20251224\r\nDURATION:P2D\r\nSUMMARY:Christmas"})
        << QStringList{"2025-12-24 Christmas", "2025-12-25 Christmas"};
    QTest::newRow("extra dates of a single event")
        << calendar({"DTSTART;VALUE=DATE:20250101\r\nRDATE;VALUE=DATE:20250102,20250103\r\nSUMMARY:Bridge"})
        << QStringList{"2025-01-01 Bridge", "2025-01-02 Bridge", "2025-01-03 Bridge"};
    QTest::newRow("the first event of a date names it")
        << calendar({"DTSTART;VALUE=DATE:20250101\r\nSUMMARY:First", "DTSTART;VALUE=DATE:20250101\r\nSUMMARY:Second"})
        << QStringList{"2025-01-01 First"};
    QTest::newRow("without a summary") << calendar({"DTSTART;VALUE=DATE:20250101"})
                                       << QStringList{"2025-01-01 Holiday"};
    QTest::newRow("a cancelled event") << calendar({"DTSTART;VALUE=DATE:20250101\r\nSTATUS:CANCELLED\r\nSUMMARY:x"})
                                       << QStringList{};
    QTest::newRow("no events") << calendar({}) << QStringList{};
    QTest::newRow("a byte order mark, LF line ends, lower case")
        << QByteArray("\xEF\xBB\xBF" "begin:vcalendar\nbegin:vevent\ndtstart;value=date:20250101\nsummary:x\nend:vevent\n"
                      "end:vcalendar\n")
        << QStringList{"2025-01-01 x"};
    QTest::newRow("two calendars one after the other")
        << calendar({"DTSTART;VALUE=DATE:20250101\r\nSUMMARY:a"}) + calendar({"DTSTART;VALUE=DATE:20250102\r\nSUMMARY:b"})
        << QStringList{"2025-01-01 a", "2025-01-02 b"};
}

void TestHolidayCalendar::events()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    const HolidayCalendarRead read = parseHolidayCalendar(std::string_view(text.constData(), text.size()), 2023, 2026);
    QCOMPARE(linesOf(read), expected);
}

void TestHolidayCalendar::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QByteArray()
                           << "This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    QTest::newRow("a text") << QByteArray("Dear all,\nthe office is closed on Friday.\n")
                            << "This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    QTest::newRow("a JSON file") << QByteArray(R"({"2025-01-01": "New Year"})")
                                 << "This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    QTest::newRow("an address card") << QByteArray("BEGIN:VCARD\r\nFN:x\r\nEND:VCARD\r\n")
                                     << "This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    QTest::newRow("cut off") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\nSUMM")
                             << "This calendar file is damaged: it could not be read to its END:VCALENDAR.";
    QTest::newRow("a date that is none")
        << calendar({"DTSTART;VALUE=DATE:2025x101\r\nSUMMARY:x", "DTSTART;VALUE=DATE:20250102\r\nSUMMARY:y"})
        << "This calendar file is damaged: Can't parse as DATE value in DTSTART property. Removing entire property: "
           "2025x101";
    QTest::newRow("a line without a property")
        << QByteArray("BEGIN:VCALENDAR\r\nthis is no property\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\n"
                      "END:VEVENT\r\nEND:VCALENDAR\r\n")
        << "This calendar file is damaged: Got a data line, but could not find a property name or component begin "
           "tag: this is no property";
    static const char withNul[] = "BEGIN:VCALENDAR\r\n\0\r\nEND:VCALENDAR\r\n";
    QTest::newRow("a NUL byte") << QByteArray(withNul, sizeof withNul - 1)
                                << "This calendar file is damaged: it holds a NUL byte.";
}

void TestHolidayCalendar::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const HolidayCalendarRead read = parseHolidayCalendar(std::string_view(text.constData(), text.size()), 2023, 2026);
    QCOMPARE(read.error, error);
    QVERIFY(read.holidays.empty());
}

void TestHolidayCalendar::refusesALargeFileUnread()
{
    // 50 MB of well-formed events: refused for its size alone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.ics"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray event = "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\nSUMMARY:Again\r\nEND:VEVENT\r\n";
    QByteArray chunk = "BEGIN:VCALENDAR\r\n";
    while (chunk.size() < 1024 * 1024)
        chunk += event;
    for (int i = 0; i < 50; ++i)
        QCOMPARE(file.write(chunk), chunk.size());
    file.write("END:VCALENDAR\r\n");
    file.close();
    QVERIFY(file.size() > 50 * 1024 * 1024);

    const HolidayCalendarRead read = readHolidayCalendarFile(path, 2025, 2025);
    QCOMPARE(read.error, QStringLiteral("This file is 50.0 MB; calendar files above 10 MB are not read."));
    QVERIFY(read.holidays.empty());

    // The same bound holds for text handed over directly.
    const QByteArray big(holidayCalendarMaxBytes + 1, ' ');
    QCOMPARE(parseHolidayCalendar(std::string_view(big.constData(), big.size()), 2025, 2025).error,
             QStringLiteral("This file is 10.0 MB; calendar files above 10 MB are not read."));
}

void TestHolidayCalendar::unreadableFile()
{
    QTemporaryDir dir;
    const HolidayCalendarRead missing = readHolidayCalendarFile(dir.filePath(QStringLiteral("gone.ics")), 2025, 2025);
    QVERIFY2(missing.error.startsWith(QLatin1String("Could not read gone.ics: ")), qPrintable(missing.error));
}

QTEST_GUILESS_MAIN(TestHolidayCalendar)
#include "tst_holidaycalendar.moc"
