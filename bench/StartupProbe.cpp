// Start-up, screens and memory probe, driven by scripts/run-startup-bench.
//
//   morvanta_bench_startup app [--at-once] [PATH...]
//                                 the program as main.cpp starts it, on the
//                                 settings and database of $XDG_CONFIG_HOME
//   morvanta_bench_startup bare   a bare Qt Quick window with one rectangle
//
// Prints "first-frame" on standard output as soon as the first frame that
// shows Today with its day is on screen (for the bare window: its first
// frame); the caller times that line from the moment it started the
// process. The app also prints "renderer NAME": what drew its window
// ("software", Qt Quick's software renderer, or the graphics API, such as
// "opengl"; see host/RendererChoice.h), and "today-rss-kb N", its peak
// memory at that frame.
//
// Then the app waits until Today has listed the days (its office figures;
// with --at-once it goes on at once, as someone who leaves Today as soon as
// it shows), and goes to each PATH in turn (by default /history, /, /history,
// /reports, /, /reports: each of History and Reports opened a first time and
// again after going back to Today). For each it prints "step PATH MS": the
// milliseconds from asking the router for the path to the first frame on
// screen that shows the screen finished loading (History without its
// loading state, Reports not loading, Today with its day, the search
// screen "/search" with "task" typed and results found); after Today it
// also waits for its listing of the days before going on, so that every
// step starts with the store idle. Last, both print "peak-rss-kb N" (VmHWM)
// and quit.
//
// Only the program's entry points (Program, AppContext, Router) and items
// found by objectName are used, so the probe builds against earlier
// versions of the program too, for comparing them.

#include "ui/frame/AppContext.h"
#include "ui/frame/Program.h"
#include "ui/frame/Router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

namespace {

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

const char *rendererName(QQuickWindow *window)
{
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "opengl";
    case QSGRendererInterface::Vulkan:
        return "vulkan";
    default:
        return "other";
    }
}

void say(const char *text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The clock every step is timed on, started with the process's main().
QElapsedTimer g_clock;

// Calls `done(swappedNs)` once a frame that was synchronised while `ready`
// held has been swapped; `swappedNs` is g_clock's time at the swap. `ready`
// is checked on this thread as each frame starts (afterAnimating, before the
// scene is synchronised); the render thread notes, while it synchronises
// that frame, whether it was ready, and says so once that same frame is on
// screen. A frame synchronised before the scene was ready does not count
// even when its swap is reported later.
void onFirstFrameWhen(QQuickWindow *window, std::function<bool()> ready, std::function<void(qint64)> done)
{
    struct State {
        std::atomic<bool> wanted{false};   // this thread: the frame being prepared is ready
        std::atomic<bool> synced{false};   // render thread: a ready frame was synchronised
        std::atomic<bool> finished{false};
        std::atomic<qint64> swappedNs{0};
        QList<QMetaObject::Connection> connections;
    };
    auto state = std::make_shared<State>();
    state->connections << QObject::connect(window, &QQuickWindow::afterAnimating, window, [=] {
        if (!state->wanted && ready())
            state->wanted = true;
    });
    state->connections << QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [=] {
        // The main thread waits while this runs.
        if (state->wanted)
            state->synced = true;
    }, Qt::DirectConnection);
    state->connections << QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (!state->synced || state->finished.exchange(true))
            return;
        state->swappedNs = g_clock.nsecsElapsed();
        QMetaObject::invokeMethod(window, [=] {
            for (const QMetaObject::Connection &connection : std::as_const(state->connections))
                QObject::disconnect(connection);
            done(state->swappedNs.load());
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    // A scene that settles without any further change draws no more frames.
    auto poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        if (!state->finished)
            window->update();
        else
            poll->deleteLater();
    });
    poll->start(16);
}

// Calls `done` on this thread as soon as `ready` holds, looking at each
// frame and at a short interval (a settled scene draws no frames).
void whenTrue(QObject *context, std::function<bool()> ready, std::function<void()> done)
{
    auto poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [=] {
        if (!ready())
            return;
        poll->stop();
        poll->deleteLater();
        done();
    });
    poll->start(5);
}

int runBare(QApplication &app)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(700, 600);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.show();
    onFirstFrameWhen(&view, [] { return true; }, [&](qint64) {
        say("first-frame");
        QTimer::singleShot(1000, &app, [&] {
            std::printf("peak-rss-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            app.quit();
        });
    });
    return app.exec();
}

// What a path's screen shows once it has finished loading.
struct Screen {
    const char *objectName;
    std::function<bool(QQuickItem *)> loaded;
};

