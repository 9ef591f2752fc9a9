// The program's start-up: the real start scene from the compiled QML module
// in the main window, and the fatal report when the scene cannot be loaded.

#include "host/Platform.h"
#include "host/SignalWatcher.h"
#include "host/StartUp.h"
#include "support/TempStore.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/StoreClient.h"

#include <QApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <csignal>
#include <cstdlib>

// Starts the program in-process. Each test builds its own StartUp, calls run() and looks at what
// it left behind: application properties, window, scene and messages, or the fatal report. In the
// two tests that succeed, a callback passed to setEnginePreparation builds the AppContext and
// hands it to the QML engine while run() is still going, so ui is filled only once run() returns.
// A temporary store is configured before StartUp exists. The failing starts set no preparation and
// only pass run() a bad scene.
Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;

namespace {

// Collects every warning and error Qt reports while it is installed.
class MessageLog {
public:
    // The list is static and would still hold an earlier log's messages, so it is emptied first.
    MessageLog() { s_messages.clear(), s_previous = qInstallMessageHandler(&collect); }
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    const QStringList &messages() const { return s_messages; }

private:
    // Qt takes a plain function as handler, so this is static and keeps its state in static
    // members.
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages << text;
        // Passing the text on keeps Qt Test's own message output working.
        s_previous(type, context, text);
    }
    // Shared by all instances, so only one log may exist at a time: a second one would store
    // collect itself as the previous handler, and collect would then call itself without end.
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

// As main.cpp does: the scene needs the UI's shared objects.
void provideUi(QQmlEngine &engine, StartUp &startUp, std::unique_ptr<AppContext> &ui)
{
    // Dereferences commands() and colorScheme(), so StartUp must already have both; it is
    // therefore called from the preparation callback, not before run().
    ui = std::make_unique<AppContext>(*startUp.commands(), *startUp.colorScheme());
    provideServices(engine, {ui.get(), startUp.platform(), &startUp.windowShell()});
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheMainScene();
    void endSignalDuringStartUpIsKept();
    void fatalReportWhenTheSceneFails_data();
    void fatalReportWhenTheSceneFails();

private:
    // A member, because the data function writes the scene files and the test loads them later,
    // once per row; the folder goes when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestStartUp::startsWithTheMainScene()
{
    morvanta::testing::TempStore store;
    store.configure();
    MessageLog log;
    // Declared before startUp and so destroyed after it: the bare pointer given to the engine
    // stays valid until StartUp is gone.
    std::unique_ptr<AppContext> ui;
    StartUp startUp;
    startUp.setEnginePreparation([&](QQmlEngine &engine) { provideUi(engine, startUp, ui); });
    QVERIFY2(startUp.run(), qPrintable(startUp.fatalReport()));
    ui->start();
    QVERIFY(startUp.fatalReport().isEmpty());
    QVERIFY(startUp.commands());

    QCOMPARE(QApplication::applicationName(), QStringLiteral("Morvanta"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("0.4.0"));
    QCOMPARE(QApplication::desktopFileName(), QStringLiteral("com.morvanta.Morvanta"));
    QCOMPARE(QApplication::organizationDomain(), QStringLiteral("com.morvanta"));
    QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // The icon is drawn from the favicon's source: it looks like the favicon.
    const QImage icon = QApplication::windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage favicon = QImage(QStringLiteral(":/assets/favicon.png")).convertToFormat(QImage::Format_ARGB32);
    // Equal sizes are required before the loop, which takes its bounds from the icon and reads the
    // favicon at the same coordinates.
    QCOMPARE(icon.size(), favicon.size());
    // Counts pixels where at least one channel is off by more than 48: red 200 against 152 still
    // passes, 200 against 151 counts. Up to 32 of the 1024 pixels, about 3 %, may differ.
    int differing = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor a = icon.pixelColor(x, y), b = favicon.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > 48 || std::abs(a.green() - b.green()) > 48 ||
                std::abs(a.blue() - b.blue()) > 48 || std::abs(a.alpha() - b.alpha()) > 48)
                ++differing;
        }
    }
    // Anti-aliased edges may differ a little between the two renderers.
    QVERIFY2(differing <= 32, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));

    QQuickView *window = startUp.mainWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("Morvanta"));
    QCOMPARE(window->size(), QSize(700, 600));
    QCOMPARE(window->minimumSize(), QSize(700, 400));
    QVERIFY(window->flags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->windowStates(), Qt::WindowNoState);
    QCOMPARE(startUp.windowShell().window(), window);

    // The scene is the module's Main.qml and fills the window.
    QQuickItem *page = window->rootObject();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("mainPage"));
    QCOMPARE(page->size(), QSizeF(700, 600));
    window->resize(820, 640);
    // A resize may reach the scene only through later events, so the size is polled rather than
    // compared once.
    QTRY_COMPARE(page->size(), QSizeF(820, 640));

    // The default look asks for rounded corners, which the host refuses;
    // that is the only message.
    QTRY_COMPARE(ui->client().pendingCount(), 0);
    // The whole list is compared, and the log was installed before StartUp was made, so one
    // further warning from anywhere in the start-up fails here. The wait for zero pending requests
    // comes first because the refusal arrives with a reply.
    QCOMPARE(log.messages(), QStringList{QStringLiteral(
                                 "Rounded corners plugin not available: Unknown command: enable_modern_window_style")});
}

