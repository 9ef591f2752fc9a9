// The colour-scheme preference: decoding the portal's value, and the real
// source against a stand-in portal on a private session bus.

#include "host/OnPoolThread.h"
#include "host/PortalColorScheme.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace morvanta;

Q_DECLARE_METATYPE(morvanta::ColorSchemePreference)

namespace {

QVariant wrap(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

// Answers Read for the appearance colour scheme like the desktop portal,
// and refuses every other key the way the portal does.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 0;
    int reads = 0;

    void announce(const QString &nameSpace, const QString &key, uint value)
    {
        emit SettingChanged(nameSpace, key, QDBusVariant(value));
    }

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        ++reads;
        if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value twice.
        return QDBusVariant(wrap(colorScheme));
    }

signals:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

QPalette paletteWithWindow(const QColor &window)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

class TestColorScheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void decode_data();
    void decode();

    void followsPortal_data();
    void followsPortal();
    void ignoresOtherSettings();
    void noPreferenceFallsBackToPalette();
    void withoutPortalThePaletteDecides();
    void followsPortalOnceTheBusConnects();
    void busThatNeverConnects();

private:
    QDBusConnection connect(const QString &name);
    // The stand-in portal on its own connection, under the portal's names.
    bool startPortal();

    QProcess m_daemon;
    QString m_address;
    StandInPortal m_portal;
    QStringList m_connections;
};

void TestColorScheme::initTestCase()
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

void TestColorScheme::cleanupTestCase()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

void TestColorScheme::init()
{
    QGuiApplication::setPalette(paletteWithWindow(Qt::white));
    m_portal.reads = 0;
}

void TestColorScheme::cleanup()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_connections.clear();
    QGuiApplication::setPalette(QPalette());
}

QDBusConnection TestColorScheme::connect(const QString &name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool TestColorScheme::startPortal()
{
    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    return portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void TestColorScheme::decode_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<ColorSchemePreference>("expected");

    using P = ColorSchemePreference;
    QTest::newRow("Read answer: dark") << wrap(wrap(1u)) << P::Dark;
    QTest::newRow("Read answer: light") << wrap(wrap(2u)) << P::Light;
    QTest::newRow("Read answer: no preference") << wrap(wrap(0u)) << P::NoPreference;
    QTest::newRow("signal value: dark") << wrap(1u) << P::Dark;
    QTest::newRow("signal value: light") << wrap(2u) << P::Light;
    QTest::newRow("bare uint dark") << QVariant(1u) << P::Dark;
    QTest::newRow("signed int light") << QVariant(2) << P::Light;
    QTest::newRow("unknown number") << wrap(wrap(7u)) << P::NoPreference;
    QTest::newRow("text that reads as a number") << wrap(QVariant(QStringLiteral("1"))) << P::NoPreference;
    QTest::newRow("boolean") << wrap(QVariant(true)) << P::NoPreference;
    QTest::newRow("double") << wrap(QVariant(1.0)) << P::NoPreference;
    QTest::newRow("empty variant") << wrap(QVariant()) << P::NoPreference;
    QTest::newRow("nothing") << QVariant() << P::NoPreference;
}

void TestColorScheme::decode()
{
    QFETCH(QVariant, value);
    QFETCH(ColorSchemePreference, expected);
    QCOMPARE(decodeColorScheme(value), expected);
}

void TestColorScheme::followsPortal_data()
{
    QTest::addColumn<uint>("initial");
    QTest::addColumn<bool>("initialDark");
    QTest::addColumn<uint>("changedTo");
    QTest::addColumn<bool>("changedDark");

    QTest::newRow("dark, then light") << 1u << true << 2u << false;
    QTest::newRow("light, then dark") << 2u << false << 1u << true;
}

void TestColorScheme::followsPortal()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QFETCH(uint, initial);
    QFETCH(bool, initialDark);
    QFETCH(uint, changedTo);
    QFETCH(bool, changedDark);

    // A dark palette, so a portal answer of "light" is seen to win over it.
    QGuiApplication::setPalette(paletteWithWindow(initialDark ? Qt::white : Qt::black));

    m_portal.colorScheme = initial;
    QVERIFY(startPortal());

    PortalColorScheme source(connect(QStringLiteral("client")));
    QSignalSpy changed(&source, &ColorSchemeSource::changed);
    QTRY_COMPARE(source.prefersDark(), initialDark);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_portal.reads, 1);

    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), changedTo);
    QTRY_COMPARE(source.prefersDark(), changedDark);
    QCOMPARE(changed.size(), 2);
}

