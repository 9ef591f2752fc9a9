// The main window's size against the screen: at scale factor 2 on a
// 1280 x 900 screen (640 x 450 logical pixels) the window from the "main"
// row of the window table, 700 x 600 by design, must fit the screen's
// available area, at first and whenever it comes back to its normal size.
//
// The offscreen platform is given two screens side by side, as a small
// configuration file written before the application starts: "small"
// (1280 x 900) and "large" (2560 x 1600), both at scale factor 2.

#include "host/WindowConfig.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace morvanta;

namespace {

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// The window made from the table on `screen`, placed in its top left
// corner, and shown.
bool showMainWindow(QWindow &window, QScreen *screen)
{
    const WindowConfig &config = windowConfig("main");
    window.setScreen(screen);
    window.setPosition(screen->availableGeometry().topLeft());
    applyWindowConfig(window, config);
    showWindow(window, config);
    return QTest::qWaitForWindowExposed(&window) && window.screen() == screen;
}

// Moves the window onto another screen, as dragging it there does.
void moveTo(QWindow &window, QScreen *screen)
{
    window.setPosition(screen->availableGeometry().topLeft() + QPoint(10, 10));
}

bool inside(const QSize &size, const QRect &area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void fitWindowSizes_data();
    void fitWindowSizes();

    void firstSizeFitsTheScreen();
    void followsTheScreenItIsOn();
    void restoredSizeFitsTheScreen();
};

void TestWindowFit::initTestCase()
{
    QVERIFY2(screenNamed(QStringLiteral("small")) && screenNamed(QStringLiteral("large")),
             "the offscreen platform did not take the screens of the configuration");
    QCOMPARE(screenNamed(QStringLiteral("small"))->availableGeometry().size(), QSize(640, 450));
    QCOMPARE(screenNamed(QStringLiteral("large"))->availableGeometry().size(), QSize(1280, 800));
}

void TestWindowFit::fitWindowSizes_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");

    QTest::newRow("room for the design") << QSize(1280, 800) << QSize(700, 600) << QSize(700, 400);
    QTest::newRow("exactly the design") << QSize(700, 600) << QSize(700, 600) << QSize(700, 400);
    QTest::newRow("1280 x 900 at scale 2") << QSize(640, 450) << QSize(640, 450) << QSize(640, 400);
    QTest::newRow("lower than the minimum") << QSize(1000, 350) << QSize(700, 350) << QSize(700, 350);
    QTest::newRow("smaller than the minimum both ways") << QSize(500, 300) << QSize(500, 300) << QSize(500, 300);
    QTest::newRow("no area known") << QSize() << QSize(700, 600) << QSize(700, 400);
}

void TestWindowFit::fitWindowSizes()
{
    QFETCH(QSize, available);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    const WindowSizes fitted = morvanta::fitWindowSizes(windowConfig("main"), available);
    QCOMPARE(fitted.size, size);
    QCOMPARE(fitted.minimum, minimum);
}

void TestWindowFit::firstSizeFitsTheScreen()
{
    QWindow window;
    QVERIFY(showMainWindow(window, screenNamed(QStringLiteral("small"))));
    const QRect area = window.screen()->availableGeometry();
    QCOMPARE(window.size(), QSize(640, 450));
    QCOMPARE(window.minimumSize(), QSize(640, 400));
    QVERIFY2(inside(window.frameGeometry().size(), area), "the whole window is on the screen");
    // In device pixels: the screen's, not twice the design's 700 x 600.
    QCOMPARE(window.size() * window.devicePixelRatio(), QSize(1280, 900));

    // On a screen with room the window has the design's sizes.
    QWindow roomy;
    QVERIFY(showMainWindow(roomy, screenNamed(QStringLiteral("large"))));
    QCOMPARE(roomy.size(), QSize(700, 600));
    QCOMPARE(roomy.minimumSize(), QSize(700, 400));
}

void TestWindowFit::followsTheScreenItIsOn()
{
    QScreen *small = screenNamed(QStringLiteral("small"));
    QScreen *large = screenNamed(QStringLiteral("large"));
    QWindow window;
    QVERIFY(showMainWindow(window, large));
    window.resize(1000, 700);
    QTRY_COMPARE(window.size(), QSize(1000, 700));

    // Onto the small screen: made smaller, with the minimum to match.
    moveTo(window, small);
    QTRY_COMPARE(window.screen(), small);
    QTRY_COMPARE(window.size(), QSize(640, 450));
    QCOMPARE(window.minimumSize(), QSize(640, 400));

    // Back on the large one the design's minimum holds again; the size is
    // the person's to choose, and stays.
    moveTo(window, large);
    QTRY_COMPARE(window.screen(), large);
    QTRY_COMPARE(window.minimumSize(), QSize(700, 400));
    QTRY_VERIFY(window.width() >= 700);
    QCOMPARE(window.height(), 450);
}

void TestWindowFit::restoredSizeFitsTheScreen()
{
    QScreen *small = screenNamed(QStringLiteral("small"));
    QScreen *large = screenNamed(QStringLiteral("large"));
    QWindow window;
    QVERIFY(showMainWindow(window, large));
    window.resize(1100, 760);
    QTRY_COMPARE(window.size(), QSize(1100, 760));

    // Maximised on the large screen, moved to the small one while
    // maximised, then restored: the normal size it comes back to fits the
    // screen it is on now.
    window.showMaximized();
    QTRY_COMPARE(window.windowStates(), Qt::WindowMaximized);
    moveTo(window, small);
    QTRY_COMPARE(window.screen(), small);
    window.showNormal();
    QTRY_COMPARE(window.windowStates(), Qt::WindowNoState);
    QTRY_VERIFY2(inside(window.size(), small->availableGeometry()),
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
    QCOMPARE(window.minimumSize(), QSize(640, 400));
}

// The screens are set before the application starts, so this test has its
// own main().
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString configFile = dir.filePath(QStringLiteral("screens.json"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1280, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "large", "x": 1280, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configFile).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");

    QGuiApplication app(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
