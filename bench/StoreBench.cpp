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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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

// RecordStore::dbList("days"): the command's JSON answer, a tree of every
// record, built from nothing kept. The answer is dropped inside the loop, so
// freeing it is counted too.
void db_list(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        RecordStore::forgetListings();
        state.ResumeTiming();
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

// db_list's JSON answer (nothing kept) and the floor back to back in every
// iteration, so both see the same load on a shared machine: `ratio` is
// db_list's time over the floor's.
void db_list_vs_floor(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string folder = (db->folder / "days").string();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> listing{}, floor{};
    for (auto _ : state) {
        RecordStore::forgetListings();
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

// One listing (answer dropped inside, so freeing it is counted) and then the
// floor on the same folder; answers false when either fails. The listing is
// the one the program and the tool use: the records as the store keeps them.
bool timeListingAndFloor(benchmark::State &state, const DayDataSet::Database &db, const std::string &folder,
                         double &listMs, double &floorMs)
{
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    {
        std::vector<morvanta::ListedRecord> listed;
        const auto error = RecordStore::listRecords("days", listed);
        if (error || listed.size() != db.count) {
            state.SkipWithError(error ? error->text.c_str() : "the listing answered the wrong number of records");
            return false;
        }
        benchmark::DoNotOptimize(listed);
    }
    const auto t1 = Clock::now();
    std::size_t files = 0, bytes = 0;
    if (!readFloor(folder, files, bytes) || files != db.count) {
        state.SkipWithError("cannot read the schema folder");
        return false;
    }
    const auto t2 = Clock::now();
    listMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    floorMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return true;
}

// The listing at `range(0)` records, cold (nothing kept: the store reads and
// parses every file) or warm (a repeat with nothing changed: the store looks
// at the files and reuses what it kept), each paired with the floor in the
// same iteration. The reported time is the listing's; counters give the
// floor and the ratio. The records were written a moment ago, so the time a
// file must have been left alone before it is kept is set to none here.
void listingVsFloor(benchmark::State &state, bool cold)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string folder = (db->folder / "days").string();
    RecordStore::setListingSettleTime(std::chrono::milliseconds(0));
    RecordStore::forgetListings();
    if (!cold) {
        std::vector<morvanta::ListedRecord> first;
        RecordStore::listRecords("days", first);
    }
    double listing = 0, floor = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            RecordStore::forgetListings();
            state.ResumeTiming();
        }
        double listMs = 0, floorMs = 0;
        if (!timeListingAndFloor(state, *db, folder, listMs, floorMs))
            break;
        listing += listMs;
        floor += floorMs;
        state.SetIterationTime(listMs / 1000.0);
    }
    RecordStore::forgetListings();
    if (state.iterations() > 0 && floor > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["floor_ms"] = floor / n;
        state.counters["ratio"] = listing / floor;
    }
    setProcessed(state, db->count, db->bytes);
}

void db_list_cold(benchmark::State &state)
{
    listingVsFloor(state, true);
}

void db_list_warm(benchmark::State &state)
{
    listingVsFloor(state, false);
}

// The developer tool next to this program in the build tree.
std::string invokeTool()
{
    if (const char *path = std::getenv("MORVANTA_INVOKE"))
        return path;
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0)
        return {};
    self.resize(static_cast<std::size_t>(n));
    return std::filesystem::path(self).parent_path().parent_path() / "tools" / "morvanta-invoke";
}

struct ToolRun {
    bool ok = false;
    std::size_t outputBytes = 0;
    std::string head; // the first bytes of the answer
};

// Starts `command`, writes `request` and closes its input, reads its whole
// answer and waits for it to end.
ToolRun runTool(const std::vector<std::string> &command, const std::string &request)
{
    ToolRun run;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return run;
    }
    // The request is far smaller than a pipe's buffer.
    const bool wrote = ::write(in[1], request.data(), request.size()) == static_cast<ssize_t>(request.size());
    ::close(in[1]);
    static thread_local std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(out[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (run.head.size() < 16)
            run.head.append(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(n), 16));
        run.outputBytes += static_cast<std::size_t>(n);
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.ok = wrote && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The peak resident memory of `tool` answering `request`, in kB (0 when it
// cannot be measured). Taken by /usr/bin/time: a process started from this
// one would count this process's memory as its own until it replaces its
// image, so the figure comes from a small process in between.
long peakRssKbOf(const std::string &tool, const std::string &request)
{
    if (::access("/usr/bin/time", X_OK) != 0)
        return 0;
    char name[] = "/tmp/morvanta-bench-rss-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return 0;
    ::close(fd);
    const ToolRun run = runTool({"/usr/bin/time", "-f", "%M", "-o", name, tool}, request);
    long kb = 0;
    if (FILE *f = std::fopen(name, "r")) {
        if (std::fscanf(f, "%ld", &kb) != 1)
            kb = 0;
        std::fclose(f);
    }
    ::unlink(name);
    return run.ok ? kb : 0;
}

// morvanta-invoke answering one db_list, process start and printing
// included, paired with the floor in each iteration. Counters: the floor,
// the ratio, the tool's peak resident memory for the listing and for a
// request that lists nothing ("settings", measured once each after the
// timed runs), and the size of the data.
void invoke_db_list(benchmark::State &state)
{
    const auto *db = database(state, static_cast<std::size_t>(state.range(0)));
    if (!db)
        return;
    const std::string tool = invokeTool();
    if (tool.empty() || ::access(tool.c_str(), X_OK) != 0) {
        state.SkipWithError("morvanta-invoke is not built (or set MORVANTA_INVOKE)");
        return;
    }
    const std::string folder = (db->folder / "days").string();
    const std::string request = R"({"command": "db_list", "args": {"schema": "days"}})" "\n";
    using Clock = std::chrono::steady_clock;
    double listing = 0, floor = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const ToolRun run = runTool({tool}, request);
        const auto t1 = Clock::now();
        if (!run.ok || run.head.rfind("{\"ok\":[", 0) != 0) {
            state.SkipWithError("morvanta-invoke did not answer the listing");
            break;
        }
        std::size_t files = 0, bytes = 0;
        if (!readFloor(folder, files, bytes) || files != db->count) {
            state.SkipWithError("cannot read the schema folder");
            break;
        }
        const auto t2 = Clock::now();
        const double listMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        listing += listMs;
        floor += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(listMs / 1000.0);
    }
    const long peakKb = peakRssKbOf(tool, request);
    const long idleKb = peakRssKbOf(tool, "{\"command\": \"settings\"}\n");
    if (state.iterations() > 0 && floor > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["floor_ms"] = floor / n;
        state.counters["ratio"] = listing / floor;
        state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
        state.counters["idle_rss_mb"] = static_cast<double>(idleKb) / 1024.0;
        state.counters["data_mb"] = static_cast<double>(db->bytes) / (1024.0 * 1024.0);
    }
    setProcessed(state, db->count, db->bytes);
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
BENCHMARK(db_list_cold)->Arg(1000)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(db_list_warm)->Arg(1000)->Arg(3650)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(invoke_db_list)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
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
