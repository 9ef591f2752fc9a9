// Where the time of RecordStore::dbList goes, and trials of quicker paths.
// Not part of `make bench`'s table; run build/bench/morvanta_bench_probe.
//
// Every case works on the same 10,000 day records as db_list/10000. The
// "stage_" cases take dbList apart: reading as the store reads, the UTF-8
// check, the JSON reader, freeing the answer. The "alt_" cases are candidate
// replacements measured end to end (list + read + UTF-8 check + parse + ids
// into one array, dropped inside the timing as db_list's answer is):
//   alt_store_parse        the floor's reading with the store's JSON reader
//   alt_fast_parse         the same with the trial reader (FastJsonReader)
//   alt_fast_parse_openat  and files opened relative to the open folder
//   ..._2threads           and the records split over two threads
// GLIBC_TUNABLES=glibc.malloc.mxfast=0 in the environment shows what turning
// off glibc's fast bins (mallopt(M_MXFAST, 0)) does to all of them.

#include "DayDataSet.h"
#include "storage/FastJsonReader.h"
#include "RawFiles.h"

#include "storage/FileIo.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using morvanta::Json;
using morvanta::bench::DayDataSet;
namespace jsonformat = morvanta::jsonformat;

constexpr std::size_t kCount = 10000;

DayDataSet *g_data = nullptr;

struct Files {
    std::string folder;
    std::vector<std::string> names;
    std::vector<std::string> texts; // read once, for the CPU-only stages
    std::size_t bytes = 0;
};

const Files &files()
{
    static const Files loaded = [] {
        Files f;
        f.folder = (g_data->use(kCount).folder / "days").string();
        if (!morvanta::bench::listJsonNames(f.folder, f.names))
            throw std::runtime_error("cannot list " + f.folder);
        for (const auto &name : f.names) {
            std::string text;
            if (!morvanta::bench::readWhole(f.folder + '/' + name, text))
                throw std::runtime_error("cannot read " + name);
            f.bytes += text.size();
            f.texts.push_back(std::move(text));
        }
        return f;
    }();
    return loaded;
}

std::string idOf(const std::string &name) { return name.substr(0, name.size() - 5); }

void setProcessed(benchmark::State &state, const Files &f)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.names.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

// The store's own read: fileio::readUtf8File (open, fstat, read, grow the
// buffer for the end-of-file read, UTF-8 check) on folder / name.
void stage_read_store(benchmark::State &state)
{
    const Files &f = files();
    const std::filesystem::path folder(f.folder);
    for (auto _ : state) {
        for (const auto &name : f.names) {
            std::string cause;
            auto text = morvanta::fileio::readUtf8File(folder / name, cause);
            benchmark::DoNotOptimize(text);
        }
    }
    setProcessed(state, f);
}

// The UTF-8 check alone, on bytes already in memory.
void stage_utf8_check(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state)
        for (const auto &text : f.texts)
            benchmark::DoNotOptimize(jsonformat::isValidUtf8(text));
    setProcessed(state, f);
}

// The store's JSON reading on bytes already in memory, building the answer
// exactly as dbList does and dropping it (so freeing is counted).
void stage_parse_store(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        Json records = Json::array();
        records.get_ref<Json::array_t &>().reserve(f.texts.size());
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            std::string cause;
            auto value = jsonformat::parse(f.texts[i], cause);
            if (value->is_object())
                (*value)["id"] = idOf(f.names[i]);
            records.push_back(std::move(*value));
        }
        benchmark::DoNotOptimize(records);
    }
    setProcessed(state, f);
}

// nlohmann's reader called on the std::string instead of a string_view's
// iterators (both end up reading through a pointer pair).
void stage_parse_from_string(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        Json records = Json::array();
        records.get_ref<Json::array_t &>().reserve(f.texts.size());
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            Json value = Json::parse(f.texts[i]);
            jsonformat::normalizeNumbers(value);
            value["id"] = idOf(f.names[i]);
            records.push_back(std::move(value));
        }
        benchmark::DoNotOptimize(records);
    }
    setProcessed(state, f);
}

// As stage_parse_store, but the answers are freed outside the timing. With
// glibc part of that freeing is still paid later, by the next allocations
// (malloc_consolidate), so this is a lower bound for the reading alone.
void stage_parse_store_keep(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        auto records = std::make_unique<Json>(Json::array());
        records->get_ref<Json::array_t &>().reserve(f.texts.size());
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            std::string cause;
            auto value = jsonformat::parse(f.texts[i], cause);
            (*value)["id"] = idOf(f.names[i]);
            records->push_back(std::move(*value));
        }
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
    }
    setProcessed(state, f);
}

