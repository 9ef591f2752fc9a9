#include "CatalogFixture.h"
#include "support/JsonCompare.h"
#include "ui/catalog/PolicyExamples.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/UseDays.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/locid.h>

using namespace morvanta;
using morvanta::testing::CatalogFixture;

namespace {

QStringList filesIn(const CatalogFixture &f, const char *schema)
{
    QStringList names;
    const auto folder = f.store.database() / schema;
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

QStringList previewLines(const UseHolidays &holidays)
{
    QStringList lines;
    for (const QVariant &row : holidays.preview()) {
        const QVariantMap map = row.toMap();
        lines << map.value("dateId").toString() + QLatin1Char(' ') + map.value("name").toString() +
                     (map.value("duplicate").toBool() ? QStringLiteral(" (already there)") : QString());
    }
    return lines;
}

// Waits for the preview of `path` to arrive.
void preview(CatalogFixture &f, UseHolidays &holidays, const QString &path)
{
    QSignalSpy changed(&holidays, &UseHolidays::previewChanged);
    holidays.importPreview(path);
    QVERIFY(holidays.previewing());
    QTRY_VERIFY_WITH_TIMEOUT(!holidays.previewing(), 10000);
    f.waitIdle();
}

bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void addRenameRemove();
    void listingAndRoles();
    void importFromACalendarFileTwice();
    void importRefused_data();
    void importRefused();
    void importYearsFollowTheDays();
    void policyReadAndSaved();
    void policyDamagedOrNewer_data();
    void policyDamagedOrNewer();
    void policyExamples();
};

void TestHolidays::initTestCase()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
}

void TestHolidays::addRenameRemove()
{
    CatalogFixture f("holidays");
    UseHolidays holidays(f.writes);
    f.waitIdle();
    QVERIFY(!holidays.loading());

    std::optional<bool> ok;
    holidays.add("2025-12-25", "  Christmas Day ", [&](bool done) { ok = done; });
    f.waitIdle();
    QCOMPARE(ok, std::optional<bool>(true));
    QCOMPARE_JSON(f.stored("2025-12-25"), Json::parse(R"({"name": "Christmas Day"})"));
    QVERIFY(holidays.isHoliday("2025-12-25"));
    QCOMPARE(holidays.nameOf("2025-12-25"), QStringLiteral("Christmas Day"));
    QCOMPARE(holidays.nameOf("2025-12-26"), QString());

    // A new name for the same date keeps what else the record holds.
    f.seed("2025-12-25", Json{{"name", "Xmas"}, {"region", "all"}});
    holidays.add("2025-12-25", "", [&](bool done) { ok = done; });
    f.waitIdle();
    QCOMPARE_JSON(f.stored("2025-12-25"), Json::parse(R"({"name": "Holiday", "region": "all"})"));

    // Not a date: nothing stored.
    for (const char *bad : {"2025-02-30", "25-12-2025", "", "2025-12-25 (1)"}) {
        ok.reset();
        holidays.add(bad, "x", [&](bool done) { ok = done; });
        f.waitIdle();
        QCOMPARE(ok, std::optional<bool>(false));
    }
    QCOMPARE(filesIn(f, "holidays"), QStringList{"2025-12-25.json"});

    holidays.remove("2025-12-25", [&](bool done) { ok = done; });
    f.waitIdle();
    QCOMPARE(ok, std::optional<bool>(true));
    QVERIFY(!holidays.isHoliday("2025-12-25"));
    QCOMPARE(holidays.count(), 0);
    QCOMPARE(filesIn(f, "holidays"), QStringList{});
}

