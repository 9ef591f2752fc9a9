// The reminder to record the day against a notification service of the
// test's own on the private D-Bus session the test runs in
// (dbus-run-session): when it reminds and when not, once a day across a
// restart, its actions recording the day, and the service without actions.

#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/QuickRecord.h"
#include "ui/day/Reminder.h"
#include "ui/frame/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <memory>

using namespace morvanta;
using morvanta::testing::UiFixture;

namespace {

const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

// The service, on a bus connection of its own so that the program's calls
// travel through the bus as they would to a desktop's service.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id;
        QString summary;
        QString body;
        QStringList actions;
    };

    explicit FakeNotifications(QStringList capabilities)
        : m_capabilities(std::move(capabilities)),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")))
    {
    }
    ~FakeNotifications() override
    {
        m_bus.unregisterObject(notificationsPath);
        m_bus.unregisterService(notificationsInterface);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

    bool start()
    {
        return m_bus.isConnected() &&
               m_bus.registerObject(notificationsPath, this, QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(notificationsInterface);
    }

    const QList<Shown> &shown() const { return m_shown; }

    void invoke(uint id, const QString &key)
    {
        m_bus.send(QDBusMessage::createSignal(notificationsPath, notificationsInterface,
                                              QStringLiteral("ActionInvoked"))
                   << id << key);
    }
    void closeByUser(uint id)
    {
        m_bus.send(QDBusMessage::createSignal(notificationsPath, notificationsInterface,
                                              QStringLiteral("NotificationClosed"))
                   << id << uint(2));
    }

public slots:
    QStringList GetCapabilities() { return m_capabilities; }
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName);
        Q_UNUSED(icon);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        const uint id = replacesId != 0 ? replacesId : ++m_lastId;
        m_shown.append({id, summary, body, actions});
        return id;
    }
    void CloseNotification(uint id) { Q_UNUSED(id); }

private:
    QStringList m_capabilities;
    QDBusConnection m_bus;
    QList<Shown> m_shown;
    uint m_lastId = 40;
};

// A Monday, Tuesday and Saturday of January 2027.
const QDate monday(2027, 1, 4);
const QDate tuesday(2027, 1, 5);
const QDate saturday(2027, 1, 9);

struct World {
    World(QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")})
        : service(std::move(capabilities)), notifications(QDBusConnection::sessionBus()),
          quick(f.writes, [this] { return now.date(); }), reminder(f.writes, notifications, quick)
    {
        f.store.configure();
        reminder.setClock([this] { return now; });
        reminder.setStateFile(QString::fromStdString((f.store.stateDir() / "reminder.json").string()));
    }

    // Checks now and waits for what the check found.
    Reminder::Result check()
    {
        return waitFor([this] { reminder.check(); });
    }
    // Sets the time, which checks at once, and waits for what that found.
    Reminder::Result setTime(QTime time)
    {
        return waitFor([this, time] { reminder.setTime(time); });
    }
    Reminder::Result waitFor(const std::function<void()> &start)
    {
        QSignalSpy checked(&reminder, &Reminder::checked);
        start();
        if (checked.isEmpty() && !checked.wait(5000))
            return Reminder::Result::Off;
        return checked.last().at(1).value<Reminder::Result>();
    }

    UiFixture f;
    FakeNotifications service;
    DesktopNotifications notifications;
    QDateTime now{monday, QTime(17, 0)};
    QuickRecord quick;
    Reminder reminder;
};

} // namespace

class TestReminder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void remindsOnlyOnAnUnrecordedWorkingDay_data();
    void remindsOnlyOnAnUnrecordedWorkingDay();
    void remindsOnceADayAcrossARestart();
    void theTimerAimsAtTheTimeAndFollowsTheClock();
    void actionsRecordTheDay_data();
    void actionsRecordTheDay();
    void recordingKeepsWhatTheDayHolds();
    void openAndTheServiceWithoutActions_data();
    void openAndTheServiceWithoutActions();
};

void TestReminder::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No D-Bus session: run under dbus-run-session");
    qRegisterMetaType<Reminder::Result>();
}

