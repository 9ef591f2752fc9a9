// The choice between Qt Quick's default renderer and its software renderer:
// the rule on a table of facts, the search for a graphics device on
// made-up device folders, and the facts read from the environment.

#include "host/RendererChoice.h"
#include "support/EnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace morvanta;
using morvanta::testing::EnvironmentVariable;

Q_DECLARE_METATYPE(morvanta::Renderer)

namespace {

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestRendererChoice : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void graphicsDevice_data();
    void graphicsDevice();
    void deviceNodeIsFound();
    void factsFromEnvironment();
};

void TestRendererChoice::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("explicitChoice");
    QTest::addColumn<bool>("softwareGl");
    QTest::addColumn<bool>("device");
    QTest::addColumn<Renderer>("expected");

    QTest::newRow("X11 without a graphics device") << "xcb" << false << false << false << Renderer::Software;
    QTest::newRow("X11 with a graphics device") << "xcb" << false << false << true << Renderer::Default;
    QTest::newRow("Wayland without a graphics device") << "wayland" << false << false << false << Renderer::Software;
    QTest::newRow("Wayland (EGL) without a graphics device")
        << "wayland-egl" << false << false << false << Renderer::Software;
    QTest::newRow("Wayland with a graphics device") << "wayland" << false << false << true << Renderer::Default;
    QTest::newRow("software OpenGL forced on a machine with a device")
        << "xcb" << false << true << true << Renderer::Software;
    QTest::newRow("an explicit choice without a device") << "xcb" << true << false << false << Renderer::Default;
    QTest::newRow("an explicit choice with software OpenGL forced")
        << "xcb" << true << true << false << Renderer::Default;
    QTest::newRow("offscreen, never changed") << "offscreen" << false << false << false << Renderer::Default;
    QTest::newRow("minimal, never changed") << "minimal" << false << true << false << Renderer::Default;
}

void TestRendererChoice::choice()
{
    QFETCH(QString, platform);
    QFETCH(bool, explicitChoice);
    QFETCH(bool, softwareGl);
    QFETCH(bool, device);
    QFETCH(Renderer, expected);

    RendererFacts facts;
    facts.platform = platform;
    facts.explicitChoice = explicitChoice;
    facts.softwareGlForced = softwareGl;
    facts.graphicsDevice = device;
    QCOMPARE(chooseRenderer(facts), expected);
}

void TestRendererChoice::graphicsDevice_data()
{
    // Files made in two folders standing for /dev/dri and /dev; a name
    // ending in "/" is made as a folder, "name@target" as a link to target
    // (/dev/null stands for a real device node: a character device that
    // anyone may open for reading and writing).
    QTest::addColumn<QStringList>("inFirst");
    QTest::addColumn<QStringList>("inSecond");
    QTest::addColumn<bool>("expected");

    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    QTest::newRow("a render node") << QStringList{"renderD128"} << QStringList{} << true;
    QTest::newRow("a card node") << QStringList{"card0"} << QStringList{} << true;
    QTest::newRow("a character device") << QStringList{"renderD129@/dev/null"} << QStringList{} << true;
    QTest::newRow("a character device with another name")
        << QStringList{"controlD64@/dev/null"} << QStringList{"null@/dev/null"} << false;
    QTest::newRow("an NVIDIA device in the second folder")
        << QStringList{} << QStringList{"tty0", "nvidia0", "nvidiactl"} << true;
    QTest::newRow("other device names") << QStringList{"controlD64", "card", "renderD", "cardX"}
                                        << QStringList{"null", "nvidiactl", "nvidia-modeset"} << false;
    QTest::newRow("folders with device names") << QStringList{"by-path/", "renderD128/"} << QStringList{}
                                               << false;
}

void TestRendererChoice::graphicsDevice()
{
    QFETCH(QStringList, inFirst);
    QFETCH(QStringList, inSecond);
    QFETCH(bool, expected);

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    const auto make = [](const QTemporaryDir &dir, const QStringList &names) {
        for (const QString &name : names) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            else if (name.contains(QLatin1Char('@')))
                QVERIFY(QFile::link(name.section(QLatin1Char('@'), 1), dir.filePath(name.section(QLatin1Char('@'), 0, 0))));
            else
                touch(dir.filePath(name));
        }
    };
    make(first, inFirst);
    make(second, inSecond);

    QCOMPARE(hasGraphicsDevice({first.path(), second.path()}), expected);
    // A folder that does not exist is no device.
    QVERIFY(!hasGraphicsDevice({first.filePath(QStringLiteral("gone"))}));
}

void TestRendererChoice::deviceNodeIsFound()
{
    // A real character device node named like a render node (the same
    // device as /dev/null). Making one needs the right to make device
    // nodes; without it the case is skipped.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("renderD128")));
    if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("this user may not make device nodes");
    QVERIFY(hasGraphicsDevice({dir.path()}));
}

void TestRendererChoice::factsFromEnvironment()
{
    // These tests run offscreen: whatever the environment says, the
    // renderer stays Qt's default there.
    QCOMPARE(currentRendererFacts().platform, QStringLiteral("offscreen"));
    QCOMPARE(applyRendererChoice(), Renderer::Default);

    {
        EnvironmentVariable quick("QT_QUICK_BACKEND", "software");
        QVERIFY(currentRendererFacts().explicitChoice);
    }
    {
        EnvironmentVariable rhi("QSG_RHI_BACKEND", "opengl");
        QVERIFY(currentRendererFacts().explicitChoice);
    }
    {
        EnvironmentVariable quick("QT_QUICK_BACKEND", "");
        EnvironmentVariable rhi("QSG_RHI_BACKEND", "");
        QVERIFY(!currentRendererFacts().explicitChoice);
    }
    for (const QByteArray &on : {QByteArray("1"), QByteArray("true"), QByteArray(" TRUE ")}) {
        EnvironmentVariable software("LIBGL_ALWAYS_SOFTWARE", on);
        QVERIFY2(currentRendererFacts().softwareGlForced, on.constData());
    }
    for (const QByteArray &off : {QByteArray("0"), QByteArray("false"), QByteArray("no"), QByteArray("")}) {
        EnvironmentVariable software("LIBGL_ALWAYS_SOFTWARE", off);
        QVERIFY2(!currentRendererFacts().softwareGlForced, off.constData());
    }
}

QTEST_MAIN(TestRendererChoice)
#include "tst_rendererchoice.moc"
