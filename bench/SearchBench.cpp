// Figures for the search as the search screen uses it: SearchModel over the
// session's DaySearch index, on 3,650 and 10,000 realistic day records
// (DayDataSet):
// - warm: a word typed with the index built (the query set, the search run
//   and the first ten rows made, as the screen draws them), alternating
//   between two words so that each iteration searches; for a common word
//   ("release": thousands of days), a ticket ("abc-123") and a prefix
//   ("re" and "rev": every word that starts so);
// - first: the first search of a session, from making the model (which
//   lists the days and builds the index on a pool thread) to the results
//   of a word; with the store's listing kept (as after Today listed the
//   days, the usual case) and with nothing kept (the store's first reading
//   of every file);
// - the index's own memory beside the documents the store keeps.
// The program's peak memory with and without the index is measured by
// scripts/run-startup-bench --search.

#include "DayDataSet.h"

#include "host/CommandRouter.h"
#include "storage/RecordStore.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/history/SearchModel.h"
#include "ui/records/DaySearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using morvanta::DaySearch;
using morvanta::RecordStore;
using morvanta::SearchModel;
using morvanta::bench::DayDataSet;

DayDataSet *g_data = nullptr;
morvanta::CommandRouter *g_router = nullptr;

// One store session: what a run of the program has.
struct Session {
    morvanta::StoreClient client{*g_router};
    morvanta::UnsavedWrites writes{client};
};

bool waitReady(SearchModel &model)
{
    if (model.ready())
        return true;
    QEventLoop loop;
    QObject::connect(&model, &SearchModel::readyChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return model.ready();
}

// What the screen reads of the first rows it draws.
void readRows(SearchModel &model)
{
    const int shown = std::min(model.count(), 10);
    for (int row = 0; row < shown; ++row) {
        QVariant name = model.data(model.index(row), SearchModel::AccessibleNameRole);
        QVariant matches = model.data(model.index(row), SearchModel::MatchesRole);
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(matches);
    }
}

bool useDays(benchmark::State &state, std::size_t count)
{
    try {
        g_data->use(count);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return false;
    }
    RecordStore::setListingSettleTime(std::chrono::milliseconds(0));
    return true;
}

void warm(benchmark::State &state, const char *word, const char *other)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    if (!useDays(state, count))
        return;
    Session session;
    SearchModel model(session.writes, nullptr);
    if (!waitReady(model) || DaySearch::of(session.writes).index().dayCount() != count) {
        state.SkipWithError("the index did not take every day");
        return;
    }
    model.setQuery(QString::fromUtf8(word));
    const int found = model.count();
    if (found == 0) {
        state.SkipWithError("the word finds nothing");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        model.setQuery(QString::fromUtf8(flip ? other : word));
        readRows(model);
    }
    state.counters["days_found"] = found;
    state.counters["index_mb"] = double(DaySearch::of(session.writes).index().memoryBytes()) / (1024.0 * 1024.0);
}

void search_warm_word(benchmark::State &state)
{
    warm(state, "release", "review");
}

void search_warm_ticket(benchmark::State &state)
{
    warm(state, "abc-123", "abc-124");
}

void search_warm_prefix(benchmark::State &state)
{
    warm(state, "re", "rev");
}

void first(benchmark::State &state, bool storeKept)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    if (!useDays(state, count))
        return;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>();
        if (!storeKept)
            RecordStore::forgetListings();
        else {
            // The listing Today made at start.
            morvanta::RecordScan scan;
            RecordStore::scanRecords("days", scan);
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        {
            SearchModel model(session->writes, nullptr);
            model.setQuery(QStringLiteral("release"));
            if (!waitReady(model) || model.count() == 0) {
                state.SkipWithError("the first search found nothing");
                break;
            }
            readRows(model);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

void search_first_kept(benchmark::State &state)
{
    first(state, true);
}

void search_first_cold(benchmark::State &state)
{
    first(state, false);
}

} // namespace

BENCHMARK(search_warm_word)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(search_warm_ticket)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(search_warm_prefix)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(search_first_kept)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(search_first_cold)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        DayDataSet data; // points XDG_CONFIG_HOME away before Qt reads it
        QCoreApplication app(argc, argv);
        morvanta::CommandRouter router;
        g_data = &data;
        g_router = &router;
        benchmark::RunSpecifiedBenchmarks();
        g_router = nullptr;
        g_data = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morvanta_bench_search: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
