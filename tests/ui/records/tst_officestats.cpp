#include "ui/records/OfficeStats.h"
#include "ui/records/OfficeStatsQml.h"

#include <QLocale>
#include <QTest>

#include <vector>

using namespace morvanta;

namespace {

DaySummary office(const char *id)
{
    return DaySummary{id, true};
}
DaySummary remote(const char *id)
{
    return DaySummary{id, false};
}
DaySummary unset(const char *id)
{
    return DaySummary{id, std::nullopt};
}

// January 2025: ten days, six in the office, one of those on Saturday the
// 4th; February 2025: three office weekdays.
std::vector<DaySummary> workedExample()
{
    return {
        office("2025-02-05"), office("2025-02-04"), office("2025-02-03"),
        remote("2025-01-14"), unset("2025-01-13"),  remote("2025-01-10"), remote("2025-01-09"),
        office("2025-01-08"), office("2025-01-07"), office("2025-01-06"), office("2025-01-04"),
        office("2025-01-03"), office("2025-01-02"),
    };
}

MonthStats stats(int recorded, int officeDays, int officeWeekdays, int monthDays, int monthWeekdays)
{
    return {recorded, officeDays, officeWeekdays, monthDays, monthWeekdays};
}

} // namespace

namespace QTest {
template <> char *toString(const MonthStats &s)
{
    return qstrdup(QStringLiteral("{recorded %1, office %2, officeWeekdays %3, monthDays %4, monthWeekdays %5}")
                       .arg(s.recordedDays).arg(s.officeDays).arg(s.officeWeekdays).arg(s.monthDays)
                       .arg(s.monthWeekdays).toUtf8().constData());
}
template <> char *toString(const TargetFigures &t)
{
    return qstrdup(QStringLiteral("{targetDays %1, daysDue %2, targetWeekdays %3, weekdaysDue %4}")
                       .arg(t.targetDays).arg(t.daysDue).arg(t.targetWeekdays).arg(t.weekdaysDue)
                       .toUtf8().constData());
}
} // namespace QTest

Q_DECLARE_METATYPE(MonthStats)
Q_DECLARE_METATYPE(TargetFigures)

class TestOfficeStats : public QObject {
    Q_OBJECT
private slots:
    void isWeekday_data();
    void isWeekday();
    void monthCalendar_data();
    void monthCalendar();
    void monthStats_data();
    void monthStats();
    void targets_data();
    void targets();
    void targetsAreExactCeilingsForMonthCounts();
    void yearStatsWorkedExample();
    void yearStatsOnlyRecordedMonths();
    void yearStatsNone();
    void formatPercent_data();
    void formatPercent();
    void formatPercentIgnoresLocale();
    void qmlSingleton();
};

void TestOfficeStats::isWeekday_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("weekday");
    QTest::newRow("Friday") << "2025-01-03" << true;
    QTest::newRow("Saturday") << "2025-01-04" << false;
    QTest::newRow("Sunday") << "2025-01-05" << false;
    QTest::newRow("Monday") << "2025-01-06" << true;
    QTest::newRow("leap day, Thursday") << "2024-02-29" << true;
    QTest::newRow("Christmas, Wednesday, no holidays") << "2024-12-25" << true;
}

void TestOfficeStats::isWeekday()
{
    QFETCH(QString, id);
    QFETCH(bool, weekday);
    QCOMPARE(morvanta::isWeekday(id), weekday);
}

void TestOfficeStats::monthCalendar_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month0");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("weekdays");
    QTest::newRow("Feb 2024, leap") << 2024 << 1 << 29 << 21;
    QTest::newRow("Feb 2025") << 2025 << 1 << 28 << 20;
    QTest::newRow("Jan 2025") << 2025 << 0 << 31 << 23;
    QTest::newRow("Jun 2025, starts Sunday") << 2025 << 5 << 30 << 21;
    QTest::newRow("Dec 2024") << 2024 << 11 << 31 << 22;
    QTest::newRow("Feb 2021, four whole weeks") << 2021 << 1 << 28 << 20;
    QTest::newRow("Feb 2100, not leap") << 2100 << 1 << 28 << 20;
}

void TestOfficeStats::monthCalendar()
{
    QFETCH(int, year);
    QFETCH(int, month0);
    QFETCH(int, days);
    QFETCH(int, weekdays);
    QCOMPARE(countWeekdays(year, month0), weekdays);
    // Without entries a month still has its full calendar figures.
    const QString monthId = QStringLiteral("%1-%2").arg(year).arg(month0 + 1, 2, 10, QLatin1Char('0'));
    QCOMPARE(computeMonthStats({}, monthId), stats(0, 0, 0, days, weekdays));
}

