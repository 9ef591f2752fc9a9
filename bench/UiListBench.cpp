// Figures for the listing as the screens use it: UseDays asks StoreClient for
// `db_scan` of the days, the store's thread answers, and UseDays turns the
// answer into its day summaries on the UI thread. Timed from reload() until
// its callback has run and the event loop is back, at 1,000, 3,650 and
// 10,000 realistic day records, each paired with the floor of reading the
// same files' bytes:
// - cold: a new day list with nothing kept by the store (the first listing
//   of a run);
// - new list: a new day list, as a screen that appears makes, while the
//   store keeps what an earlier list read;
// - warm: a repeat of one list with nothing changed.

#include "DayDataSet.h"
#include "RawFiles.h"

#include "host/CommandRouter.h"
#include "storage/RecordStore.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/UseDays.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using morvanta::Outcome;
using morvanta::RecordStore;
using morvanta::bench::DayDataSet;

DayDataSet *g_data = nullptr;
morvanta::UnsavedWrites *g_writes = nullptr;

bool readFloor(const std::string &folder, std::size_t &files)
{
    std::vector<std::string> names;
    if (!morvanta::bench::listJsonNames(folder, names))
        return false;
    files = 0;
    for (const std::string &name : names) {
        std::string text;
        if (!morvanta::bench::readWhole(folder + '/' + name, text))
            return false;
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        ++files;
    }
    return true;
}

// Reloads `days` and waits for it; answers the number of days it lists, or
// -1 when the load failed.
long reloadAndWait(morvanta::UseDays &days)
{
    QEventLoop loop;
    bool ok = false;
    days.reload([&](const Outcome &outcome) {
        ok = outcome.ok;
        loop.quit();
    });
    loop.exec();
    return ok ? static_cast<long>(days.summaries().size()) : -1;
}

enum class Mode { Cold, NewList, Warm };

void listing(benchmark::State &state, Mode mode)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const DayDataSet::Database *db = nullptr;
    try {
        db = &g_data->use(count);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string folder = (db->folder / "days").string();
    // The records were written a moment ago: keep them at once.
    RecordStore::setListingSettleTime(std::chrono::milliseconds(0));
    RecordStore::forgetListings();
    morvanta::UseDays days(*g_writes);
    if (reloadAndWait(days) != static_cast<long>(count)) {
        state.SkipWithError("UseDays listed the wrong number of days");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double listed = 0, floor = 0;
    for (auto _ : state) {
        if (mode == Mode::Cold)
            RecordStore::forgetListings(); // the store is idle between loads
        const auto t0 = Clock::now();
        long n = 0;
        if (mode != Mode::Warm) {
            // A screen that appears makes its own day list.
            morvanta::UseDays fresh(*g_writes);
            n = reloadAndWait(fresh);
        } else {
            n = reloadAndWait(days);
        }
        const auto t1 = Clock::now();
        std::size_t files = 0;
        if (n != static_cast<long>(count) || !readFloor(folder, files) || files != count) {
            state.SkipWithError("listing or floor failed");
            break;
        }
        const auto t2 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        listed += ms;
        floor += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(ms / 1000.0);
    }
    if (state.iterations() > 0 && floor > 0) {
        state.counters["floor_ms"] = floor / static_cast<double>(state.iterations());
        state.counters["ratio"] = listed / floor;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * db->bytes));
}

void ui_list_cold(benchmark::State &state)
{
    listing(state, Mode::Cold);
}

void ui_list_new(benchmark::State &state)
{
    listing(state, Mode::NewList);
}

void ui_list_warm(benchmark::State &state)
{
    listing(state, Mode::Warm);
}

} // namespace

BENCHMARK(ui_list_cold)->Arg(1000)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(ui_list_new)->Arg(1000)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(ui_list_warm)->Arg(1000)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        DayDataSet data; // points XDG_CONFIG_HOME away before Qt reads it
        QCoreApplication app(argc, argv);
        morvanta::CommandRouter router;
        morvanta::StoreClient client(router);
        morvanta::UnsavedWrites writes(client);
        g_data = &data;
        g_writes = &writes;
        benchmark::RunSpecifiedBenchmarks();
        g_writes = nullptr;
        g_data = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morvanta_bench_ui: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
