// The title bar's link to the window and to the host: the maximised flag
// of the Windows look and of the default look with its own window buttons,
// the rounded-corners request of the default look, and what is logged when
// either cannot be done.

#include "host/FakeColorScheme.h"
#include "host/WindowShell.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/TitleBarState.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::UiFixture;
using morvanta::testing::waitIdle;

namespace {

const char cornerLog[] = "Rounded corners plugin not available: Unknown command: enable_modern_window_style";

// The real store, the UI's shared objects and a window for the shell.
struct World : UiFixture {
    World()
    {
        store.configure();
        engine.addImportPath(QStringLiteral("qrc:/"));
        provideServices(engine, {&app, nullptr, &shell});
        window.resize(640, 480);
        window.show();
    }

    // A TitleBarState made by QML, as the title bar makes it.
    std::unique_ptr<TitleBarState> make(bool windowsLook, bool windowButtons = false)
    {
        QQmlComponent component(&engine);
        component.setData(windowsLook     ? "import Morvanta\nTitleBarState { windowsLook: true }"
                          : windowButtons ? "import Morvanta\nTitleBarState { windowButtons: true }"
                                          : "import Morvanta\nTitleBarState {}",
                          QUrl());
        std::unique_ptr<TitleBarState> state(qobject_cast<TitleBarState *>(component.create()));
        if (!state)
            qWarning() << component.errors();
        return state;
    }

    FakeColorScheme scheme;
    AppContext app{commands, scheme};
    QQmlEngine engine;
    WindowShell shell{nullptr};
    QWindow window;
};

void setMaximized(QWindow &window, bool maximized)
{
    if (maximized)
        window.showMaximized();
    else
        window.showNormal();
    QTRY_COMPARE(window.windowStates().testFlag(Qt::WindowMaximized), maximized);
}

} // namespace

class TestTitleBarState : public QObject {
    Q_OBJECT
private slots:
    void windowsLookFollowsTheWindow();
    void windowsLookStartsFromTheWindowsState();
    void windowsLookWithoutShellIsLogged();
    void defaultLookAsksForRoundedCornersEachTime();
    void defaultLookWithButtonsFollowsTheWindow();
    void changingTheLook();
};

void TestTitleBarState::windowsLookFollowsTheWindow()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, &world.shell});
    world.shell.setWindow(&world.window);

    auto state = world.make(true);
    QVERIFY(state);
    QCOMPARE(state->maximized(), false);
    QSignalSpy changed(state.get(), &TitleBarState::maximizedChanged);

    // Through the shell, as the window buttons do, and by the system.
    world.shell.toggleMaximize();
    QTRY_COMPARE(state->maximized(), true);
    setMaximized(world.window, false);
    QTRY_COMPARE(state->maximized(), false);
    setMaximized(world.window, true);
    QTRY_COMPARE(state->maximized(), true);
    QCOMPARE(changed.count(), 3);

    // A plain resize keeps the flag as the window says.
    setMaximized(world.window, false);
    world.window.resize(500, 400);
    QTRY_COMPARE(world.window.size(), QSize(500, 400));
    QCOMPARE(state->maximized(), false);

    // The Windows look sends no request to the host.
    QCOMPARE(world.app.client().pendingCount(), 0);
}

void TestTitleBarState::windowsLookStartsFromTheWindowsState()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, &world.shell});
    world.shell.setWindow(&world.window);
    setMaximized(world.window, true);

    auto state = world.make(true);
    QVERIFY(state);
    QCOMPARE(state->maximized(), true);
}

void TestTitleBarState::windowsLookWithoutShellIsLogged()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, nullptr});
    QTest::ignoreMessage(QtWarningMsg, "Cannot follow the window's maximised state: no window shell");
    auto state = world.make(true);
    QVERIFY(state);
    QCOMPARE(state->maximized(), false);
}

void TestTitleBarState::defaultLookAsksForRoundedCornersEachTime()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, &world.shell});
    world.shell.setWindow(&world.window);

    QTest::ignoreMessage(QtWarningMsg, cornerLog);
    auto first = world.make(false);
    QVERIFY(first);
    QCOMPARE(world.app.client().pendingCount(), 1);
    waitIdle(world.app.client());

    // Each bar that is made asks again; the answer is logged also when the
    // bar is gone by then.
    QTest::ignoreMessage(QtWarningMsg, cornerLog);
    auto second = world.make(false);
    QVERIFY(second);
    second.reset();
    waitIdle(world.app.client());

    // The default look does not follow the window.
    setMaximized(world.window, true);
    QCOMPARE(first->maximized(), false);
}

void TestTitleBarState::defaultLookWithButtonsFollowsTheWindow()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, &world.shell});
    world.shell.setWindow(&world.window);
    setMaximized(world.window, true);

    // Its own buttons (Linux): the window's state from the start and on,
    // and the corners are asked for all the same.
    QTest::ignoreMessage(QtWarningMsg, cornerLog);
    auto state = world.make(false, true);
    QVERIFY(state);
    QCOMPARE(state->maximized(), true);
    setMaximized(world.window, false);
    QTRY_COMPARE(state->maximized(), false);
    world.shell.toggleMaximize();
    QTRY_COMPARE(state->maximized(), true);
    waitIdle(world.app.client());

    // The buttons go (the system draws its own): nothing is followed.
    state->setWindowButtons(false);
    QCOMPARE(state->maximized(), false);
    setMaximized(world.window, false);
    setMaximized(world.window, true);
    QCOMPARE(state->maximized(), false);
    QCOMPARE(world.app.client().pendingCount(), 0);

    // And back.
    state->setWindowButtons(true);
    QCOMPARE(state->maximized(), true);
}

void TestTitleBarState::changingTheLook()
{
    World world;
    provideServices(world.engine, {&world.app, nullptr, &world.shell});
    world.shell.setWindow(&world.window);
    setMaximized(world.window, true);

    auto state = world.make(true);
    QVERIFY(state);
    QCOMPARE(state->maximized(), true);

    // To the default look: the flag drops, the window is no longer
    // followed, and the corners are asked for.
    QTest::ignoreMessage(QtWarningMsg, cornerLog);
    state->setWindowsLook(false);
    QCOMPARE(state->maximized(), false);
    waitIdle(world.app.client());
    setMaximized(world.window, false);
    setMaximized(world.window, true);
    QCOMPARE(state->maximized(), false);

    // Back to the Windows look: the window's state at once.
    state->setWindowsLook(true);
    QCOMPARE(state->maximized(), true);
    QCOMPARE(world.app.client().pendingCount(), 0);
}

QTEST_MAIN(TestTitleBarState)
#include "tst_titlebarstate.moc"
