/*
 * Checks how day records become CSV and iCalendar text, from the choice of days down to the exact
 * bytes. A fixed set of JSON records goes through daysInRange, and the resulting DayRecord list is
 * handed to daysAsCsv or daysAsICalendar, whose output is compared with literal text. Quoting a
 * CSV field, escaping calendar text and folding long lines also have table-driven tests of their
 * own, so a failure there points at one rule instead of a whole document. The tests share no state
 * and can run singly or in any order.
 */
#include "ui/records/DayExport.h"

#include <QStringList>
#include <QTest>
#include <QTimeZone>

using namespace morvanta;

namespace {

// Three days given out of order, plus a conflict copy and a record that is
// not a day, as db_list answers them.
Json fixtureRecords()
{
    const Json none = Json::array();
    Json tasks = Json::array();
    // The comma and the quotes force CSV quoting, while iCalendar escapes only the comma. One task
    // of the two is completed, so the two task counts differ and swapped columns would show up.
    tasks.push_back({{"id", "t1"}, {"title", "Review, \"fast\" path"}, {"completed", true}, {"labels", none}});
    tasks.push_back({{"id", "t2"}, {"title", "Café ☕ plan"}, {"completed", false}, {"labels", none}});
    Json records = Json::array();
    // The notes hold a line break and a comma, so their CSV field has to be quoted. Notes appear
    // only in the CSV, and the blocker counts there only as a number: its title is in neither
    // expected output.
    records.push_back({{"id", "2025-03-17"},
                       {"inOffice", true},
                       {"dayType", "work"},
                       {"tasks", tasks},
                       {"blockers", Json::array({Json{{"id", "b1"}, {"title", "Waiting; for VPN"}}})},
                       {"questions", none},
                       {"notes", "line one\nline two, with comma"}});
    // Without dayType and notes this record covers the defaults: the CSV test expects "Work" and
    // an empty notes field.
    records.push_back({{"id", "2025-03-14"},
                       {"inOffice", false},
                       {"tasks", none},
                       {"blockers", none},
                       {"questions", Json::array({Json{{"id", "q1"}, {"title", "a"}}, Json{{"id", "q2"}, {"title", "b"}}})}});
    records.push_back({{"id", "2025-03-17 (conflicted copy)"}, {"inOffice", true}, {"tasks", none}, {"blockers", none}, {"questions", none}});
    // An absence with inOffice still true: the CSV shows both facts, but the calendar summary must
    // name the absence and not the place.
    records.push_back({{"id", "2025-03-18"}, {"inOffice", true}, {"dayType", "sick"}, {"tasks", none}, {"blockers", none}, {"questions", none}});
    records.push_back({{"id", "templates"}, {"tasks", none}, {"blockers", none}, {"questions", none}});
    return records;
}

// Keeps the order of the list, so comparing the ids checks the sorting as well as the selection.
QStringList idsOf(const std::vector<DayRecord> &days)
{
    QStringList out;
    for (const DayRecord &day : days)
        out << day.id();
    return out;
}

// The lines of a text split at CRLF, without the empty rest after the last.
QList<QByteArray> crlfLines(const std::string &text)
{
    QList<QByteArray> lines = QByteArray::fromStdString(text).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        // One bare LF, or a last line without its CRLF, makes the whole result empty. Callers then
        // fail on the line count or on a missing line, so wrong line ends can't pass unnoticed.
        if (!line.endsWith('\r'))
            return {};
        line.chop(1);
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the column names and types must match its QFETCH
// lines.
class TestDayExport : public QObject {
    Q_OBJECT
private slots:
    void formatNames();
    void range_data();
    void range();

    void csvFields_data();
    void csvFields();
    void csvRows();

    void icalendarText_data();
    void icalendarText();
    void folding_data();
    void folding();
    void icalendarEvents();
    void icalendarFoldsLongDescriptions();
};

void TestDayExport::formatNames()
{
    // The result is tested both as a value and as a truth value: an unknown or empty name has to
    // give an empty result, not a default format. Upper case "ICS" is accepted too.
    QVERIFY(exportFormatNamed("csv") == ExportFormat::Csv);
    QVERIFY(exportFormatNamed("ICS") == ExportFormat::ICalendar);
    QVERIFY(!exportFormatNamed("ical"));
    QVERIFY(!exportFormatNamed(""));
    QCOMPARE(exportSuffix(ExportFormat::ICalendar), "ics");
}

void TestDayExport::range_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("ids");
    // A null QDate leaves that end of the range open. The conflict copy and "templates" are
    // missing even here, where no date limits the result.
    QTest::newRow("all days, oldest first") << QDate() << QDate() << QStringList{"2025-03-14", "2025-03-17", "2025-03-18"};
    QTest::newRow("both ends included") << QDate(2025, 3, 14) << QDate(2025, 3, 17) << QStringList{"2025-03-14", "2025-03-17"};
    QTest::newRow("from only") << QDate(2025, 3, 15) << QDate() << QStringList{"2025-03-17", "2025-03-18"};
    QTest::newRow("to only") << QDate() << QDate(2025, 3, 14) << QStringList{"2025-03-14"};
    QTest::newRow("one day") << QDate(2025, 3, 18) << QDate(2025, 3, 18) << QStringList{"2025-03-18"};
    QTest::newRow("nothing in range") << QDate(2025, 3, 19) << QDate(2025, 4, 1) << QStringList{};
}

void TestDayExport::range()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, ids);
    QCOMPARE(idsOf(daysInRange(fixtureRecords(), from, to)), ids);
}

