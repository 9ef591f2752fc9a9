// Figures for the record store on realistic day databases: listing a whole
// schema, finding the previous day, writing one day, and the floor for the
// listing (reading the same files' bytes with nothing else done to them).
//
// The record files are fresh from being written, so every figure is for a
// warm page cache.

#include "DayDataSet.h"
#include "RawFiles.h"

#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using morvanta::Json;
using morvanta::RecordStore;
using morvanta::bench::DayDataSet;

DayDataSet *g_data = nullptr;

// The database with `count` records, made current; nothing when it cannot be
// built (the benchmark is then skipped with the cause).
const DayDataSet::Database *database(benchmark::State &state, std::size_t count)
{
    try {
        const auto started = std::chrono::steady_clock::now();
        const bool fresh = !g_data->has(count);
        const auto &db = g_data->use(count);
        if (fresh) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            std::fprintf(stderr, "(built %zu day records, %zu bytes, in %.1f s)\n", db.count, db.bytes,
                         took.count());
        }
        return &db;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void setProcessed(benchmark::State &state, std::size_t items, std::size_t bytes)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * items));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// RecordStore::dbList("days"): read and parse every record. The answer is
// dropped inside the loop, so freeing it is counted too.
void db_list(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    for (auto _ : state) {
        auto listed = RecordStore::dbList("days");
        if (!listed.ok || listed.value.size() != db->count) {
            state.SkipWithError(listed.ok ? "dbList answered the wrong number of records" : listed.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(listed);
    }
    setProcessed(state, db->count, db->bytes);
}

// List `folder` and read every record file whole into its own std::string,
// the way the store reads them, and nothing more.
bool readFloor(const std::string &folder, std::size_t &files, std::size_t &bytes)
{
    std::vector<std::string> names;
    if (!morvanta::bench::listJsonNames(folder, names))
        return false;
    files = 0;
    bytes = 0;
    std::string path = folder + '/';
    const std::size_t base = path.size();
    for (const std::string &name : names) {
        path.resize(base);
        path += name;
        std::string text;
        if (!morvanta::bench::readWhole(path, text))
            return false;
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        ++files;
        bytes += text.size();
    }
    return true;
}

// The floor for db_list: readFloor on the same folder (no UTF-8 check, no
// parsing, nothing kept).
void floor_read_files(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string folder = (db->folder / "days").string();
    std::size_t files = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (!readFloor(folder, files, bytes)) {
            state.SkipWithError("cannot read the schema folder");
            break;
        }
    }
    if (files != db->count)
        state.SkipWithError("read the wrong number of files");
    setProcessed(state, files, bytes);
}

// db_list and the floor back to back in every iteration, so both see the
// same load on a shared machine: `ratio` is db_list's time over the floor's.
void db_list_vs_floor(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string folder = (db->folder / "days").string();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> listing{}, floor{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            auto listed = RecordStore::dbList("days");
            if (!listed.ok || listed.value.size() != db->count) {
                state.SkipWithError("dbList failed");
                break;
            }
            benchmark::DoNotOptimize(listed);
        }
        const auto t1 = Clock::now();
        std::size_t files = 0, bytes = 0;
        if (!readFloor(folder, files, bytes) || files != db->count) {
            state.SkipWithError("cannot read the schema folder");
            break;
        }
        const auto t2 = Clock::now();
        listing += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    if (state.iterations() > 0 && floor.count() > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["list_ms"] = listing.count() / n;
        state.counters["floor_ms"] = floor.count() / n;
        state.counters["ratio"] = listing / floor;
    }
}

// RecordStore::dbGetPrevious("days", today): list every name, read and parse
// the newest record before today.
void db_get_previous(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string expected = DayDataSet::dateId(1);
    const auto check = RecordStore::dbGetPrevious("days", db->newestId);
    if (!check.ok || !check.value.is_object() || check.value.value("id", "") != expected) {
        state.SkipWithError(check.ok ? "dbGetPrevious answered the wrong record" : check.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto previous = RecordStore::dbGetPrevious("days", db->newestId);
        if (!previous.ok) {
            state.SkipWithError(previous.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(previous);
    }
    // Items: names considered; bytes: the one record read.
    setProcessed(state, db->count,
                 static_cast<std::size_t>(std::filesystem::file_size(db->folder / "days" / (expected + ".json"))));
}

// RecordStore::dbSet of one existing day: serialise and replace the file
// crash-safely (write, flush to disk, rename, flush the folder). Alternates
// between two versions of the record of equal size.
void db_set(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::size_t index = db->count / 2;
    const std::string id = DayDataSet::dateId(index);
    Json versions[2] = {DayDataSet::dayRecord(index), DayDataSet::dayRecord(index)};
    // Every note starts with a capital letter; the other version starts in
    // lower case, so both files have the same size.
    std::string &notes = versions[1]["notes"].get_ref<std::string &>();
    notes[0] = static_cast<char>(notes[0] ^ 0x20);
    std::string cause;
    const auto text = morvanta::jsonformat::writeRecord(versions[0], cause);
    if (!text) {
        state.SkipWithError(cause.c_str());
        return;
    }
    const std::size_t recordBytes = text->size();

    std::size_t turn = 0;
    for (auto _ : state) {
        const auto written = RecordStore::dbSet("days", id, versions[turn++ & 1]);
        if (!written.ok) {
            state.SkipWithError(written.error.c_str());
            break;
        }
    }
    setProcessed(state, 1, recordBytes);
}

} // namespace

BENCHMARK(db_list)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(db_list)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(floor_read_files)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(db_list_vs_floor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(db_get_previous)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(db_set)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        DayDataSet data;
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        g_data = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morvanta_bench_store: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
