// The window shell on a real (offscreen) window made from the "main" row of
// the window table.

#include "host/WindowConfig.h"
#include "host/WindowShell.h"

#include <QWindow>
#include <QtTest>

using namespace morvanta;

namespace {

bool showMainWindow(QWindow &window)
{
    const WindowConfig &config = windowConfig("main");
    applyWindowConfig(window, config);
    showWindow(window, config);
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

class TestWindowShell : public QObject {
    Q_OBJECT
private slots:
    void mainWindowFromTable();
    void maximizeAndRestore();
    void minimize();
    void resizedOncePerSizeChange();
    void closeHidesTheWindow();
    void withoutWindowNothingHappens();
};

void TestWindowShell::mainWindowFromTable()
{
    QWindow window;
    QVERIFY(showMainWindow(window));

    QCOMPARE(window.title(), QStringLiteral("Morvanta"));
    QCOMPARE(window.size(), QSize(700, 600));
    QCOMPARE(window.minimumSize(), QSize(700, 400));
    QVERIFY(window.maximumWidth() > 10000 && window.maximumHeight() > 10000);
    const Qt::WindowFlags flags = window.flags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.windowStates(), Qt::WindowNoState);
    QVERIFY(window.isVisible());

    QVERIFY_THROWS_EXCEPTION(std::out_of_range, windowConfig("settings"));
}

void TestWindowShell::maximizeAndRestore()
{
    QWindow window;
    QVERIFY(showMainWindow(window));
    WindowShell shell{nullptr};
    shell.setWindow(&window);
    QSignalSpy resized(&shell, &WindowShell::resized);

    QVERIFY(!shell.isMaximized());
    shell.maximize();
    QVERIFY(shell.isMaximized());
    QVERIFY(!shell.isFullScreen());
    QVERIFY(!resized.isEmpty());

    shell.toggleMaximize();
    QVERIFY(!shell.isMaximized());
    QTRY_COMPARE(window.size(), QSize(700, 600));

    shell.toggleMaximize();
    QVERIFY(shell.isMaximized());

    // A state change made on the window directly, not through the shell.
    shell.toggleMaximize();
    resized.clear();
    window.setWindowStates(Qt::WindowFullScreen);
    QVERIFY(shell.isFullScreen());
    QVERIFY(!shell.isMaximized());
    QVERIFY(!resized.isEmpty());
}

void TestWindowShell::minimize()
{
    QWindow window;
    QVERIFY(showMainWindow(window));
    WindowShell shell{nullptr};
    shell.setWindow(&window);
    QSignalSpy resized(&shell, &WindowShell::resized);

    shell.minimize();
    QVERIFY(window.windowStates().testFlag(Qt::WindowMinimized));
    QVERIFY(!shell.isMaximized());
    QCOMPARE(resized.size(), 1);
}

void TestWindowShell::resizedOncePerSizeChange()
{
    QWindow window;
    QVERIFY(showMainWindow(window));
    WindowShell shell{nullptr};
    shell.setWindow(&window);
    QSignalSpy resized(&shell, &WindowShell::resized);

    // The window system reports a new geometry with width and height in one
    // go: one notice. Both changes are announced in the same delivery, so
    // a second notice would already be there.
    window.resize(900, 650);
    QTRY_COMPARE(resized.size(), 1);
    QCOMPARE(window.size(), QSize(900, 650));

    window.resize(900, 700);
    QTRY_COMPARE(resized.size(), 2);

    // A window handed over later is followed instead of the first one.
    QWindow other;
    other.resize(300, 200);
    shell.setWindow(&other);
    QSignalSpy oldWindowWidth(&window, &QWindow::widthChanged);
    window.resize(800, 600);
    QTRY_COMPARE(oldWindowWidth.size(), 1);
    QCOMPARE(resized.size(), 2);
    other.resize(320, 200);
    QCOMPARE(resized.size(), 3);
}

void TestWindowShell::closeHidesTheWindow()
{
    QWindow window;
    QVERIFY(showMainWindow(window));
    WindowShell shell{nullptr};
    shell.setWindow(&window);

    shell.close();
    QVERIFY(!window.isVisible());
}

void TestWindowShell::withoutWindowNothingHappens()
{
    WindowShell shell{nullptr};
    {
        QWindow window;
        shell.setWindow(&window);
    }
    // The window is gone: every operation is a no-op, every query false.
    QCOMPARE(shell.window(), nullptr);
    QVERIFY(!shell.startMove());
    shell.minimize();
    shell.maximize();
    shell.toggleMaximize();
    shell.close();
    QVERIFY(!shell.isMaximized());
    QVERIFY(!shell.isFullScreen());
}

QTEST_MAIN(TestWindowShell)
#include "tst_windowshell.moc"
