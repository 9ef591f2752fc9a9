// Start-up and memory probe, driven by scripts/run-startup-bench.
//
//   morvanta_bench_startup app    the program as main.cpp starts it, on the
//                                 settings and database of $XDG_CONFIG_HOME
//   morvanta_bench_startup bare   a bare Qt Quick window with one rectangle
//
// The app also prints "renderer NAME": what drew its window ("software",
// Qt Quick's software renderer, or the graphics API, such as "opengl"; see
// host/RendererChoice.h).
// Prints "first-frame" on standard output as soon as the first frame that
// shows Today with its day is on screen (for the bare window: its first
// frame); the caller times that line from the moment it started the
// process. Then the app opens History and Reports, each until it has
// finished loading and drawn, and both print "peak-rss-kb N" (VmHWM) and
// quit.

#include "ui/frame/AppContext.h"
#include "ui/frame/Program.h"
#include "ui/frame/Router.h"

#include <QApplication>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <atomic>
#include <cstdio>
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

// Calls `done` once a frame that was synchronised while `ready` held has
// been swapped. `ready` is checked on this thread as each frame starts
// (afterAnimating, before the scene is synchronised); the render thread
// notes, while it synchronises that frame, whether it was ready, and says
// so once that same frame is on screen. A frame synchronised before the
// scene was ready does not count even when its swap is reported later.
void onFirstFrameWhen(QQuickWindow *window, std::function<bool()> ready, std::function<void()> done)
{
    struct State {
        std::atomic<bool> wanted{false};   // this thread: the frame being prepared is ready
        std::atomic<bool> synced{false};   // render thread: a ready frame was synchronised
        std::atomic<bool> finished{false};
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
        QMetaObject::invokeMethod(window, [=] {
            for (const QMetaObject::Connection &connection : std::as_const(state->connections))
                QObject::disconnect(connection);
            done();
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

int runBare(QApplication &app)
{
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(700, 600);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"white\" }", QUrl());
    view.setContent(QUrl(), &component, component.create());
    view.show();
    onFirstFrameWhen(&view, [] { return true; }, [&] {
        say("first-frame");
        QTimer::singleShot(1000, &app, [&] {
            std::printf("peak-rss-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            app.quit();
        });
    });
    return app.exec();
}

int runApp(QApplication &app)
{
    // The program exactly as main.cpp starts it.
    morvanta::Program program;
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    morvanta::AppContext *ui = &program.ui();
    QQuickWindow *window = program.window();
    QQuickItem *root = window->contentItem();

    const auto itemReady = [root](const char *name, const char *property, bool wanted) {
        return [root, name, property, wanted] {
            QQuickItem *item = findItem(root, QString::fromLatin1(name));
            return item && item->property(property).toBool() == wanted;
        };
    };
    onFirstFrameWhen(window, itemReady("dayEditor", "ready", true), [&, window, itemReady] {
        say("first-frame");
        std::printf("renderer %s\n", rendererName(window));
        std::printf("today-rss-kb %ld\n", peakRssKb());
        std::fflush(stdout);
        ui->router().navigate(QStringLiteral("/history"));
        onFirstFrameWhen(window, [root] {
            QQuickItem *page = findItem(root, QStringLiteral("historyPage"));
            return page && page->property("view").toString() != QLatin1String("loading");
        }, [&, window, itemReady] {
            ui->router().navigate(QStringLiteral("/reports"));
            onFirstFrameWhen(window, itemReady("reportsPage", "loading", false), [&] {
                // Let the last frames and any late answers land.
                QTimer::singleShot(500, &app, [&] {
                    std::printf("peak-rss-kb %ld\n", peakRssKb());
                    std::fflush(stdout);
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("bare"))
        return runBare(app);
    if (mode == QLatin1String("app"))
        return runApp(app);
    std::fprintf(stderr, "usage: morvanta_bench_startup app|bare\n");
    return 2;
}