// RecordStore::dbList itself with the answer freed outside the timing (with
// the same caveat as stage_parse_store_keep).
void stage_db_list_keep(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        auto listed = std::make_unique<morvanta::Outcome>(morvanta::RecordStore::dbList("days"));
        if (!listed->ok || listed->value.size() != kCount) {
            state.SkipWithError("dbList failed");
            return;
        }
        state.PauseTiming();
        listed.reset();
        state.ResumeTiming();
    }
    setProcessed(state, f);
}

// Freeing a 10,000-record answer alone.
void stage_free_answer(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        state.PauseTiming();
        auto records = std::make_unique<Json>(Json::array());
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            std::string cause;
            records->push_back(*jsonformat::parse(f.texts[i], cause));
        }
        state.ResumeTiming();
        records.reset();
    }
    setProcessed(state, f);
}

// nlohmann's tokenizer with a handler that keeps nothing: the cost of
// scanning alone, without building values.
struct NullHandler : nlohmann::json_sax<Json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t &) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }
};

void stage_scan_only(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        for (const auto &text : f.texts) {
            NullHandler handler;
            benchmark::DoNotOptimize(Json::sax_parse(text.begin(), text.end(), &handler));
        }
    }
    setProcessed(state, f);
}

// The trial reader on bytes in memory, building the same answer.
void stage_parse_fast(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        Json records = Json::array();
        auto &items = records.get_ref<Json::array_t &>();
        items.reserve(f.texts.size());
        for (std::size_t i = 0; i < f.texts.size(); ++i) {
            Json value;
            if (!morvanta::jsonformat::fastParse(f.texts[i], value)) {
                state.SkipWithError("the trial reader refused a record");
                return;
            }
            value["id"] = idOf(f.names[i]);
            items.push_back(std::move(value));
        }
        benchmark::DoNotOptimize(records);
    }
    setProcessed(state, f);
}

// Reads records [from, to): the floor reader (by full path, or relative to
// the open folder when `dirFd` >= 0), the UTF-8 check, `parse`, the id.
using ParseFn = std::function<bool(const std::string &, Json &)>;

bool readRecords(const std::string &folder, const std::vector<std::string> &names, int dirFd,
                 std::size_t from, std::size_t to, const ParseFn &parse, std::vector<Json> &out)
{
    std::string path = folder + '/';
    const std::size_t base = path.size();
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        bool read;
        if (dirFd >= 0) {
            read = morvanta::bench::readWholeAt(dirFd, names[i], text);
        } else {
            path.resize(base);
            path += names[i];
            read = morvanta::bench::readWhole(path, text);
        }
        if (!read || !jsonformat::isValidUtf8(text))
            return false;
        Json value;
        if (!parse(text, value))
            return false;
        if (value.is_object())
            value["id"] = idOf(names[i]);
        out.push_back(std::move(value));
    }
    return true;
}

bool storeParse(const std::string &text, Json &out)
{
    std::string cause;
    auto value = jsonformat::parse(text, cause);
    if (!value)
        return false;
    out = std::move(*value);
    return true;
}

bool fastThenStore(const std::string &text, Json &out)
{
    return morvanta::jsonformat::fastParse(text, out) || storeParse(text, out);
}

