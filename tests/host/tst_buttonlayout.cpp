// The desktop's window button layout: decoding GNOME's setting, and the
// real source against a stand-in portal on a private session bus.

#include "host/OnPoolThread.h"
#include "host/PortalButtonLayout.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace morvanta;

namespace {

QVariant wrap(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

// Answers Read for GNOME's button layout like the desktop portal (when
// `layout` is set), and refuses every other key the way the portal does.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::optional<QString> layout;
    int reads = 0;

    void announce(const QString &nameSpace, const QString &key, const QString &value)
    {
        emit SettingChanged(nameSpace, key, QDBusVariant(value));
    }

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        ++reads;
        if (!layout || nameSpace != QLatin1String("org.gnome.desktop.wm.preferences") ||
            key != QLatin1String("button-layout")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value twice.
        return QDBusVariant(wrap(*layout));
    }

signals:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

const QString wm = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString key = QStringLiteral("button-layout");

} // namespace

class TestButtonLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void decode_data();
    void decode();

    void followsPortal();
    void ignoresOtherSettings();
    void withoutTheSettingTheStandardLayoutStays();
    void followsPortalOnceTheBusConnects();

private:
    QDBusConnection connect(const QString &name);
    bool startPortal();

    QProcess m_daemon;
    QString m_address;
    StandInPortal m_portal;
    QStringList m_connections;
};

void TestButtonLayout::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                            QStringLiteral("--print-address=1")});
    QVERIFY(m_daemon.waitForStarted());
    QTRY_VERIFY(m_daemon.canReadLine());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
}

void TestButtonLayout::cleanupTestCase()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

void TestButtonLayout::init()
{
    m_portal.reads = 0;
    m_portal.layout.reset();
}

void TestButtonLayout::cleanup()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
}

QDBusConnection TestButtonLayout::connect(const QString &name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool TestButtonLayout::startPortal()
{
    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    return portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void TestButtonLayout::decode_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");

    const QStringList none;
    const QStringList all{"minimize", "maximize", "close"};
    QTest::newRow("Read answer: all at the right")
        << wrap(wrap(QStringLiteral("appmenu:minimize,maximize,close"))) << true << none << all;
    QTest::newRow("signal value: all at the left")
        << wrap(QStringLiteral("close,minimize,maximize:")) << true << QStringList{"close", "minimize", "maximize"}
        << none;
    QTest::newRow("GNOME's own default: close alone")
        << QVariant(QStringLiteral("appmenu:close")) << true << none << QStringList{"close"};
    QTest::newRow("split between the sides")
        << QVariant(QStringLiteral("close:minimize,maximize")) << true << QStringList{"close"}
        << QStringList{"minimize", "maximize"};
    QTest::newRow("spacers, menus, icons and unknown names passed over")
        << QVariant(QStringLiteral("icon,spacer:menu,minimize,shade,maximize,spacer,close")) << true << none << all;
    QTest::newRow("spaces around names")
        << QVariant(QStringLiteral(" : minimize , close ")) << true << none << QStringList{"minimize", "close"};
    QTest::newRow("a button named twice stays where it comes first")
        << QVariant(QStringLiteral("close:minimize,close")) << true << QStringList{"close"}
        << QStringList{"minimize"};
    QTest::newRow("no colon: all at the left")
        << QVariant(QStringLiteral("close,maximize")) << true << QStringList{"close", "maximize"} << none;
    QTest::newRow("nothing but a menu") << QVariant(QStringLiteral("appmenu:")) << false << none << none;
    QTest::newRow("empty text") << QVariant(QString()) << false << none << none;
    QTest::newRow("a number") << wrap(wrap(3u)) << false << none << none;
    QTest::newRow("a list of names") << QVariant(QStringList{"close"}) << false << none << none;
    QTest::newRow("nothing") << QVariant() << false << none << none;
}

void TestButtonLayout::decode()
{
    QFETCH(QVariant, value);
    QFETCH(bool, decoded);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    const std::optional<WindowButtonLayout> layout = decodeButtonLayout(value);
    QCOMPARE(layout.has_value(), decoded);
    if (layout) {
        QCOMPARE(layout->left, left);
        QCOMPARE(layout->right, right);
    }
}

void TestButtonLayout::followsPortal()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.layout = QStringLiteral("close,minimize,maximize:");
    QVERIFY(startPortal());

    PortalButtonLayout source(connect(QStringLiteral("client")));
    // Made without waiting for the portal: its answer comes later, through
    // the event loop, and the standard layout holds until then.
    QCOMPARE(m_portal.reads, 0);
    QCOMPARE(source.layout(), WindowButtonLayout::standard());

    QSignalSpy changed(&source, &WindowButtonLayoutSource::changed);
    QTRY_COMPARE(source.layout(), (WindowButtonLayout{{"close", "minimize", "maximize"}, {}}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_portal.reads, 1);

    m_portal.announce(wm, key, QStringLiteral("appmenu:close"));
    QTRY_COMPARE(source.layout(), (WindowButtonLayout{{}, {"close"}}));
    QCOMPARE(changed.size(), 2);

    // A setting that names no button: the standard layout again.
    m_portal.announce(wm, key, QStringLiteral("appmenu:"));
    QTRY_COMPARE(source.layout(), WindowButtonLayout::standard());
    QCOMPARE(changed.size(), 3);
}

void TestButtonLayout::ignoresOtherSettings()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.layout = QStringLiteral(":close");
    QVERIFY(startPortal());

    PortalButtonLayout source(connect(QStringLiteral("client")));
    QTRY_COMPARE(source.layout(), (WindowButtonLayout{{}, {"close"}}));
    QSignalSpy changed(&source, &WindowButtonLayoutSource::changed);

    // The same key in another namespace, another key in the same one.
    m_portal.announce(QStringLiteral("org.gnome.desktop.interface"), key, QStringLiteral("close:"));
    m_portal.announce(wm, QStringLiteral("action-double-click-titlebar"), QStringLiteral("close:"));
    // The real change goes out last; once it has arrived, the two before it have too.
    m_portal.announce(wm, key, QStringLiteral("minimize:"));
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(source.layout(), (WindowButtonLayout{{"minimize"}, {}}));
}

