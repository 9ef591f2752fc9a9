// History's calendar on ten years of day records, in the program as
// main.cpp starts it: History is opened on 3,650 records (DayDataSet), then
// each figure is timed from the change to the swap of the first frame that
// shows it:
// - calendar_switch: the table switched to the calendar (the calendar is
//   made anew each time, as the switch makes it), and back, untimed;
// - calendar_month: the calendar moved a month on or back, as Page Down and
//   Page Up move it;
// - calendar_year_month: the same on the year's twelve months.
// Warm: one round of each is done before the timing. `sync_ms` is the part
// before the frame (the model and the items updated); the goal is the whole
// figure under 50 ms.

#include "DayDataSet.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/Program.h"
#include "ui/frame/Router.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using morvanta::bench::DayDataSet;

morvanta::Program *g_program = nullptr;

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Spins the event loop until `ready` holds, at most `ms`.
bool waitFor(const std::function<bool()> &ready, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Waits for the next frame to be swapped; a scene that has nothing new is
// asked to draw.
bool nextFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    }, Qt::QueuedConnection);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    window->update();
    loop.exec();
    QObject::disconnect(connection);
    return swapped;
}

QQuickItem *historyPage()
{
    return findItem(g_program->window()->contentItem(), QStringLiteral("historyPage"));
}

QObject *calendarModel(QQuickItem *page)
{
    QObject *view = page->property("calendar").value<QObject *>();
    return view ? view->property("calendar").value<QObject *>() : nullptr;
}

// History on 3,650 records, with the table shown.
QQuickItem *openHistory(benchmark::State &state)
{
    g_program->ui().router().navigate(QStringLiteral("/history"));
    if (!waitFor([] {
            QQuickItem *page = historyPage();
            return page && page->property("view").toString() == QLatin1String("list");
        })) {
        state.SkipWithError("History did not show its list");
        return nullptr;
    }
    return historyPage();
}

template <typename Change>
void timeFrames(benchmark::State &state, Change change, const std::function<void()> &between = {})
{
    QQuickWindow *window = g_program->window();
    using Clock = std::chrono::steady_clock;
    double sync = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!change()) {
            state.SkipWithError("the change did not take");
            break;
        }
        const auto t1 = Clock::now();
        if (!nextFrame(window)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        const auto t2 = Clock::now();
        sync += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        if (between) {
            state.PauseTiming();
            between();
            state.ResumeTiming();
        }
    }
    if (state.iterations() > 0)
        state.counters["sync_ms"] = sync / static_cast<double>(state.iterations());
}

void calendar_switch(benchmark::State &state)
{
    QQuickItem *page = openHistory(state);
    if (!page)
        return;
    QQuickWindow *window = g_program->window();
    const auto show = [page](bool shown) {
        page->setProperty("calendarShown", shown);
        return page->property("view").toString() == (shown ? QLatin1String("calendar") : QLatin1String("list"))
               && (!shown || calendarModel(page));
    };
    // Warm: once there and back.
    show(true);
    nextFrame(window);
    show(false);
    nextFrame(window);
    QObject *before = nullptr;
    timeFrames(state, [&] {
        const bool ok = show(true);
        // A calendar made anew, not the one before.
        QObject *made = page->property("calendar").value<QObject *>();
        const bool fresh = made != before;
        before = made;
        return ok && fresh;
    }, [&] {
        show(false);
        nextFrame(window);
    });
    show(false);
    nextFrame(window);
}

void month(benchmark::State &state, bool year)
{
    QQuickItem *page = openHistory(state);
    if (!page)
        return;
    QQuickWindow *window = g_program->window();
    page->setProperty("calendarShown", true);
    QObject *model = calendarModel(page);
    if (!model) {
        state.SkipWithError("no calendar");
        return;
    }
    model->setProperty("yearShown", year);
    // Into the years with records (they end on 2026-12-15).
    model->setProperty("selected", QStringLiteral("2026-06-15"));
    nextFrame(window);
    int step = 1;
    QMetaObject::invokeMethod(model, "moveMonths", Q_ARG(int, 1));
    nextFrame(window);
    timeFrames(state, [&] {
        // Back and forth, so every month shown has records.
        step = -step;
        const QString before = model->property("monthId").toString();
        QMetaObject::invokeMethod(model, "moveMonths", Q_ARG(int, step));
        return model->property("monthId").toString() != before;
    });
    page->setProperty("calendarShown", false);
    nextFrame(window);
}

void calendar_month(benchmark::State &state)
{
    month(state, false);
}

void calendar_year_month(benchmark::State &state)
{
    month(state, true);
}

} // namespace

BENCHMARK(calendar_switch)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(calendar_month)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(calendar_year_month)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DayDataSet data; // points XDG_CONFIG_HOME away before Qt reads it
    QApplication app(argc, argv);
    try {
        data.use(3650);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morvanta_bench_calendar: %s\n", e.what());
        return 1;
    }
    morvanta::Program program;
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    g_program = &program;
    benchmark::RunSpecifiedBenchmarks();
    g_program = nullptr;
    benchmark::Shutdown();
    app.processEvents();
    program.finish();
    return 0;
}
