// The working days the catch-up names: weekends, holidays, absences and
// days planned ahead, the first record, a year's end, the days around a
// clock change, the limit of days looked back; and the notice's text.

#include "ui/day/CatchUp.h"
#include "ui/records/DayRecord.h"

#include <QTest>
#include <unicode/locid.h>

using namespace morvanta;

namespace {

QStringList ids(const std::vector<QDate> &days)
{
    QStringList out;
    for (const QDate &day : days)
        out << dateIdOf(day);
    return out;
}

HolidayMap holidayMap(const QStringList &dates)
{
    HolidayMap map;
    for (const QString &date : dates)
        map[date] = QStringLiteral("Holiday");
    return map;
}

} // namespace

class TestCatchUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void missingDays_data();
    void missingDays();
    void text_data();
    void text();
};

void TestCatchUp::initTestCase()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
}

void TestCatchUp::missingDays_data()
{
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<QStringList>("holidays");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("missing");

    // 2025-03-10 is a Monday.
    QTest::newRow("days after the last record") << QStringList{"2025-03-03", "2025-03-10"} << QStringList{}
                                                << "2025-03-14"
                                                << QStringList{"2025-03-11", "2025-03-12", "2025-03-13"};
    QTest::newRow("recorded up to yesterday") << QStringList{"2025-03-13"} << QStringList{} << "2025-03-14"
                                              << QStringList{};
    QTest::newRow("today is not missing yet") << QStringList{"2025-03-13", "2025-03-14"} << QStringList{}
                                              << "2025-03-14" << QStringList{};
    QTest::newRow("today's record is not the last recorded day")
        << QStringList{"2025-03-12", "2025-03-14"} << QStringList{} << "2025-03-14" << QStringList{"2025-03-13"};
    QTest::newRow("the weekend is not missing") << QStringList{"2025-03-14"} << QStringList{} << "2025-03-17"
                                                << QStringList{};
    QTest::newRow("over a weekend") << QStringList{"2025-03-13"} << QStringList{} << "2025-03-18"
                                    << QStringList{"2025-03-14", "2025-03-17"};
    QTest::newRow("a holiday is not missing") << QStringList{"2025-03-10"} << QStringList{"2025-03-12"}
                                              << "2025-03-14" << QStringList{"2025-03-11", "2025-03-13"};
    QTest::newRow("a holiday on a weekend changes nothing")
        << QStringList{"2025-03-13"} << QStringList{"2025-03-15"} << "2025-03-18"
        << QStringList{"2025-03-14", "2025-03-17"};
    // An absence is a record like any other: recorded.
    QTest::newRow("an absence recorded is the last record")
        << QStringList{"2025-03-10", "2025-03-12"} << QStringList{} << "2025-03-14" << QStringList{"2025-03-13"};
    QTest::newRow("a gap before the last record is not named")
        << QStringList{"2025-03-03", "2025-03-13"} << QStringList{} << "2025-03-14" << QStringList{};
    QTest::newRow("no record: a new user misses nothing") << QStringList{} << QStringList{} << "2025-03-14"
                                                          << QStringList{};
    QTest::newRow("only today's record") << QStringList{"2025-03-14"} << QStringList{} << "2025-03-14"
                                         << QStringList{};
    QTest::newRow("days ahead do not count") << QStringList{"2025-03-20"} << QStringList{} << "2025-03-14"
                                             << QStringList{};
    QTest::newRow("ids that are no date are ignored")
        << QStringList{"2025-03-12", "2025-03-13 (1)", "notes", "2025-02-30"} << QStringList{} << "2025-03-14"
        << QStringList{"2025-03-13"};
    // 31 December 2025 is a Wednesday, 1 January 2026 a holiday.
    QTest::newRow("over a year's end") << QStringList{"2025-12-29"} << QStringList{"2025-12-25", "2026-01-01"}
                                       << "2026-01-05"
                                       << QStringList{"2025-12-30", "2025-12-31", "2026-01-02"};
    // The clocks changed on 30 March 2025 in much of Europe, on
    // 26 October 2025 back again; dates are counted as calendar days.
    QTest::newRow("over the spring clock change") << QStringList{"2025-03-27"} << QStringList{} << "2025-04-01"
                                                  << QStringList{"2025-03-28", "2025-03-31"};
    QTest::newRow("over the autumn clock change") << QStringList{"2025-10-23"} << QStringList{} << "2025-10-28"
                                                  << QStringList{"2025-10-24", "2025-10-27"};
    // Looked back 31 days at most: from 2025-02-11 on.
    QTest::newRow("a long gap is cut at 31 days back")
        << QStringList{"2024-12-02"} << QStringList{} << "2025-03-14"
        << QStringList{"2025-02-11", "2025-02-12", "2025-02-13", "2025-02-14", "2025-02-17", "2025-02-18",
                       "2025-02-19", "2025-02-20", "2025-02-21", "2025-02-24", "2025-02-25", "2025-02-26",
                       "2025-02-27", "2025-02-28", "2025-03-03", "2025-03-04", "2025-03-05", "2025-03-06",
                       "2025-03-07", "2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13"};
}

void TestCatchUp::missingDays()
{
    QFETCH(QStringList, recorded);
    QFETCH(QStringList, holidays);
    QFETCH(QString, today);
    QFETCH(QStringList, missing);
    QCOMPARE(ids(missingWorkingDays(recorded, holidayMap(holidays), parseDateId(today))), missing);
}

void TestCatchUp::text_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << QStringList{} << "2025-03-14" << QString();
    QTest::newRow("one") << QStringList{"2025-03-14"} << "2025-03-17" << "1 working day has no record: Friday";
    QTest::newRow("three") << QStringList{"2025-03-12", "2025-03-13", "2025-03-14"} << "2025-03-17"
                           << "3 working days have no record: Wednesday, Thursday, Friday";
    // Six days back is still this week: no weekday name repeats.
    QTest::newRow("six days back") << QStringList{"2025-03-11", "2025-03-14"} << "2025-03-17"
                                   << "2 working days have no record: Tuesday, Friday";
    QTest::newRow("a week back names the dates")
        << QStringList{"2025-03-10", "2025-03-14"} << "2025-03-17"
        << "2 working days have no record: Monday, March 10, Friday, March 14";
    QTest::newRow("over a year's end") << QStringList{"2025-12-31", "2026-01-02"} << "2026-01-12"
                                       << "2 working days have no record: Wednesday, December 31, Friday, January 2";
}

void TestCatchUp::text()
{
    QFETCH(QStringList, days);
    QFETCH(QString, today);
    QFETCH(QString, text);
    std::vector<QDate> dates;
    for (const QString &day : days)
        dates.push_back(parseDateId(day));
    QCOMPARE(missingDaysText(dates, parseDateId(today)), text);
}

QTEST_GUILESS_MAIN(TestCatchUp)
#include "tst_catchup.moc"