void TestDayExport::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "plain text" << "plain text";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quotes doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("new line") << "one\ntwo" << "\"one\ntwo\"";
    QTest::newRow("carriage return") << "one\r\ntwo" << "\"one\r\ntwo\"";
    QTest::newRow("non-ASCII kept as is") << "Grüße ☕ 日本" << "Grüße ☕ 日本";
    // Task titles are joined with " | " in the CSV, so the separator alone must not cause quoting.
    QTest::newRow("semicolon and pipe need no quotes") << "a; b | c" << "a; b | c";
}

void TestDayExport::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(QString::fromStdString(csvField(text.toStdString())), field);
}

void TestDayExport::csvRows()
{
    const std::string csv = daysAsCsv(daysInRange(fixtureRecords(), {}, {}));
    // Rows end in CRLF, but the line break inside the quoted notes stays a bare LF as given. For
    // 2025-03-17 the numbers 2,1,1,0 are tasks, completed tasks, blockers and questions.
    const std::string expected =
        "Date,Weekday,Day type,Location,Tasks,Completed tasks,Blockers,Questions,Notes,Task titles\r\n"
        "2025-03-14,Friday,Work,Remote,0,0,0,2,,\r\n"
        "2025-03-17,Monday,Work,In office,2,1,1,0,\"line one\nline two, with comma\","
        "\"Review, \"\"fast\"\" path | Café ☕ plan\"\r\n"
        "2025-03-18,Tuesday,Absence - sick day,In office,0,0,0,0,,\r\n";
    QCOMPARE(QString::fromStdString(csv), QString::fromStdString(expected));
    // With no days the heading row is still written.
    QCOMPARE(daysAsCsv({}), "Date,Weekday,Day type,Location,Tasks,Completed tasks,Blockers,Questions,Notes,Task titles\r\n");
}

void TestDayExport::icalendarText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "In office" << "In office";
    QTest::newRow("comma and semicolon") << "a,b;c" << "a\\,b\\;c";
    QTest::newRow("backslash") << "C:\\temp" << "C:\\\\temp";
    // CRLF counts as one break: the three different line ends give three "\\n" marks, not four.
    QTest::newRow("new lines") << "one\ntwo\r\nthree\rfour" << "one\\ntwo\\nthree\\nfour";
    // The bell character is appended separately because in a literal "\x07c" the c would be read
    // as part of the hex escape.
    QTest::newRow("control characters dropped, tab kept") << QString("a\tb") + QChar(7) + "c" << "a\tbc";
    QTest::newRow("colon and quotes stay") << "time: \"now\"" << "time: \"now\"";
    QTest::newRow("non-ASCII") << "Café ☕" << "Café ☕";
}

void TestDayExport::icalendarText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(QString::fromStdString(escapeICalendarText(text.toStdString())), escaped);
}

void TestDayExport::folding_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("physicalLines");
    const QString x73 = QString(73, 'x');
    QTest::newRow("short") << "SUMMARY:Remote" << 1;
    QTest::newRow("exactly 75 octets") << QString(75, 'a') << 1;
    QTest::newRow("76 octets") << QString(76, 'a') << 2;
    // A continuation line starts with a space that counts towards its 75 octets, leaving 74 for
    // content. So 75 + 74 = 149 octets fill two lines, and one more octet needs a third.
    QTest::newRow("75 + 74 octets") << QString(149, 'a') << 2;
    QTest::newRow("75 + 74 + 1 octets") << QString(150, 'a') << 3;
    // The 75-octet boundary falls inside a character of 2, 3 and 4 octets.
    QTest::newRow("two-octet character at the boundary") << x73 + QString(40, QChar(0xE9)) << 3;
    // 73 + 3 = 76 octets, so the first line ends after the x's. The 30 characters then split into
    // 24 (1 + 72 octets) and 6, which makes three lines.
    QTest::newRow("three-octet character at the boundary") << x73 + QString(30, QChar(0x2615)) << 3;
    QTest::newRow("four-octet character at the boundary") << x73 + QString("😀").repeated(25) << 3;
    // 25 characters fill the first line exactly (75 octets), 24 fit after the space on the second,
    // and the last 11 go on the third.
    QTest::newRow("multi-byte only") << QString("€").repeated(60) << 3;
}

