// One program per session, on a private session bus (the test runs under
// dbus-run-session): this test owns the program's name the way a running
// Morvanta does, and the real program started again must find it, hand it
// its request and exit. Without a bus the program starts as ever.

#include "host/SingleInstance.h"
#include "support/TempStore.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using morvanta::SingleInstance;
using morvanta::testing::TempStore;

namespace {

// A bus address where no bus listens.
const char noBusAddress[] = "unix:path=/nonexistent/morvanta-test-bus";

// The programs' runtime folder, which Qt wants to be the user's alone.
QString runtimeFolder()
{
    static QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder.path();
}

QProcessEnvironment programEnvironment(const QHash<QString, QString> &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

// What the owner of the name was asked, in order: "activate" (with the
// startup id it was given, if any) or the action's name.
struct Requests {
    explicit Requests(SingleInstance &instance)
    {
        QObject::connect(&instance, &SingleInstance::activateRequested, &instance, [this](const QVariantMap &data) {
            const QString id = data.value(QStringLiteral("desktop-startup-id")).toString();
            seen << (id.isEmpty() ? QStringLiteral("activate") : QStringLiteral("activate ") + id);
        });
        QObject::connect(&instance, &SingleInstance::actionRequested, &instance,
                         [this](const QString &name) { seen << name; });
    }
    QStringList seen;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartAsksTheOwner_data();
    void secondStartAsksTheOwner();
    void exportAndReportStayHere_data();
    void exportAndReportStayHere();
    void requestsWaitForRelease();
    void nameIsTakenOnce();
    void unknownActionRefused();
    void noBusMeansNormalStart();
    void bringToFront_data();
    void bringToFront();
};

void TestSingleInstance::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
}

void TestSingleInstance::secondStartAsksTheOwner_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("startupId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain start") << QStringList{} << "" << "activate";
    QTest::newRow("plain start with a startup id") << QStringList{} << "launcher-42_TIME1234" << "activate launcher-42_TIME1234";
    QTest::newRow("--open") << QStringList{"--open"} << "" << "activate";
    QTest::newRow("--today office") << QStringList{"--today", "office"} << "" << "record-office";
    QTest::newRow("--today remote") << QStringList{"--today", "remote"} << "" << "record-remote";
}

void TestSingleInstance::secondStartAsksTheOwner()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, startupId);
    QFETCH(QString, expected);
    TempStore store;
    store.configure();
    SingleInstance owner(QDBusConnection::sessionBus());
    QCOMPARE(owner.claim(), SingleInstance::Claim::Owner);
    Requests requests(owner);
    owner.release();

    QProcess second;
    QHash<QString, QString> extra;
    if (!startupId.isEmpty())
        extra.insert(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
    second.setProcessEnvironment(programEnvironment(extra));
    second.start(QStringLiteral(MORVANTA_BIN), arguments);
    QVERIFY(second.waitForStarted());
    // The answer comes from this thread's event loop: the wait spins it.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()), QString());
    QCOMPARE(requests.seen, QStringList{expected});
    // The owner records the day; the second start wrote nothing itself.
    QVERIFY(!std::filesystem::exists(store.database() / "days"));
}

void TestSingleInstance::exportAndReportStayHere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outputStart");
    QTest::newRow("export") << QStringList{"--export", "csv", "-"} << "Date,Weekday,Day type,";
    QTest::newRow("report") << QStringList{"--report", "--month", "2025-03", "--json"} << "{";
}

void TestSingleInstance::exportAndReportStayHere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outputStart);
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json",
                         "{\"inOffice\": true, \"dayType\": \"work\", \"tasks\": [], \"blockers\": [], "
                         "\"questions\": []}");
    SingleInstance owner(QDBusConnection::sessionBus());
    QCOMPARE(owner.claim(), SingleInstance::Claim::Owner);
    Requests requests(owner);
    owner.release();
    // While a program runs, the export and the report are made by the
    // process that was asked, as without one.
    QProcess run;
    run.setProcessEnvironment(programEnvironment());
    run.start(QStringLiteral(MORVANTA_BIN), arguments);
    QVERIFY(run.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(run.state() == QProcess::NotRunning, 30000);
    QCOMPARE(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QVERIFY2(out.startsWith(outputStart) && out.contains("2025-03"), qPrintable(out));
    QCOMPARE(requests.seen, QStringList{});
}

void TestSingleInstance::requestsWaitForRelease()
{
    SingleInstance owner(QDBusConnection::sessionBus());
    QCOMPARE(owner.claim(), SingleInstance::Claim::Owner);
    Requests requests(owner);
    // Requests made while the owner is still starting are answered, but
    // carried out only once it is ready, in their order.
    for (const QStringList &arguments : {QStringList{"--today", "remote"}, QStringList{}}) {
        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.start(QStringLiteral(MORVANTA_BIN), arguments);
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitCode(), 0);
    }
    QCOMPARE(requests.seen, QStringList{});
    owner.release();
    QCOMPARE(requests.seen, (QStringList{"record-remote", "activate"}));
}