void TestReminder::remindsOnlyOnAnUnrecordedWorkingDay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("record"); // "" for none
    QTest::addColumn<bool>("holiday");
    QTest::addColumn<Reminder::Result>("expected");

    const QString newDay = R"({"inOffice": false, "dayType": "work", "tasks": [], "blockers": [], "questions": []})";
    using R = Reminder::Result;
    QTest::newRow("at the time, no record") << QDateTime(monday, QTime(17, 0)) << "" << false << R::Notified;
    QTest::newRow("later that day, no record") << QDateTime(monday, QTime(21, 15)) << "" << false << R::Notified;
    QTest::newRow("the new day record only") << QDateTime(monday, QTime(17, 0)) << newDay << false << R::Notified;
    QTest::newRow("planned in the office, not confirmed")
        << QDateTime(monday, QTime(17, 0))
        << R"({"inOffice": true, "dayType": "work", "planned": true, "tasks": [], "blockers": [], "questions": []})"
        << false << R::Notified;
    QTest::newRow("a minute early") << QDateTime(monday, QTime(16, 59)) << "" << false << R::Early;
    QTest::newRow("in the office")
        << QDateTime(monday, QTime(17, 0))
        << R"({"inOffice": true, "dayType": "work", "tasks": [], "blockers": [], "questions": []})" << false
        << R::Recorded;
    QTest::newRow("remote with a task")
        << QDateTime(monday, QTime(17, 0))
        << R"({"inOffice": false, "dayType": "work", "tasks": [{"id": "t1", "title": "Report"}], "blockers": [], "questions": []})"
        << false << R::Recorded;
    QTest::newRow("an absence")
        << QDateTime(monday, QTime(17, 0))
        << R"({"inOffice": true, "dayType": "sick", "tasks": [], "blockers": [], "questions": []})" << false
        << R::Absence;
    QTest::newRow("a public holiday") << QDateTime(monday, QTime(17, 0)) << "" << true << R::Holiday;
    QTest::newRow("a Saturday") << QDateTime(saturday, QTime(17, 0)) << "" << false << R::Weekend;
}

void TestReminder::remindsOnlyOnAnUnrecordedWorkingDay()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, record);
    QFETCH(bool, holiday);
    QFETCH(Reminder::Result, expected);
    World w;
    QVERIFY(w.service.start());
    const std::string id = now.date().toString(Qt::ISODate).toStdString();
    if (!record.isEmpty())
        w.f.putRecord("days", id, record.toStdString());
    if (holiday)
        w.f.putRecord("holidays", id, R"({"name": "Founders' Day"})");
    w.now = now;
    QCOMPARE(w.setTime(QTime(17, 0)), expected);

    if (expected == Reminder::Result::Notified) {
        QTRY_COMPARE(w.service.shown().size(), 1);
        const FakeNotifications::Shown &shown = w.service.shown().first();
        QCOMPARE(shown.summary, Reminder::summaryText());
        QCOMPARE(shown.body, Reminder::bodyText());
        QCOMPARE(shown.actions, (QStringList{"default", "", "office", "In the office", "remote", "Remote", "open",
                                             "Open"}));
    } else {
        QCoreApplication::processEvents();
        QCOMPARE(w.service.shown().size(), 0);
    }
    // The check changes no record.
    if (record.isEmpty())
        QCOMPARE(w.f.recordBytes("days", id), std::string("<missing>"));
    else
        QCOMPARE(QString::fromStdString(w.f.recordBytes("days", id)), record);
}

void TestReminder::remindsOnceADayAcrossARestart()
{
    auto w = std::make_unique<World>();
    QVERIFY(w->service.start());
    QCOMPARE(w->setTime(QTime(17, 0)), Reminder::Result::Notified);
    QTRY_COMPARE(w->service.shown().size(), 1);
    w->now = w->now.addSecs(3600);
    QCOMPARE(w->check(), Reminder::Result::AlreadySent);

    // Another run on this computer, the same day: the state folder remembers.
    QuickRecord quick(w->f.writes);
    Reminder again(w->f.writes, w->notifications, quick);
    again.setClock([&w] { return w->now; });
    again.setStateFile(QString::fromStdString((w->f.store.stateDir() / "reminder.json").string()));
    QSignalSpy checked(&again, &Reminder::checked);
    again.setTime(QTime(17, 0));
    QTRY_COMPARE(checked.size(), 1);
    QCOMPARE(checked.last().at(1).value<Reminder::Result>(), Reminder::Result::AlreadySent);

    // The next working day reminds again.
    w->now = QDateTime(tuesday, QTime(17, 5));
    QCOMPARE(w->check(), Reminder::Result::Notified);
    QTRY_COMPARE(w->service.shown().size(), 2);
}

void TestReminder::theTimerAimsAtTheTimeAndFollowsTheClock()
{
    World w;
    QVERIFY(w.service.start());
    QCOMPARE(w.reminder.nextCheckIn(), -1); // off
    w.now = QDateTime(monday, QTime(16, 59, 30));
    w.reminder.setTime(QTime(17, 0));
    QVERIFY(w.reminder.nextCheckIn() > 0);
    QVERIFY(w.reminder.nextCheckIn() <= 30 * 1000);

    // Hours away: it looks again within a minute, in case the clock moves.
    w.now = QDateTime(monday, QTime(9, 0));
    QCOMPARE(w.check(), Reminder::Result::Early);
    QVERIFY(w.reminder.nextCheckIn() > 0);
    QVERIFY(w.reminder.nextCheckIn() <= Reminder::longestWaitMs);

    // The timer's own look, with the clock at the time, reminds.
    QSignalSpy checked(&w.reminder, &Reminder::checked);
    w.now = QDateTime(monday, QTime(16, 59, 59, 950));
    w.reminder.check();
    QTRY_VERIFY(!checked.isEmpty());
    QVERIFY2(w.reminder.nextCheckIn() <= 50, qPrintable(QString::number(w.reminder.nextCheckIn())));
    w.now = QDateTime(monday, QTime(17, 0));
    QTRY_COMPARE(w.service.shown().size(), 1);
    QCOMPARE(checked.last().at(1).value<Reminder::Result>(), Reminder::Result::Notified);

    // Turned off: no timer.
    w.reminder.setTime(std::nullopt);
    QCOMPARE(w.reminder.nextCheckIn(), -1);
}