void TestHolidays::listingAndRoles()
{
    CatalogFixture f("holidays");
    f.seed("2026-01-01", Json{{"name", "New Year's Day"}});
    f.seed("2025-12-25", Json{{"name", "Christmas Day"}});
    f.seed("2025-05-01", Json{{"name", 7}});              // a name that is no text
    f.seed("2025-13-01", Json{{"name", "Not a date"}});   // an id that is no date
    UseHolidays holidays(f.writes);
    QAbstractItemModelTester tester(&holidays, QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.waitIdle();

    QCOMPARE(holidays.years(), (QStringList{"2025", "2026"}));
    const QVariantMap names = holidays.names();
    QCOMPARE(names, (QVariantMap{{"2025-05-01", "Holiday"}, {"2025-12-25", "Christmas Day"},
                                 {"2026-01-01", "New Year's Day"}}));
    QCOMPARE(holidays.holidayMap().size(), std::size_t(3));

    const QHash<int, QByteArray> roles = holidays.roleNames();
    const auto roleOf = [&](const QByteArray &name) { return roles.key(name, -1); };
    QList<QStringList> rows;
    for (int i = 0; i < holidays.rowCount(); ++i) {
        const QModelIndex at = holidays.index(i);
        rows << QStringList{holidays.data(at, roleOf("dateId")).toString(), holidays.data(at, roleOf("year")).toString(),
                            holidays.data(at, roleOf("dateLabel")).toString()};
    }
    // In date order; a record named by no date is no holiday.
    QCOMPARE(rows, (QList<QStringList>{{"2025-05-01", "2025", "Thu, May 1"},
                                       {"2025-12-25", "2025", "Thu, Dec 25"},
                                       {"2026-01-01", "2026", "Thu, Jan 1"}}));
    QVERIFY(!holidays.isHoliday("2025-13-01"));
}

void TestHolidays::importFromACalendarFileTwice()
{
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import icalendar"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP("python3-icalendar is not installed (scripts/install-deps installs it)");
    QTemporaryDir dir;
    const QString path = dir.filePath("company.ics");
    QProcess write;
    write.start("/usr/bin/python3", {QStringLiteral(MORVANTA_COMPANY_CALENDAR_SCRIPT), path});
    QVERIFY(write.waitForFinished(30000));
    QVERIFY2(write.exitCode() == 0, write.readAllStandardError().constData());

    CatalogFixture f("holidays");
    // A holiday already there is not added again, nor renamed.
    f.seed("2025-06-13", Json{{"name", "Our founders"}});
    UseHolidays holidays(f.writes);
    holidays.setImportYears(2025, 2026);
    f.waitIdle();

    preview(f, holidays, path);
    QVERIFY2(!holidays.failed(), qPrintable(holidays.message()));
    const QString fete = QString::fromUtf8("Fête nationale; jour férié, avec un nom assez long pour que la ligne soit pliée");
    QCOMPARE(previewLines(holidays), (QStringList{
                                         "2025-01-01 New Year's Day",
                                         "2025-06-13 Founders' day (already there)",
                                         "2025-07-14 " + fete,
                                         "2025-08-04 Summer break",
                                         "2025-08-05 Summer break",
                                         "2025-08-06 Summer break",
                                         "2026-01-01 New Year's Day",
                                         "2026-12-25 Christmas Day",
                                     }));
    QCOMPARE(holidays.previewNewCount(), 7);
    QCOMPARE(holidays.message(), QStringLiteral("7 new holidays, 1 already there. 1 event with a time of day and 1 "
                                                "event that repeats other than yearly were left out."));
    // Nothing is stored by a preview.
    QCOMPARE(filesIn(f, "holidays"), QStringList{"2025-06-13.json"});

    std::optional<int> added;
    holidays.importApply([&](bool ok, int count) {
        QVERIFY(ok);
        added = count;
    });
    f.waitIdle();
    QCOMPARE(added, std::optional<int>(7));
    QCOMPARE(holidays.message(), QStringLiteral("Added 7 holidays."));
    QCOMPARE(filesIn(f, "holidays"),
             (QStringList{"2025-01-01.json", "2025-06-13.json", "2025-07-14.json", "2025-08-04.json", "2025-08-05.json",
                          "2025-08-06.json", "2026-01-01.json", "2026-12-25.json"}));
    QCOMPARE_JSON(f.stored("2025-06-13"), Json::parse(R"({"name": "Our founders"})"));
    QCOMPARE_JSON(f.stored("2025-07-14"), (Json{{"name", fete.toStdString()}}));
    QCOMPARE(f.bytes("2026-12-25"), std::string("{\n  \"name\": \"Christmas Day\"\n}"));
    QCOMPARE(holidays.count(), 8);

    // The same file again adds nothing.
    const std::string before = f.bytes("2025-01-01");
    preview(f, holidays, path);
    QCOMPARE(holidays.previewNewCount(), 0);
    QCOMPARE(holidays.message(), QStringLiteral("0 new holidays, 8 already there. 1 event with a time of day and 1 "
                                                "event that repeats other than yearly were left out."));
    added.reset();
    holidays.importApply([&](bool, int count) { added = count; });
    f.waitIdle();
    QCOMPARE(added, std::optional<int>(0));
    QCOMPARE(filesIn(f, "holidays").size(), 8);
    QCOMPARE(f.bytes("2025-01-01"), before);
}

void TestHolidays::importRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("megabytes"); // a file of that many MB instead
    QTest::addColumn<QString>("message");
    QTest::newRow("not a calendar") << QByteArray("name,date\nNew Year,2025-01-01\n") << 0
                                    << "This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    QTest::newRow("damaged") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\n") << 0
                             << "This calendar file is damaged: it could not be read to its END:VCALENDAR.";
    QTest::newRow("50 MB") << QByteArray() << 50 << "This file is 50.0 MB; calendar files above 10 MB are not read.";
}