void TestButtonLayout::withoutTheSettingTheStandardLayoutStays()
{
    // No bus at all.
    PortalButtonLayout noBus(QDBusConnection(QStringLiteral("not connected")));
    QCOMPARE(noBus.layout(), WindowButtonLayout::standard());

    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    // A bus on which no portal answers, then a portal without the setting
    // (as on a desktop that is not GNOME's). Each refusal arrives before the
    // answer to a call made after the read on the same connection; once
    // that one is back, the refusal has been handed to the source too.
    auto afterTheRead = [](QDBusConnection bus, const QString &service) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                           QStringLiteral("org.freedesktop.portal.Settings"),
                                                           QStringLiteral("Read"));
        call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
        // Waiting in an event loop: the stand-in portal answers on this thread.
        bus.call(call, QDBus::BlockWithGui);
        QCoreApplication::processEvents();
    };

    QDBusConnection lonely = connect(QStringLiteral("lonely"));
    PortalButtonLayout noPortal(lonely);
    QSignalSpy noPortalChanged(&noPortal, &WindowButtonLayoutSource::changed);
    afterTheRead(lonely, QStringLiteral("org.freedesktop.portal.Desktop"));
    QCOMPARE(noPortal.layout(), WindowButtonLayout::standard());
    QCOMPARE(noPortalChanged.size(), 0);

    QVERIFY(startPortal());
    QDBusConnection client = connect(QStringLiteral("client"));
    PortalButtonLayout noSetting(client);
    QSignalSpy noSettingChanged(&noSetting, &WindowButtonLayoutSource::changed);
    afterTheRead(client, QStringLiteral("org.freedesktop.portal.Desktop"));
    QCOMPARE(m_portal.reads, 2);
    QCOMPARE(noSetting.layout(), WindowButtonLayout::standard());
    QCOMPARE(noSettingChanged.size(), 0);
}

void TestButtonLayout::followsPortalOnceTheBusConnects()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.layout = QStringLiteral("close:");
    QVERIFY(startPortal());

    // Until the bus is there the standard layout holds, and nothing is asked.
    QPromise<QDBusConnection> pending;
    pending.start();
    PortalButtonLayout source(pending.future());
    QCoreApplication::processEvents();
    QCOMPARE(source.layout(), WindowButtonLayout::standard());
    QCOMPARE(m_portal.reads, 0);

    pending.addResult(connect(QStringLiteral("client")));
    pending.finish();
    QTRY_COMPARE(source.layout(), (WindowButtonLayout{{"close"}, {}}));
    QCOMPARE(m_portal.reads, 1);
    m_portal.announce(wm, key, QStringLiteral(":minimize,close"));
    QTRY_COMPARE(source.layout(), (WindowButtonLayout{{}, {"minimize", "close"}}));

    // The same with the bus connected on a pool thread, as the program does.
    PortalButtonLayout pooled(onPoolThread([this] { return connect(QStringLiteral("pooled")); }));
    QTRY_COMPARE(m_portal.reads, 2);
    QTRY_COMPARE(pooled.layout(), (WindowButtonLayout{{"close"}, {}}));

    // Given up without a connection: the standard layout stays.
    QPromise<QDBusConnection> never;
    never.start();
    PortalButtonLayout unconnected(never.future());
    never.finish();
    QCoreApplication::processEvents();
    QCOMPARE(unconnected.layout(), WindowButtonLayout::standard());
}

QTEST_MAIN(TestButtonLayout)
#include "tst_buttonlayout.moc"