void TestOfficeStats::monthStats_data()
{
    QTest::addColumn<std::vector<DaySummary>>("entries");
    QTest::addColumn<QString>("month");
    QTest::addColumn<MonthStats>("expected");
    QTest::newRow("worked example, January") << workedExample() << "2025-01" << stats(10, 6, 5, 31, 23);
    QTest::newRow("worked example, February") << workedExample() << "2025-02" << stats(3, 3, 3, 28, 20);
    QTest::newRow("worked example, March is empty") << workedExample() << "2025-03" << stats(0, 0, 0, 31, 21);
    QTest::newRow("office on Sunday counts as office day only")
        << std::vector<DaySummary>{office("2025-01-05")} << "2025-01" << stats(1, 1, 0, 31, 23);
    QTest::newRow("absent flag: recorded, not office")
        << std::vector<DaySummary>{unset("2025-01-06")} << "2025-01" << stats(1, 0, 0, 31, 23);
    QTest::newRow("same month of another year not counted")
        << std::vector<DaySummary>{office("2024-01-08"), office("2025-01-08")} << "2025-01" << stats(1, 1, 1, 31, 23);
}

void TestOfficeStats::monthStats()
{
    QFETCH(std::vector<DaySummary>, entries);
    QFETCH(QString, month);
    QFETCH(MonthStats, expected);
    QCOMPARE(computeMonthStats(entries, month), expected);
}

void TestOfficeStats::targets_data()
{
    QTest::addColumn<MonthStats>("month");
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<TargetFigures>("expected");
    QTest::newRow("worked example, January: 12.4 and 13.8 round up")
        << stats(10, 6, 5, 31, 23) << 40.0 << 60.0 << TargetFigures{13, 7, 14, 9};
    QTest::newRow("worked example, February: 11.2 rounds up, 12 stays")
        << stats(3, 3, 3, 28, 20) << 40.0 << 60.0 << TargetFigures{12, 9, 12, 9};
    QTest::newRow("no targets") << stats(10, 6, 5, 31, 23) << 0.0 << 0.0 << TargetFigures{0, 0, 0, 0};
    QTest::newRow("100 percent of 31 days") << stats(0, 0, 0, 31, 23) << 100.0 << 100.0
                                            << TargetFigures{31, 31, 23, 23};
    QTest::newRow("33.3 of 30 days is 9.99, so 10") << stats(0, 0, 0, 30, 22) << 33.3 << 0.0
                                                    << TargetFigures{10, 10, 0, 0};
    QTest::newRow("more office days than the target: due 0, never negative")
        << stats(20, 20, 18, 31, 23) << 40.0 << 60.0 << TargetFigures{13, 0, 14, 0};
    QTest::newRow("a tenth of a percent is one whole day") << stats(0, 0, 0, 31, 23) << 0.1 << 0.1
                                                           << TargetFigures{1, 1, 1, 1};
    // Divided by 100 first: 28 / 100 × 25 is a hair above 7 in binary.
    QTest::newRow("divide, multiply, round up, in that order") << stats(0, 0, 0, 25, 25) << 28.0 << 56.0
                                                               << TargetFigures{8, 8, 15, 15};
    QTest::newRow("a negative target counts as none") << stats(1, 1, 1, 31, 23) << -10.0 << -0.1
                                                      << TargetFigures{0, 0, 0, 0};
}

void TestOfficeStats::targets()
{
    QFETCH(MonthStats, month);
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(TargetFigures, expected);
    QCOMPARE(computeTargets(month, daysTarget, weekdaysTarget), expected);
}

void TestOfficeStats::targetsAreExactCeilingsForMonthCounts()
{
    // Every one-decimal percentage against every month length and weekday
    // count a month can have gives the exact ceiling of p × n / 100.
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        for (int count : {20, 21, 22, 23, 28, 29, 30, 31}) {
            const int exact = (tenths * count + 999) / 1000;
            const TargetFigures t = computeTargets(stats(0, 0, 0, count, count), tenths / 10.0, tenths / 10.0);
            if (t.targetDays != exact || t.targetWeekdays != exact)
                QFAIL(qPrintable(QStringLiteral("%1% of %2 gave %3, not %4")
                                     .arg(tenths / 10.0).arg(count).arg(t.targetDays).arg(exact)));
        }
    }
}

void TestOfficeStats::yearStatsWorkedExample()
{
    std::vector<DaySummary> entries = workedExample();
    entries.push_back(office("2024-12-31")); // another year: not summed
    const auto year = computeYearStats(entries, QStringLiteral("2025"), 40, 60);
    QVERIFY(year);
    QCOMPARE(year->stats, stats(13, 9, 8, 59, 43));
    QCOMPARE(year->targets, (TargetFigures{25, 16, 26, 18}));
    QCOMPARE(morvanta::formatPercent(year->stats.officeDays, year->stats.recordedDays), QStringLiteral("69.2%"));
    QCOMPARE(morvanta::formatPercent(year->stats.officeWeekdays, year->stats.monthWeekdays), QStringLiteral("18.6%"));
}