void TestHolidays::importRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, megabytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("holidays.ics");
    if (megabytes > 0) {
        QByteArray chunk = "BEGIN:VCALENDAR\r\n";
        chunk += QByteArray("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20250101\r\nEND:VEVENT\r\n").repeated(1024 * 1024 / 50);
        chunk.resize(1024 * 1024, '\n');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < megabytes; ++i)
            QCOMPARE(file.write(chunk), chunk.size());
    } else {
        QVERIFY(writeText(path, bytes));
    }

    CatalogFixture f("holidays");
    UseHolidays holidays(f.writes);
    f.waitIdle();
    preview(f, holidays, path);
    QVERIFY(holidays.failed());
    QCOMPARE(holidays.message(), message);
    QCOMPARE(holidays.preview(), QVariantList());
    std::optional<int> added;
    holidays.importApply([&](bool, int count) { added = count; });
    f.waitIdle();
    QCOMPARE(added, std::optional<int>(0));
    QCOMPARE(filesIn(f, "holidays"), QStringList{});
}

void TestHolidays::importYearsFollowTheDays()
{
    CatalogFixture f("holidays");
    const Json day{{"tasks", Json::array()}, {"blockers", Json::array()}, {"questions", Json::array()}};
    f.putRecord("days", "2019-03-04", day.dump());
    f.putRecord("days", "2021-07-01", day.dump());
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    f.waitIdle();
    const int thisYear = QDate::currentDate().year();
    QSignalSpy changed(&holidays, &UseHolidays::importYearsChanged);
    holidays.setDayList(&days);
    QCOMPARE(changed.count(), 1);
    QList<int> expected;
    for (int year = 2019; year <= thisYear; ++year)
        expected << year;
    QCOMPARE(holidays.importYears(), expected);
}

void TestHolidays::policyReadAndSaved()
{
    CatalogFixture f("policy");
    UsePolicy policy(f.writes);
    QVERIFY(policy.loading());
    f.waitIdle();
    QVERIFY(!policy.loading());
    QCOMPARE(policy.basis(), QStringLiteral("specified"));
    QCOMPARE(policy.officeDaysPerWeek(), 0);
    QCOMPARE(policy.problem(), QString());
    QCOMPARE(filesIn(f, "policy"), QStringList{}); // reading writes nothing

    QSignalSpy changed(&policy, &UsePolicy::policyChanged);
    std::optional<bool> ok;
    policy.save(AttendanceBasis::WorkingDays, 3, [&](bool done) { ok = done; });
    f.waitIdle();
    QCOMPARE(ok, std::optional<bool>(true));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(policy.basis(), QStringLiteral("workingDays"));
    QCOMPARE(policy.officeDaysPerWeek(), 3);
    QCOMPARE(f.bytes("attendance"), std::string("{\n  \"basis\": \"workingDays\",\n  \"officeDaysPerWeek\": 3\n}"));

    // Another object reads what was stored.
    UsePolicy again(f.writes);
    f.waitIdle();
    QCOMPARE(again.basis(), QStringLiteral("workingDays"));
    QCOMPARE(again.officeDaysPerWeek(), 3);

    // Out of range or unknown: refused, nothing stored.
    for (int bad : {-1, 8}) {
        ok.reset();
        policy.save(AttendanceBasis::Specified, bad, [&](bool done) { ok = done; });
        f.waitIdle();
        QCOMPARE(ok, std::optional<bool>(false));
    }
    QCOMPARE_JSON(f.stored("attendance").at("officeDaysPerWeek"), Json(3));
}