void TestSingleInstance::nameIsTakenOnce()
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    QVERIFY(other.isConnected());
    {
        SingleInstance first(QDBusConnection::sessionBus());
        QCOMPARE(first.claim(), SingleInstance::Claim::Owner);
        QVERIFY(SingleInstance::isRunning(other));
        SingleInstance second(other);
        QCOMPARE(second.claim(), SingleInstance::Claim::TakenByOther);
        QVERIFY(!second.ownsName());
        // A program on its way out gives the name up for the next one.
        first.relinquish();
        QTRY_VERIFY(!SingleInstance::isRunning(other));
        QCOMPARE(second.claim(), SingleInstance::Claim::Owner);
    }
    // Gone with its owner.
    QTRY_VERIFY(!SingleInstance::isRunning(QDBusConnection::sessionBus()));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

void TestSingleInstance::unknownActionRefused()
{
    SingleInstance owner(QDBusConnection::sessionBus());
    QCOMPARE(owner.claim(), SingleInstance::Claim::Owner);
    Requests requests(owner);
    owner.release();
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("caller"));
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                                       SingleInstance::interfaceName, "ActivateAction");
    call.setArguments({QStringLiteral("delete-everything"), QVariantList(), QVariantMap()});
    QDBusPendingCall pending = other.asyncCall(call);
    QTRY_VERIFY(pending.isFinished());
    QVERIFY(pending.isError());
    QCOMPARE(pending.error().type(), QDBusError::InvalidArgs);
    QCOMPARE(requests.seen, QStringList{});
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
}

void TestSingleInstance::noBusMeansNormalStart()
{
    const QDBusConnection none = QDBusConnection::connectToBus(QString::fromLatin1(noBusAddress), "none");
    SingleInstance instance(none);
    QCOMPARE(instance.claim(), SingleInstance::Claim::NoBus);
    QVERIFY(!SingleInstance::isRunning(none));
    QVERIFY(SingleInstance::activateRunning(none, {}).has_value());
    QDBusConnection::disconnectFromBus("none");

    // The real program without a bus: it opens its window (Today makes
    // today's record) and keeps running, with one line in the log.
    TempStore store;
    store.configure();
    QProcess program;
    program.setProcessEnvironment(programEnvironment({{"DBUS_SESSION_BUS_ADDRESS", noBusAddress}}));
    program.start(QStringLiteral(MORVANTA_BIN), QStringList{});
    QVERIFY(program.waitForStarted());
    const std::filesystem::path days = store.database() / "days";
    QTRY_VERIFY_WITH_TIMEOUT(program.state() != QProcess::Running ||
                                 (std::filesystem::exists(days) && !std::filesystem::is_empty(days)),
                             30000);
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList log = QString::fromUtf8(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(log.filter("morvanta.instance").size(), 1);
    QVERIFY2(log.filter("morvanta.instance").first().contains("No session bus"), qPrintable(log.join('\n')));
}

void TestSingleInstance::bringToFront_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("shown") << "shown";
    QTest::newRow("hidden (running in the background)") << "hidden";
    QTest::newRow("minimised") << "minimised";
    QTest::newRow("maximised, then hidden") << "maximised hidden";
    QTest::newRow("never shown") << "never shown";
}

void TestSingleInstance::bringToFront()
{
    QFETCH(QString, before);
    QWindow window;
    window.resize(300, 200);
    if (before == "minimised")
        window.showMinimized();
    else if (before.startsWith("maximised"))
        window.showMaximized();
    else if (before != "never shown")
        window.show();
    if (before.endsWith("hidden"))
        window.hide();
    morvanta::bringToFront(window);
    QVERIFY(window.isVisible());
    QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
    // A maximised window stays maximised.
    QCOMPARE(bool(window.windowStates() & Qt::WindowMaximized), before.startsWith("maximised"));
    QTRY_VERIFY(window.isExposed());
}

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