void TestDayExport::folding()
{
    QFETCH(QString, line);
    QFETCH(int, physicalLines);
    const std::string folded = foldContentLine(line.toStdString());
    const QList<QByteArray> lines = crlfLines(folded);
    // QCOMPARE leaves the test when it fails, so lines[1] below exists whenever more than one line
    // is expected.
    QCOMPARE(lines.size(), physicalLines);
    QByteArray unfolded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &physical = lines[i];
        QVERIFY2(physical.size() <= 75, physical.constData());
        // Every physical line is whole UTF-8 on its own: no character is cut.
        QVERIFY2(QString::fromUtf8(physical).toUtf8() == physical && !physical.contains("\xEF\xBF\xBD"),
                 physical.constData());
        if (i > 0) {
            QVERIFY(physical.startsWith(' '));
            // Exactly one octet is dropped, the fold's own space; a space belonging to the text
            // would remain.
            unfolded += physical.mid(1);
        } else {
            QVERIFY(!physical.startsWith(' '));
            unfolded += physical;
        }
    }
    QCOMPARE(QString::fromUtf8(unfolded), line);
    // The first line takes as many whole characters as fit.
    if (physicalLines > 1) {
        // Octet 0 is the fold's space, so octet 1 starts the first character moved down, and its
        // value gives that character's length. The cast matters where char is signed: 0xE2 would
        // be negative and count as one octet. For "☕" after 73 x's the check is 73 + 3 > 75.
        const auto lead = static_cast<unsigned char>(lines[1].at(1));
        const int firstCharOfNext = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        QVERIFY(lines[0].size() + firstCharOfNext > 75);
    }
}

void TestDayExport::icalendarEvents()
{
    // The stamp is one hour ahead of UTC, so 09:30:05 must come out as 08:30:05Z; a local time
    // written unconverted would fail.
    const QDateTime stamp(QDate(2025, 3, 20), QTime(9, 30, 5), QTimeZone(3600));
    const std::string ics = daysAsICalendar(daysInRange(fixtureRecords(), {}, {}), stamp);
    // DTEND is exclusive, so a one-day event ends on the following date. DESCRIPTION joins the
    // task titles with an escaped line break and is left out on days without tasks.
    const std::string expected = "BEGIN:VCALENDAR\r\n"
                                 "VERSION:2.0\r\n"
                                 "PRODID:-//Morvanta//Morvanta day export//EN\r\n"
                                 "CALSCALE:GREGORIAN\r\n"
                                 "BEGIN:VEVENT\r\n"
                                 "UID:day-2025-03-14@morvanta.com\r\n"
                                 "DTSTAMP:20250320T083005Z\r\n"
                                 "DTSTART;VALUE=DATE:20250314\r\n"
                                 "DTEND;VALUE=DATE:20250315\r\n"
                                 "SUMMARY:Remote\r\n"
                                 "TRANSP:TRANSPARENT\r\n"
                                 "END:VEVENT\r\n"
                                 "BEGIN:VEVENT\r\n"
                                 "UID:day-2025-03-17@morvanta.com\r\n"
                                 "DTSTAMP:20250320T083005Z\r\n"
                                 "DTSTART;VALUE=DATE:20250317\r\n"
                                 "DTEND;VALUE=DATE:20250318\r\n"
                                 "SUMMARY:In office\r\n"
                                 "DESCRIPTION:Review\\, \"fast\" path\\nCafé ☕ plan\r\n"
                                 "TRANSP:TRANSPARENT\r\n"
                                 "END:VEVENT\r\n"
                                 "BEGIN:VEVENT\r\n"
                                 "UID:day-2025-03-18@morvanta.com\r\n"
                                 "DTSTAMP:20250320T083005Z\r\n"
                                 "DTSTART;VALUE=DATE:20250318\r\n"
                                 "DTEND;VALUE=DATE:20250319\r\n"
                                 "SUMMARY:Absence - sick day\r\n"
                                 "TRANSP:TRANSPARENT\r\n"
                                 "END:VEVENT\r\n"
                                 "END:VCALENDAR\r\n";
    QCOMPARE(QString::fromStdString(ics), QString::fromStdString(expected));
}

void TestDayExport::icalendarFoldsLongDescriptions()
{
    // A month's last day: DTEND is the first of the next month.
    Json records = Json::array();
    records.push_back({{"id", "2024-12-31"},
                       {"inOffice", false},
                       {"tasks", {{{"id", "a"}, {"title", std::string(70, 'y') + "ünïcödé, again and again"}}}},
                       {"blockers", Json::array()},
                       {"questions", Json::array()}});
    const std::string ics = daysAsICalendar(daysInRange(records, {}, {}), QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
    const QList<QByteArray> lines = crlfLines(ics);
    QVERIFY(lines.contains("DTEND;VALUE=DATE:20250101"));
    // "DESCRIPTION:" takes 12 octets, so 63 of the 70 y's fill the first line to 75. The search
    // matches whole lines, so a fold at any other place finds nothing.
    const qsizetype at = lines.indexOf("DESCRIPTION:" + QByteArray(63, 'y'));
    // Must come before the next check: with at = -1, lines[at + 1] would silently read the first
    // line.
    QVERIFY2(at >= 0, ics.c_str());
    // The remaining 7 y's follow the fold's space, and the comma is already escaped, which shows
    // that the text is escaped before it is folded.
    QCOMPARE(lines[at + 1], " " + QByteArray(7, 'y') + "ünïcödé\\, again and again");
}

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDayExport)
#include "tst_dayexport.moc"