void TestHolidays::policyDamagedOrNewer_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QByteArray>("saved"); // the file once "working days, 2" is saved over it
    QTest::newRow("does not parse") << QByteArray("{\"basis\": \"workingDays\",")
                                    << "The attendance policy record cannot be read"
                                    << QByteArray("{\n  \"basis\": \"workingDays\",\n  \"officeDaysPerWeek\": 2\n}");
    QTest::newRow("not an object") << QByteArray("[\"workingDays\"]") << "it is not a JSON object"
                                   << QByteArray("{\n  \"basis\": \"workingDays\",\n  \"officeDaysPerWeek\": 2\n}");
    QTest::newRow("from a newer version")
        << QByteArray(R"({"basis": "quarterly", "quarterShare": 50})")
        << "asks for the basis \"quarterly\", which this version of Morvanta does not know"
        << QByteArray("{\n  \"basis\": \"workingDays\",\n  \"officeDaysPerWeek\": 2,\n  \"quarterShare\": 50\n}");
}

void TestHolidays::policyDamagedOrNewer()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    QFETCH(QByteArray, saved);
    CatalogFixture f("policy");
    f.putRecord("policy", "attendance", file.toStdString());
    UsePolicy policy(f.writes);
    f.waitIdle();
    QCOMPARE(policy.basis(), QStringLiteral("specified"));
    QCOMPARE(policy.officeDaysPerWeek(), 0);
    QVERIFY2(policy.problem().contains(problem), qPrintable(policy.problem()));
    // The record stays as it was until the person chooses.
    QCOMPARE(f.bytes("attendance"), file.toStdString());

    std::optional<bool> ok;
    policy.save(AttendanceBasis::WorkingDays, 2, [&](bool done) { ok = done; });
    f.waitIdle();
    QCOMPARE(ok, std::optional<bool>(true));
    QCOMPARE(policy.problem(), QString());
    QCOMPARE(f.bytes("attendance"), saved.toStdString());
}

void TestHolidays::policyExamples()
{
    CatalogFixture f("holidays");
    // January 2025: the worked example's first half with a sick day.
    const auto day = [&](const char *id, bool office, const char *type) {
        Json record{{"inOffice", office}, {"dayType", type}, {"tasks", Json::array()},
                    {"blockers", Json::array()}, {"questions", Json::array()}};
        f.putRecord("days", id, record.dump());
    };
    day("2025-01-02", true, "work");
    day("2025-01-09", true, "sick");
    f.seed("2025-01-01", Json{{"name", "New Year's Day"}});
    f.seed("2025-01-20", Json{{"name", "Civil Rights Day"}});
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    f.waitIdle();

    PolicyExamples examples;
    examples.setToday("2025-01-15");
    examples.setDayList(&days);
    examples.setHolidays(&holidays);
    examples.setDaysTarget(40);
    QCOMPARE(examples.specified(), QStringLiteral("January 2025: 40 % of 31 calendar days = 12.4, rounded up to 13 office days"));
    QCOMPARE(examples.workingDays(),
             QStringLiteral("January 2025: 40 % of 28 days (31 calendar days \u2212 2 holidays \u2212 1 absence day) = "
                            "11.2, rounded up to 12 office days"));
    examples.setDaysTarget(0);
    examples.setWeekdaysTarget(60);
    QCOMPARE(examples.specified(), QStringLiteral("January 2025: 60 % of 23 weekdays = 13.8, rounded up to 14 office days"));
    QCOMPARE(examples.workingDays(), QStringLiteral("January 2025: 60 % of 20 working days (23 weekdays \u2212 2 "
                                                    "holidays \u2212 1 absence day) = 12 office days"));
    examples.setWeekdaysTarget(0);
    QCOMPARE(examples.specified(), QStringLiteral("January 2025: 31 calendar days, 23 weekdays"));
    QCOMPARE(examples.workingDays(),
             QStringLiteral("January 2025: 20 working days (23 weekdays \u2212 2 holidays \u2212 1 absence day)"));

    // A holiday removed shows at once.
    QSignalSpy changed(&examples, &PolicyExamples::examplesChanged);
    holidays.remove("2025-01-20", UseHolidays::Done());
    f.waitIdle();
    QVERIFY(changed.count() >= 1);
    QCOMPARE(examples.workingDays(),
             QStringLiteral("January 2025: 21 working days (23 weekdays \u2212 1 holiday \u2212 1 absence day)"));
}

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