void TestStartUp::endSignalDuringStartUpIsKept()
{
    // A logout while the window is being made: held, the request to end
    // waits for the program, which listens only once the window is up,
    // though the start-up processes events meanwhile.
    morvanta::testing::TempStore store;
    store.configure();
    // Must exist before the signal is raised: without a handler, SIGTERM ends the test process.
    SignalWatcher endSignals{SIGTERM};
    endSignals.setHeld(true);
    std::unique_ptr<AppContext> ui;
    StartUp startUp;
    startUp.setEnginePreparation([&](QQmlEngine &engine) {
        provideUi(engine, startUp, ui);
        // Raised inside run(), after the services are provided.
        std::raise(SIGTERM);
    });
    QVERIFY2(startUp.run(), qPrintable(startUp.fatalReport()));
    // The spy is connected only after run(), as the program would be. A signal sent out during
    // start-up would be missed here, and the wait further down would time out.
    QSignalSpy received(&endSignals, &SignalWatcher::received);
    // Runs the event loop for a while to show that the hold, not a lack of event processing, keeps
    // the signal back.
    QTest::qWait(100);
    QCOMPARE(received.count(), 0);
    endSignals.setHeld(false);
    // wait() counts only what arrives after it begins, so the released signal has to come through
    // the event loop, not from within setHeld(false).
    QVERIFY(received.wait(2000));
    QCOMPARE(received.first().first().toInt(), SIGTERM);
}

void TestStartUp::fatalReportWhenTheSceneFails_data()
{
    QVERIFY(m_dir.isValid());
    // Returns the file's URL. The QFile is closed on return, so the text is on disk before a scene
    // is loaded from it. A failed write aborts the run, since the rows would otherwise test a
    // missing file.
    auto write = [this](const char *name, const QByteArray &text) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", name);
        return QUrl::fromLocalFile(file.fileName());
    };

    QTest::addColumn<QUrl>("scene");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing resource") << QUrl(QStringLiteral("qrc:/Morvanta/Missing.qml"))
                                      << QStringLiteral("qrc:/Morvanta/Missing.qml: No such file or directory");
    QTest::newRow("syntax error") << write("Broken.qml", "import QtQuick\nItem {\n  width: \n")
                                  << QStringLiteral("Broken.qml:4");
    QTest::newRow("unknown type") << write("Unknown.qml", "import QtQuick\nItem { Nonesuch {} }\n")
                                  << QStringLiteral("Nonesuch is not a type");
    // This is valid QML and loads without errors, so the cause has to come from a check of the
    // root object's type.
    QTest::newRow("root is not an item") << write("NotAnItem.qml", "import QtQml\nQtObject {}\n")
                                         << QStringLiteral("The scene's root object is not an Item.");
}

void TestStartUp::fatalReportWhenTheSceneFails()
{
    QFETCH(QUrl, scene);
    QFETCH(QString, cause);

    StartUp startUp;
    QVERIFY(!startUp.run(scene));
    // A failed start must leave no half-made window, neither in StartUp nor in the window shell.
    QCOMPARE(startUp.mainWindow(), nullptr);
    QCOMPARE(startUp.windowShell().window(), nullptr);
    const QString report = startUp.fatalReport();
    QVERIFY2(report.startsWith(
                 QStringLiteral("Morvanta could not start: the main window could not be created from %1.\n")
                     .arg(scene.toString())),
             qPrintable(report));
    // Only part of the cause is looked for, because the full text of most rows would include the
    // temporary folder's path.
    QVERIFY2(report.contains(cause), qPrintable(report));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