void TestColorScheme::ignoresOtherSettings()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.colorScheme = 2;
    QVERIFY(startPortal());

    QGuiApplication::setPalette(paletteWithWindow(Qt::black));
    PortalColorScheme source(connect(QStringLiteral("client")));
    QTRY_VERIFY(!source.prefersDark());
    QSignalSpy changed(&source, &ColorSchemeSource::changed);

    // Same key in another namespace, another key in the same namespace: not ours.
    m_portal.announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1);
    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
    // The real change goes out last; once it has arrived, the two before it have too.
    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    QTRY_COMPARE(changed.size(), 1);
    QVERIFY(source.prefersDark());
}

void TestColorScheme::noPreferenceFallsBackToPalette()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.colorScheme = 1;
    QVERIFY(startPortal());

    PortalColorScheme source(connect(QStringLiteral("client")));
    QTRY_VERIFY(source.prefersDark());

    // The desktop drops its preference: the (light) palette decides again.
    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    QTRY_VERIFY(!source.prefersDark());

    // With no preference, a palette change is followed.
    QSignalSpy changed(&source, &ColorSchemeSource::changed);
    QGuiApplication::setPalette(paletteWithWindow(QColor(30, 30, 30)));
    QCOMPARE(changed.size(), 1);
    QVERIFY(source.prefersDark());
}

void TestColorScheme::withoutPortalThePaletteDecides()
{
    // No bus at all, and a bus on which no portal answers.
    PortalColorScheme noBus(QDBusConnection(QStringLiteral("not connected")));
    QVERIFY(!noBus.prefersDark());
    QSignalSpy changed(&noBus, &ColorSchemeSource::changed);
    QGuiApplication::setPalette(paletteWithWindow(QColor(20, 20, 20)));
    QCOMPARE(changed.size(), 1);
    QVERIFY(noBus.prefersDark());

    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    PortalColorScheme noPortal(connect(QStringLiteral("client")));
    QVERIFY(noPortal.prefersDark());
    QGuiApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
    QVERIFY(!noPortal.prefersDark());
}

void TestColorScheme::followsPortalOnceTheBusConnects()
{
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_portal.colorScheme = 1;
    QVERIFY(startPortal());

    // Until the bus is there the palette decides, and nothing is asked.
    QPromise<QDBusConnection> pending;
    pending.start();
    PortalColorScheme source(pending.future());
    QCoreApplication::processEvents();
    QVERIFY(!source.prefersDark());
    QCOMPARE(m_portal.reads, 0);

    pending.addResult(connect(QStringLiteral("client")));
    pending.finish();
    QTRY_VERIFY(source.prefersDark());
    QCOMPARE(m_portal.reads, 1);
    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    QTRY_VERIFY(!source.prefersDark());

    // The same with the bus connected on a pool thread, as the program does.
    m_portal.colorScheme = 2;
    PortalColorScheme pooled(onPoolThread([this] { return connect(QStringLiteral("pooled")); }));
    QTRY_COMPARE(m_portal.reads, 2);
    QTRY_VERIFY(!pooled.prefersDark());
    m_portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    QTRY_VERIFY(pooled.prefersDark());
}

void TestColorScheme::busThatNeverConnects()
{
    // Given up without a connection: the palette keeps deciding.
    QPromise<QDBusConnection> pending;
    pending.start();
    PortalColorScheme source(pending.future());
    pending.finish();
    QCoreApplication::processEvents();
    QVERIFY(!source.prefersDark());
    QSignalSpy changed(&source, &ColorSchemeSource::changed);
    QGuiApplication::setPalette(paletteWithWindow(QColor(20, 20, 20)));
    QCOMPARE(changed.size(), 1);
    QVERIFY(source.prefersDark());
}

QTEST_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
