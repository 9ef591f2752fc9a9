#pragma once

// Helpers shared by the fuzz targets: a private temporary root made once per
// process, file helpers, a type-exact JSON comparison and a loud abort.

#include "storage/Config.h"
#include "storage/Outcome.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace morvanta::fuzz {

namespace fs = std::filesystem;

// Prints what went wrong and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const std::string &what)
{
    std::fprintf(stderr, "\n*** fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// A fresh folder for this process: under $MORVANTA_FUZZ_TMP when set, else
// on /dev/shm when it exists (the stores flush every write to disk; on a
// memory file system that costs nothing), else in the system's temporary
// folder. Removed again when the process exits normally.
inline fs::path makeTempRoot(const char *tag)
{
    fs::path base;
    if (const char *env = std::getenv("MORVANTA_FUZZ_TMP"); env && *env)
        base = env;
    else if (std::error_code ec; fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
        base = "/dev/shm";
    else
        base = fs::temp_directory_path();
    std::string tmpl = (base / (std::string("morvanta-fuzz-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        fail("cannot create a temporary folder under " + base.string());
    static fs::path root;
    root = fs::path(tmpl);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return root;
}

inline void writeFile(const fs::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        fail("cannot write fixture file " + path.string());
}

// Equal values of equal JSON types: 2 and 2.0 differ, and so do 0.0 and
// -0.0; object members compare in order (keys are held sorted). Integers
// compare by value: whether the reader held one as signed or unsigned never
// shows in a file.
inline bool sameJson(const Json &a, const Json &b)
{
    if (a.is_number_integer() && b.is_number_integer())
        return a == b;
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameJson(ia.value(), ib.value()))
                return false;
        return true;
    }
    case Json::value_t::array:
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i]))
                return false;
        return true;
    case Json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

inline bool sameTarget(const std::optional<double> &a, const std::optional<double> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

// Field for field, targets bit for bit.
inline bool sameConfig(const Config &a, const Config &b)
{
    if (a.databaseUrl != b.databaseUrl || a.theme != b.theme || a.labelDisplay != b.labelDisplay ||
        !sameTarget(a.inOfficeTargetDays, b.inOfficeTargetDays) ||
        !sameTarget(a.inOfficeTargetWeekdays, b.inOfficeTargetWeekdays) ||
        a.trackers.has_value() != b.trackers.has_value())
        return false;
    if (!a.trackers)
        return true;
    if (a.trackers->size() != b.trackers->size())
        return false;
    for (size_t i = 0; i < a.trackers->size(); ++i) {
        const auto &x = (*a.trackers)[i];
        const auto &y = (*b.trackers)[i];
        if (x.id != y.id || x.title != y.title || x.url != y.url)
            return false;
    }
    return true;
}

// A short printable form of a value for failure messages.
inline std::string show(const Json &value)
{
    std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (text.size() > 400)
        text = text.substr(0, 400) + "...";
    return text;
}

inline std::string showBytes(std::string_view bytes)
{
    std::string out;
    for (const unsigned char c : bytes.substr(0, 400)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (bytes.size() > 400)
        out += "...";
    return out;
}

} // namespace morvanta::fuzz