Screen screenOf(const QString &path)
{
    if (path == QLatin1String("/history"))
        return {"historyPage", [](QQuickItem *page) { return page->property("view").toString() != QLatin1String("loading"); }};
    if (path == QLatin1String("/reports"))
        return {"reportsPage", [](QQuickItem *page) { return !page->property("loading").toBool(); }};
    if (path == QLatin1String("/search")) {
        // The search screen with a word typed and its first results drawn.
        return {"searchPage", [](QQuickItem *page) {
                    QObject *field = page->property("field").value<QObject *>();
                    QObject *model = page->property("model").value<QObject *>();
                    if (!field || !model)
                        return false;
                    if (field->property("text").toString().isEmpty())
                        field->setProperty("text", QStringLiteral("task"));
                    return model->property("ready").toBool() && model->property("count").toInt() > 0;
                }};
    }
    return {"dayEditor", [](QQuickItem *editor) { return editor->property("ready").toBool(); }};
}

// Whether Today's listing of the days (for its office figures) has answered.
bool todayListed(QQuickItem *root)
{
    QQuickItem *editor = findItem(root, QStringLiteral("dayEditor"));
    if (!editor)
        return false;
    QObject *days = editor->property("dayList").value<QObject *>();
    return days && !days->property("loading").toBool();
}

class AppRun {
public:
    AppRun(QApplication &app, morvanta::AppContext &ui, QQuickWindow *window, QStringList paths, bool atOnce)
        : m_app(app), m_ui(ui), m_window(window), m_root(window->contentItem()), m_paths(std::move(paths)),
          m_atOnce(atOnce)
    {
    }

    void start()
    {
        const Screen today = screenOf(QStringLiteral("/"));
        onFirstFrameWhen(m_window, [this, today] { return isLoaded(today, nullptr); }, [this](qint64) {
            say("first-frame");
            std::printf("renderer %s\n", rendererName(m_window));
            std::printf("today-rss-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            if (m_atOnce)
                next();
            else
                whenTrue(m_window, [this] { return todayListed(m_root); }, [this] { next(); });
        });
    }

private:
    bool isLoaded(const Screen &screen, const QQuickItem *before) const
    {
        QQuickItem *item = findItem(m_root, QString::fromLatin1(screen.objectName));
        return item && item != before && screen.loaded(item);
    }

    void next()
    {
        if (m_step == m_paths.size()) {
            // Let the last frames and any late answers land.
            QTimer::singleShot(500, &m_app, [this] {
                std::printf("peak-rss-kb %ld\n", peakRssKb());
                std::fflush(stdout);
                m_app.quit();
            });
            return;
        }
        const QString path = m_paths.at(m_step++);
        const Screen screen = screenOf(path);
        // The screen shown before, when it is the same kind, does not count.
        const QPointer<QQuickItem> before = findItem(m_root, QString::fromLatin1(screen.objectName));
        const qint64 asked = g_clock.nsecsElapsed();
        m_ui.router().navigate(path);
        onFirstFrameWhen(m_window, [this, screen, before] { return isLoaded(screen, before.data()); },
                         [this, path, asked](qint64 swapped) {
                             std::printf("step %s %.2f\n", qPrintable(path), double(swapped - asked) / 1e6);
                             std::fflush(stdout);
                             if (screenOf(path).objectName == QLatin1String("dayEditor"))
                                 whenTrue(m_window, [this] { return todayListed(m_root); }, [this] { next(); });
                             else
                                 next();
                         });
    }

    QApplication &m_app;
    morvanta::AppContext &m_ui;
    QQuickWindow *m_window;
    QQuickItem *m_root;
    QStringList m_paths;
    bool m_atOnce = false;
    qsizetype m_step = 0;
};

int runApp(QApplication &app, QStringList paths, bool atOnce)
{
    // The program exactly as main.cpp starts it.
    morvanta::Program program;
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    if (paths.isEmpty())
        paths = {QStringLiteral("/history"), QStringLiteral("/"), QStringLiteral("/history"),
                 QStringLiteral("/reports"), QStringLiteral("/"), QStringLiteral("/reports")};
    AppRun run(app, program.ui(), program.window(), std::move(paths), atOnce);
    run.start();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    g_clock.start();
    QApplication app(argc, argv);
    // A run that stalls (a screen that never finishes loading) fails rather
    // than hangs the benchmark.
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "morvanta_bench_startup: gave up after 120 s\n");
        std::fflush(stdout);
        std::_Exit(3);
    });
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("bare"))
        return runBare(app);
    if (mode == QLatin1String("app")) {
        QStringList paths;
        bool atOnce = false;
        for (int i = 2; i < argc; ++i) {
            const QString argument = QString::fromLocal8Bit(argv[i]);
            if (argument == QLatin1String("--at-once"))
                atOnce = true;
            else
                paths << argument;
        }
        return runApp(app, paths, atOnce);
    }
    std::fprintf(stderr, "usage: morvanta_bench_startup app [--at-once] [PATH...] | bare\n");
    return 2;
}