// List + read + check + parse on `threads` threads into one array, which is
// dropped inside the timing like db_list's answer.
void listWith(benchmark::State &state, const ParseFn &parse, bool openat, unsigned threads)
{
    const Files &f = files();
    for (auto _ : state) {
        std::vector<std::string> names;
        morvanta::bench::listJsonNames(f.folder, names);
        const int dirFd = openat ? ::open(f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        Json records = Json::array();
        auto &items = records.get_ref<Json::array_t &>();
        bool ok = true;
        if (threads <= 1) {
            items.reserve(names.size());
            ok = readRecords(f.folder, names, dirFd, 0, names.size(), parse, items);
        } else {
            std::vector<std::vector<Json>> parts(threads);
            std::vector<char> done(threads, 0);
            std::vector<std::thread> workers;
            const std::size_t n = names.size();
            for (unsigned t = 0; t < threads; ++t) {
                workers.emplace_back([&, t] {
                    const std::size_t from = n * t / threads, to = n * (t + 1) / threads;
                    parts[t].reserve(to - from);
                    done[t] = readRecords(f.folder, names, dirFd, from, to, parse, parts[t]);
                });
            }
            for (auto &w : workers)
                w.join();
            items.reserve(n);
            for (unsigned t = 0; t < threads; ++t) {
                ok = ok && done[t];
                for (auto &v : parts[t])
                    items.push_back(std::move(v));
            }
        }
        if (dirFd >= 0)
            ::close(dirFd);
        if (!ok || items.size() != kCount) {
            state.SkipWithError("a record could not be read");
            return;
        }
        benchmark::DoNotOptimize(records);
    }
    setProcessed(state, f);
}

void alt_store_parse(benchmark::State &state) { listWith(state, storeParse, false, 1); }
void alt_fast_parse(benchmark::State &state) { listWith(state, fastThenStore, false, 1); }
void alt_fast_parse_openat(benchmark::State &state) { listWith(state, fastThenStore, true, 1); }
void alt_fast_parse_openat_2threads(benchmark::State &state) { listWith(state, fastThenStore, true, 2); }

// The floor again, so the ratios come from one run.
void floor_read_files(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        std::vector<std::string> names;
        morvanta::bench::listJsonNames(f.folder, names);
        std::string path = f.folder + '/';
        const std::size_t base = path.size();
        for (const auto &name : names) {
            path.resize(base);
            path += name;
            std::string text;
            morvanta::bench::readWhole(path, text);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    setProcessed(state, f);
}

// The floor with each file opened relative to the open folder.
void floor_read_files_openat(benchmark::State &state)
{
    const Files &f = files();
    for (auto _ : state) {
        std::vector<std::string> names;
        morvanta::bench::listJsonNames(f.folder, names);
        const int dirFd = ::open(f.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (const auto &name : names) {
            std::string text;
            morvanta::bench::readWholeAt(dirFd, name, text);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
        ::close(dirFd);
    }
    setProcessed(state, f);
}

// Same type at every level (nlohmann's == calls 1u and 1 equal).
bool sameValue(const Json &a, const Json &b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(*i, *j))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_number_float())
        return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    return a == b;
}

// The trial reader must build exactly what the store's reader builds, or
// refuse; it must never accept what the store's reader rejects.
bool checkFastReader()
{
    const char *samples[] = {
        R"({"b": [1, -2, 0, -0, 9223372036854775807, 9223372036854775808, 18446744073709551616, -9223372036854775809]})",
        R"([1.5, -0.0, 1e3, 2E-2, 0.1, 123456789.125e-3, 5e-324, 1e-400, 1e400])",
        R"({"s": "a\"b\\c\/d\b\f\n\r\t\u00e9\u20ac\ud83d\ude00 é — …"})",
        R"({"k": 1, "k": 2, "a": {"z": null, "y": true, "x": false}})",
        R"(  {"x": [ ] , "y" : { } }  )", "\"\"", "0", "-1", "true", "null",
        "\xEF\xBB\xBF{}", "{", "[1,]", "{\"a\":1,}", "01", "1.", "-", "1e", "\"\\ud800\"", "\"\\udc00\"",
        "\"\\ud800\\u0041\"", "\"a\tb\"", "\"\\x\"", "tru", "nul", "[1 2]", "{} x", "", " ", "{\"a\" 1}",
    };
    bool ok = true;
    for (const char *sample : samples) {
        std::string cause;
        const auto expected = jsonformat::parse(sample, cause);
        Json got;
        const bool accepted = morvanta::jsonformat::fastParse(sample, got);
        if (accepted && (!expected || !sameValue(got, *expected))) {
            std::fprintf(stderr, "trial reader differs on: %s\n", sample);
            ok = false;
        }
    }
    for (std::size_t i = 0; i < 200; ++i) {
        std::string cause;
        const std::string text = *jsonformat::writeRecord(DayDataSet::dayRecord(i), cause);
        Json got;
        if (!morvanta::jsonformat::fastParse(text, got) || !sameValue(got, *jsonformat::parseFull(text, cause))) {
            std::fprintf(stderr, "trial reader differs on day record %zu\n", i);
            ok = false;
        }
    }
    return ok;
}

} // namespace

#define PROBE(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)
PROBE(floor_read_files);
PROBE(floor_read_files_openat);
PROBE(stage_db_list_keep);
PROBE(stage_read_store);
PROBE(stage_utf8_check);
PROBE(stage_scan_only);
PROBE(stage_parse_store);
PROBE(stage_parse_from_string);
PROBE(stage_parse_store_keep);
PROBE(stage_free_answer);
PROBE(stage_parse_fast);
PROBE(alt_store_parse);
PROBE(alt_fast_parse);
PROBE(alt_fast_parse_openat);
PROBE(alt_fast_parse_openat_2threads);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!checkFastReader())
        return 1;
    try {
        DayDataSet data;
        g_data = &data;
        benchmark::RunSpecifiedBenchmarks();
        g_data = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "morvanta_bench_probe: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