void TestReminder::actionsRecordTheDay_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("inOffice");
    QTest::newRow("In the office") << "office" << true;
    QTest::newRow("Remote") << "remote" << false;
}

void TestReminder::actionsRecordTheDay()
{
    QFETCH(QString, action);
    QFETCH(bool, inOffice);
    World w;
    QVERIFY(w.service.start());
    QCOMPARE(w.setTime(QTime(17, 0)), Reminder::Result::Notified);
    QTRY_COMPARE(w.service.shown().size(), 1);

    QSignalSpy recorded(&w.quick, &QuickRecord::recorded);
    w.service.invoke(w.service.shown().first().id, action);
    QTRY_COMPARE(recorded.size(), 1);
    w.f.waitIdle();
    QCOMPARE_JSON(w.f.storedRecord("days", "2027-01-04"),
                  Json::parse(std::string(R"({"inOffice": )") + (inOffice ? "true" : "false") +
                              R"(, "dayType": "work", "tasks": [], "blockers": [], "questions": []})"));
    // Journaled until written, and done now.
    QVERIFY(!w.f.writes.hasUnsaved());

    // The day counts as recorded now, also a remote one that looks like a
    // new day record.
    bool answered = false;
    bool isRecorded = false;
    w.reminder.todayRecorded(&w.reminder, [&](bool value) {
        answered = true;
        isRecorded = value;
    });
    QTRY_VERIFY(answered);
    QVERIFY(isRecorded);

    // Another notification's action is not ours.
    w.service.invoke(w.service.shown().first().id + 1, action);
    QSignalSpy open(&w.reminder, &Reminder::openRequested);
    w.service.invoke(w.service.shown().first().id, QStringLiteral("open"));
    QTRY_COMPARE(open.size(), 1);
    QCOMPARE(recorded.size(), 1);
}

void TestReminder::recordingKeepsWhatTheDayHolds()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2027-01-04",
                R"({"inOffice": false, "dayType": "work", "notes": "Standup moved",
                    "tasks": [{"id": "t1", "title": "Report"}], "blockers": [], "questions": [], "mood": 3})");
    QuickRecord quick(f.writes, [] { return monday; });
    QSignalSpy recorded(&quick, &QuickRecord::recorded);
    quick.record(true);
    QTRY_COMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().at(0).toString(), QString("2027-01-04"));
    QCOMPARE(recorded.first().at(1).toBool(), true);
    f.waitIdle();
    QCOMPARE_JSON(f.storedRecord("days", "2027-01-04"),
                  Json::parse(R"({"inOffice": true, "dayType": "work", "notes": "Standup moved",
                                  "tasks": [{"id": "t1", "title": "Report"}], "blockers": [], "questions": [],
                                  "mood": 3})"));

    // A record that cannot be read is left alone.
    f.putRecord("days", "2027-01-04", "{ not json");
    QSignalSpy failed(&quick, &QuickRecord::failed);
    quick.record(false);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(f.recordBytes("days", "2027-01-04"), std::string("{ not json"));
}

void TestReminder::openAndTheServiceWithoutActions_data()
{
    QTest::addColumn<bool>("actions");
    QTest::addColumn<QString>("how");
    QTest::newRow("actions: a click on the notification") << true << "default";
    QTest::newRow("actions: Open") << true << "open";
    QTest::newRow("no actions: a click closes it") << false << "closed";
}

void TestReminder::openAndTheServiceWithoutActions()
{
    QFETCH(bool, actions);
    QFETCH(QString, how);
    World w(actions ? QStringList{"actions", "body"} : QStringList{"body"});
    QVERIFY(w.service.start());
    QSignalSpy shown(&w.notifications, &DesktopNotifications::shown);
    QCOMPARE(w.setTime(QTime(17, 0)), Reminder::Result::Notified);
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first().at(0).toBool(), actions);
    const FakeNotifications::Shown notification = w.service.shown().first();
    if (!actions)
        QCOMPARE(notification.actions, (QStringList{"default", ""}));

    QSignalSpy open(&w.reminder, &Reminder::openRequested);
    if (how == "closed")
        w.service.closeByUser(notification.id);
    else
        w.service.invoke(notification.id, how);
    QTRY_COMPARE(open.size(), 1);
    // Opening records nothing.
    w.f.waitIdle();
    QCOMPARE(w.f.recordBytes("days", "2027-01-04"), std::string("<missing>"));
}

QTEST_MAIN(TestReminder)
#include "tst_reminder.moc"