void TestOfficeStats::yearStatsOnlyRecordedMonths()
{
    // Only March and May are recorded; March has a surplus that must not
    // lower May's due, and the other months add nothing.
    std::vector<DaySummary> entries;
    for (int d = 3; d <= 28; ++d) {
        const QDate date(2025, 3, d);
        if (date.dayOfWeek() <= 5)
            entries.push_back(DaySummary{date.toString(QStringLiteral("yyyy-MM-dd")), true});
    }
    entries.push_back(remote("2025-05-02"));
    const auto year = computeYearStats(entries, QStringLiteral("2025"), 50, 50);
    QVERIFY(year);
    const MonthStats march = computeMonthStats(entries, QStringLiteral("2025-03"));
    const MonthStats may = computeMonthStats(entries, QStringLiteral("2025-05"));
    QCOMPARE(march, stats(20, 20, 20, 31, 21));
    QCOMPARE(may, stats(1, 0, 0, 31, 22));
    QCOMPARE(year->stats, stats(21, 20, 20, 62, 43));
    // March: 16 and 11 targets, no due; May: 16 and 11, all due.
    QCOMPARE(year->targets, (TargetFigures{32, 16, 22, 11}));
}

void TestOfficeStats::yearStatsNone()
{
    QVERIFY(!computeYearStats({}, QStringLiteral("2025"), 40, 60));
    QVERIFY(!computeYearStats(workedExample(), QStringLiteral("2024"), 40, 60));
    // The year must be followed by "-": "202" names no year here.
    QVERIFY(!computeYearStats(workedExample(), QStringLiteral("202"), 40, 60));
}

void TestOfficeStats::formatPercent_data()
{
    QTest::addColumn<double>("part");
    QTest::addColumn<double>("whole");
    QTest::addColumn<QString>("text");
    QTest::newRow("6 of 10") << 6.0 << 10.0 << "60.0%";
    QTest::newRow("5 of 23") << 5.0 << 23.0 << "21.7%";
    QTest::newRow("0 of 4") << 0.0 << 4.0 << "0.0%";
    QTest::newRow("3 of 3") << 3.0 << 3.0 << "100.0%";
    QTest::newRow("2 of 3") << 2.0 << 3.0 << "66.7%";
    QTest::newRow("tie 6.25 goes up, not to even") << 1.0 << 16.0 << "6.3%";
    QTest::newRow("tie 1.25 goes up") << 1.0 << 80.0 << "1.3%";
    QTest::newRow("tie 31.25 goes up") << 5.0 << 16.0 << "31.3%";
    QTest::newRow("tie 43.75 goes up") << 7.0 << 16.0 << "43.8%";
    // 23 / 80 × 100 is 28.749999999999996 in binary: below the tie.
    QTest::newRow("just below a tie goes down") << 23.0 << 80.0 << "28.7%";
    QTest::newRow("more than the whole") << 5.0 << 4.0 << "125.0%";
    QTest::newRow("whole 0") << 2.0 << 0.0 << "\u2014";
    QTest::newRow("0 of 0") << 0.0 << 0.0 << "\u2014";
    QTest::newRow("no grouping separator") << 123456.0 << 10.0 << "1234560.0%";
}

void TestOfficeStats::formatPercent()
{
    QFETCH(double, part);
    QFETCH(double, whole);
    QFETCH(QString, text);
    QCOMPARE(morvanta::formatPercent(part, whole), text);
}

void TestOfficeStats::formatPercentIgnoresLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = morvanta::formatPercent(5, 23);
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("21.7%"));
}

void TestOfficeStats::qmlSingleton()
{
    OfficeStatsQml qml;
    QVariantList entries;
    for (const DaySummary &d : workedExample())
        entries.append(daySummaryToVariant(d));
    const QVariantMap january = qml.computeMonthStats(entries, QStringLiteral("2025-01"));
    QCOMPARE(january.value("recordedDays").toInt(), 10);
    QCOMPARE(january.value("officeDays").toInt(), 6);
    QCOMPARE(january.value("officeWeekdays").toInt(), 5);
    const QVariantMap targets = qml.computeTargets(january, 40, 60);
    QCOMPARE(targets.value("targetDays").toInt(), 13);
    QCOMPARE(targets.value("weekdaysDue").toInt(), 9);
    const QVariantMap year = qml.computeYearStats(entries, QStringLiteral("2025"), 40, 60).toMap();
    QCOMPARE(year.value("monthWeekdays").toInt(), 43);
    QCOMPARE(year.value("daysDue").toInt(), 16);
    QVERIFY(qml.computeYearStats(entries, QStringLiteral("2023"), 40, 60).isNull());
}

QTEST_GUILESS_MAIN(TestOfficeStats)
#include "tst_officestats.moc"
