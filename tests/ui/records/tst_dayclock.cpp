// The program's clock: the date it reads, midnight noticed by its timer
// (also where a zone's clocks skip midnight), the system clock set forward
// and back and a new time zone noticed by the coarse check, and the notice
// only when the date really changes.

#include "ui/records/DayClock.h"
#include "ui/records/DayRecord.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace morvanta;

class TestDayClock : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void setNowMovesToday_data();
    void setNowMovesToday();
    void midnightByTheTimer_data();
    void midnightByTheTimer();
    void clockSetUnnoticedIsFound_data();
    void clockSetUnnoticedIsFound();
    void newTimeZoneIsFound();
    void todayDateIdFollowsTheClock();
};

void TestDayClock::cleanup()
{
    DayClock &clock = DayClock::instance();
    clock.setCheckInterval(30 * 1000);
    clock.useSystemTime();
}

void TestDayClock::setNowMovesToday_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("today");
    QTest::addColumn<bool>("changed");

    QTest::newRow("past midnight") << "2025-03-14T23:59:00" << "2025-03-15T00:00:01" << "2025-03-15" << true;
    QTest::newRow("forward by days") << "2025-03-14T12:00:00" << "2025-03-20T08:00:00" << "2025-03-20" << true;
    QTest::newRow("back a day") << "2025-03-15T00:10:00" << "2025-03-14T23:50:00" << "2025-03-14" << true;
    QTest::newRow("back over a year's end") << "2026-01-01T09:00:00" << "2025-12-31T09:00:00" << "2025-12-31"
                                            << true;
    QTest::newRow("the same day") << "2025-03-14T08:00:00" << "2025-03-14T22:00:00" << "2025-03-14" << false;
}

void TestDayClock::setNowMovesToday()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, today);
    QFETCH(bool, changed);
    DayClock &clock = DayClock::instance();
    QVERIFY(clock.setNow(from));
    QSignalSpy spy(&clock, &DayClock::todayChanged);
    QVERIFY(clock.setNow(to));
    QCOMPARE(clock.today(), today);
    QCOMPARE(spy.count(), changed ? 1 : 0);
    // The timer waits for the next day's start, never more than a day.
    QVERIFY(clock.msecsToNextDay() > 0);
    QVERIFY(clock.msecsToNextDay() <= 25 * 60 * 60 * 1000);
}

void TestDayClock::midnightByTheTimer_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("an ordinary midnight") << "2025-03-14T23:59:59.500" << "2025-03-15";
    // Where the test runs in these zones, the day has no midnight: the
    // clocks go from 23:59:59 to 01:00.
    QTest::newRow("Santiago 2024-09-08") << "2024-09-07T23:59:59.500" << "2024-09-08";
    QTest::newRow("Sao Paulo 2018-11-04") << "2018-11-03T23:59:59.500" << "2018-11-04";
    QTest::newRow("Beirut 2025-03-30") << "2025-03-29T23:59:59.500" << "2025-03-30";
}

void TestDayClock::midnightByTheTimer()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    DayClock &clock = DayClock::instance();
    // The coarse check out of the way: only the midnight timer can see it.
    clock.setCheckInterval(24 * 60 * 60 * 1000);
    QVERIFY(clock.setNow(before));
    QVERIFY(clock.today() != after);
    QSignalSpy spy(&clock, &DayClock::todayChanged);
    QTRY_COMPARE_WITH_TIMEOUT(clock.today(), after, 30000);
    QCOMPARE(spy.count(), 1);
}

void TestDayClock::clockSetUnnoticedIsFound_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("forward, as after a suspend") << "2025-03-14T18:00:00" << "2025-03-17T08:30:00";
    QTest::newRow("back") << "2025-03-14T10:00:00" << "2025-03-13T10:00:00";
}

void TestDayClock::clockSetUnnoticedIsFound()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    DayClock &clock = DayClock::instance();
    QVERIFY(clock.setNow(from));
    clock.setCheckInterval(20);
    QVERIFY(clock.setNow(to, false));
    QTRY_COMPARE_WITH_TIMEOUT(clock.today(), to.left(10), 30000);
}

void TestDayClock::newTimeZoneIsFound()
{
    // Fourteen hours ahead of UTC and eleven behind: never the same date.
    const QByteArray east = "Pacific/Kiritimati";
    const QByteArray west = "Pacific/Pago_Pago";
    for (const QByteArray &zone : {east, west}) {
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
            QSKIP("the zone data is not installed");
    }
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", oldZone);
        else
            qunsetenv("TZ");
        tzset();
    });
    DayClock &clock = DayClock::instance();
    qputenv("TZ", east);
    tzset();
    clock.check();
    const QString eastDate = clock.today();
    QCOMPARE(eastDate, dateIdOf(QDateTime::currentDateTime().date()));

    clock.setCheckInterval(20);
    qputenv("TZ", west);
    tzset();
    QTRY_VERIFY_WITH_TIMEOUT(clock.today() != eastDate, 30000);
    QCOMPARE(clock.today(), dateIdOf(QDateTime::currentDateTime().date()));
}

void TestDayClock::todayDateIdFollowsTheClock()
{
    DayClock &clock = DayClock::instance();
    QVERIFY(clock.setNow("2025-03-14T12:00:00"));
    QCOMPARE(todayDateId(), QStringLiteral("2025-03-14"));
    QVERIFY(!clock.setNow("not a time"));
    QCOMPARE(clock.today(), QStringLiteral("2025-03-14"));
    clock.useSystemTime();
    QCOMPARE(clock.today(), dateIdOf(QDate::currentDate()));
}

QTEST_GUILESS_MAIN(TestDayClock)
#include "tst_dayclock.moc"
