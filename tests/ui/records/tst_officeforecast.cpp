#include "ui/records/OfficeForecast.h"

#include "ui/records/DayRecord.h"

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

// March 2025 (31 days, 21 weekdays; the 1st is a Saturday): every weekday
// from Monday the 3rd to Tuesday the 18th in the office, twelve days, and
// nothing after. From Wednesday the 19th, the dates 19 to 31 are thirteen,
// nine of them weekdays.
std::vector<DaySummary> firstHalf()
{
    std::vector<DaySummary> out;
    for (QDate d(2025, 3, 3); d <= QDate(2025, 3, 18); d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5)
            out.push_back(DaySummary{dateIdOf(d), true});
    }
    return out;
}

std::vector<DaySummary> with(std::vector<DaySummary> base, std::initializer_list<DaySummary> more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The lines of a forecast: days first, then weekdays.
QStringList linesOf(const std::optional<MonthForecast> &forecast)
{
    QStringList out;
    if (!forecast)
        return out;
    if (forecast->days)
        out << forecastLine(*forecast->days, false);
    if (forecast->weekdays)
        out << forecastLine(*forecast->weekdays, true);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(ForecastState)

class TestOfficeForecast : public QObject {
    Q_OBJECT
private slots:
    void forecast_data();
    void forecast();
    void state_data();
    void state();
    void onlyTodaysMonthWithATarget();
};

void TestOfficeForecast::forecast_data()
{
    QTest::addColumn<std::vector<DaySummary>>("entries");
    QTest::addColumn<QString>("today");
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<int>("openDays");
    QTest::addColumn<int>("openWeekdays");
    QTest::addColumn<QStringList>("lines");

    // Targets on March: days 30 % → 10, 40 % → 13, 80 % → 25; weekdays
    // 50 % → 11, 70 % → 15, 100 % → 21.
    QTest::newRow("quota met") << firstHalf() << "2025-03-19" << 30.0 << 50.0 << 13 << 9
                               << QStringList{"Days target: on track", "Weekdays target: on track"};
    QTest::newRow("reachable") << firstHalf() << "2025-03-19" << 40.0 << 70.0 << 13 << 9
                               << QStringList{"Days target: 1 of 13 open days needed",
                                              "Weekdays target: 3 of 9 open weekdays needed"};
    QTest::newRow("exactly reachable")
        << firstHalf() << "2025-03-19" << 80.0 << 100.0 << 13 << 9
        << QStringList{"Days target: needs every open day", "Weekdays target: needs every open weekday"};
    // A week later, the unrecorded 19th to 25th have gone by: they are not
    // open, only the 26th to the 31st are (four weekdays).
    QTest::newRow("out of reach") << firstHalf() << "2025-03-26" << 80.0 << 100.0 << 6 << 4
                                  << QStringList{"Days target: out of reach", "Weekdays target: out of reach"};
    QTest::newRow("only the weekdays target")
        << firstHalf() << "2025-03-26" << 0.0 << 70.0 << 6 << 4
        << QStringList{"Weekdays target: 3 of 4 open weekdays needed"};

    // Planned: the office on Monday 24th and Tuesday 25th, remote on
    // Thursday 27th, the office on Saturday 29th; and a planned day in
    // April, which is another month: March has 15 office days, 14 of them
    // weekdays, and the four planned dates are not open.
    const auto planned = with(firstHalf(), {office("2025-03-24"), office("2025-03-25"), remote("2025-03-27"),
                                            office("2025-03-29"), office("2025-04-01")});
    QTest::newRow("planned days count, and are not open")
        << planned << "2025-03-19" << 50.0 << 70.0 << 9 << 6
        << QStringList{"Days target: 1 of 9 open days needed", "Weekdays target: 1 of 6 open weekdays needed"};
    QTest::newRow("planned days meet the quota")
        << planned << "2025-03-19" << 40.0 << 50.0 << 9 << 6
        << QStringList{"Days target: on track", "Weekdays target: on track"};

    // Today recorded in the office is no longer open and counts; recorded
    // remote it is still open.
    QTest::newRow("today recorded in the office")
        << with(firstHalf(), {office("2025-03-19")}) << "2025-03-19" << 80.0 << 100.0 << 12 << 8
        << QStringList{"Days target: needs every open day", "Weekdays target: needs every open weekday"};
    QTest::newRow("today recorded remote")
        << with(firstHalf(), {remote("2025-03-19")}) << "2025-03-19" << 80.0 << 100.0 << 13 << 9
        << QStringList{"Days target: needs every open day", "Weekdays target: needs every open weekday"};
    QTest::newRow("today not recorded, Sunday")
        << firstHalf() << "2025-03-30" << 40.0 << 70.0 << 2 << 1
        << QStringList{"Days target: 1 of 2 open days needed", "Weekdays target: out of reach"};
    // The last day of the month in the office: nothing is open, and what is
    // still due cannot be reached; with nothing due it is on track.
    QTest::newRow("nothing open")
        << with(firstHalf(), {office("2025-03-31")}) << "2025-03-31" << 50.0 << 50.0 << 0 << 0
        << QStringList{"Days target: out of reach", "Weekdays target: on track"};
    QTest::newRow("empty month, first day")
        << std::vector<DaySummary>{} << "2025-03-01" << 100.0 << 100.0 << 31 << 21
        << QStringList{"Days target: needs every open day", "Weekdays target: needs every open weekday"};
    // Months with a day that has no local midnight in some zone (run there
    // too, see CMakeLists.txt): 8 September 2024 in Santiago (30 days, 21
    // weekdays; from Saturday the 7th, 24 days, 16 weekdays are open),
    // 4 November 2018 in Sao Paulo (30 days, 22 weekdays; from Saturday the
    // 3rd, 28 and 20), and 30 March 2025 in Beirut, in the rows above.
    QTest::newRow("September 2024")
        << std::vector<DaySummary>{} << "2024-09-07" << 50.0 << 100.0 << 24 << 16
        << QStringList{"Days target: 15 of 24 open days needed", "Weekdays target: out of reach"};
    QTest::newRow("November 2018")
        << std::vector<DaySummary>{} << "2018-11-03" << 50.0 << 50.0 << 28 << 20
        << QStringList{"Days target: 15 of 28 open days needed", "Weekdays target: 11 of 20 open weekdays needed"};
}

void TestOfficeForecast::forecast()
{
    QFETCH(std::vector<DaySummary>, entries);
    QFETCH(QString, today);
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(int, openDays);
    QFETCH(int, openWeekdays);
    QFETCH(QStringList, lines);

    const QDate date = parseDateId(today);
    QCOMPARE(computeOpenDays(entries, date), (OpenDays{openDays, openWeekdays}));
    const auto forecast = computeForecast(entries, today.left(7), date, daysTarget, weekdaysTarget);
    QVERIFY(forecast);
    QCOMPARE(forecast->monthId, today.left(7));
    QCOMPARE(forecast->open, (OpenDays{openDays, openWeekdays}));
    QCOMPARE(linesOf(forecast), lines);
}

void TestOfficeForecast::state_data()
{
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("open");
    QTest::addColumn<ForecastState>("state");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("daysLine");
    QTest::addColumn<QString>("weekdaysLine");
    QTest::newRow("nothing due") << 0 << 5 << ForecastState::OnTrack << "met" << "Days target: on track"
                                 << "Weekdays target: on track";
    QTest::newRow("nothing due, nothing open")
        << 0 << 0 << ForecastState::OnTrack << "met" << "Days target: on track" << "Weekdays target: on track";
    QTest::newRow("some needed") << 2 << 5 << ForecastState::Needs << "due" << "Days target: 2 of 5 open days needed"
                                 << "Weekdays target: 2 of 5 open weekdays needed";
    QTest::newRow("one open, one due")
        << 1 << 1 << ForecastState::NeedsEvery << "due" << "Days target: needs every open day"
        << "Weekdays target: needs every open weekday";
    QTest::newRow("one more than open") << 6 << 5 << ForecastState::OutOfReach << "out" << "Days target: out of reach"
                                        << "Weekdays target: out of reach";
    QTest::newRow("due, nothing open") << 1 << 0 << ForecastState::OutOfReach << "out"
                                       << "Days target: out of reach" << "Weekdays target: out of reach";
}

void TestOfficeForecast::state()
{
    QFETCH(int, due);
    QFETCH(int, open);
    QFETCH(ForecastState, state);
    QFETCH(QString, tone);
    QFETCH(QString, daysLine);
    QFETCH(QString, weekdaysLine);
    QCOMPARE(forecastState(due, open), state);
    QCOMPARE(forecastTone(state), tone);
    const TargetForecast forecast{due, open, state};
    QCOMPARE(forecastLine(forecast, false), daysLine);
    QCOMPARE(forecastLine(forecast, true), weekdaysLine);
}

void TestOfficeForecast::onlyTodaysMonthWithATarget()
{
    const QDate today(2025, 3, 19);
    QVERIFY(computeForecast(firstHalf(), "2025-03", today, 40, 0));
    // A past month, a future month, the same month of another year.
    QVERIFY(!computeForecast(firstHalf(), "2025-02", today, 40, 70));
    QVERIFY(!computeForecast(firstHalf(), "2025-04", today, 40, 70));
    QVERIFY(!computeForecast(firstHalf(), "2024-03", today, 40, 70));
    // No target: nothing to forecast.
    QVERIFY(!computeForecast(firstHalf(), "2025-03", today, 0, 0));
    QVERIFY(!computeForecast(firstHalf(), "2025-03", today, -5, 0));
    QVERIFY(!computeForecast(firstHalf(), "2025-03", QDate(), 40, 70));
}

QTEST_GUILESS_MAIN(TestOfficeForecast)
#include "tst_officeforecast.moc"
