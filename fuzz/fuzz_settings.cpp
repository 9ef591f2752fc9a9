// Fuzz target: the settings file reader.
//
// The input is written as settings.json into a private configuration folder
// (XDG_CONFIG_HOME points at a temporary folder made once per process) and
// read back through SettingsStore::loadSettings: the file read with its UTF-8
// check, jsonformat::parse and Config::fromJson. Checked on every input:
// - the answer is a record or an error text with one of the two reading
//   prefixes, and a read error happens exactly for ill-formed UTF-8;
// - a file holding a NUL byte is never read as a record (only JSON white
//   space may follow the value);
// - a record is written back with saveSettings (the file then holds exactly
//   Config::toFileText), read again, and is the same record; writing it a
//   second time gives the same bytes; its fields come in file order;
// - saving fails only for a database folder that is not an absolute path
//   (with checkDatabaseFolder's text, nothing written) and for a target that
//   is not a finite number;
// - the `settings` reply decodes with Config::fromJson to the same record,
//   as the UI relies on when it sends it back with save_settings.
// Any difference aborts.

#include "FuzzSupport.h"
#include "storage/Config.h"
#include "storage/JsonFormat.h"
#include "storage/SettingsStore.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using morvanta::Config;
using morvanta::Json;
using morvanta::SettingsStore;
namespace jf = morvanta::jsonformat;
namespace fz = morvanta::fuzz;

namespace {

fz::fs::path g_settingsFile;
using fz::sameConfig;

bool finiteTargets(const Config &c)
{
    return (!c.inOfficeTargetDays || std::isfinite(*c.inOfficeTargetDays)) &&
           (!c.inOfficeTargetWeekdays || std::isfinite(*c.inOfficeTargetWeekdays));
}

bool startsWith(const std::string &text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

Config loadOrFail(const char *when)
{
    auto loaded = SettingsStore::loadSettings();
    if (auto *error = std::get_if<std::string>(&loaded))
        fz::fail(std::string(when) + ": " + *error);
    if (!std::holds_alternative<Config>(loaded))
        fz::fail(std::string(when) + ": no settings file");
    return std::get<Config>(loaded);
}

// The top-level keys of a settings file, in the order the file gives them,
// must follow the record's field order.
void checkFieldOrder(const std::string &text)
{
    static const char *const order[] = {
        "database", "trackers", "theme", "labelDisplay", "inOfficeTargetDays", "inOfficeTargetWeekdays",
        "reminderTime", "keepRunning",
    };
    const auto ordered = nlohmann::ordered_json::parse(text);
    size_t next = 0;
    for (const auto &item : ordered.items()) {
        while (next < std::size(order) && item.key() != order[next])
            ++next;
        if (next == std::size(order))
            fz::fail("settings field `" + item.key() + "` out of order in " + fz::showBytes(text));
        ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const fz::fs::path root = fz::makeTempRoot("settings");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    g_settingsFile = root / "config" / "morvanta" / "settings.json";
    fz::fs::create_directories(g_settingsFile.parent_path());
    const auto found = SettingsStore::settingsFilePath();
    if (!found || *found != g_settingsFile)
        fz::fail("the settings file is not in the temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    fz::writeFile(g_settingsFile, input);

    auto loaded = SettingsStore::loadSettings();
    if (std::holds_alternative<SettingsStore::NoSettings>(loaded))
        fz::fail("a settings file that exists was reported missing");
    if (auto *error = std::get_if<std::string>(&loaded)) {
        const bool readError = startsWith(*error, "Failed to read settings file: ");
        if (!readError && !startsWith(*error, "Failed to parse settings file: "))
            fz::fail("unexpected error text: " + *error);
        if (readError == jf::isValidUtf8(input))
            fz::fail("read error \"" + *error + "\" for input " + fz::showBytes(input));
        if (SettingsStore::settings().error != *error)
            fz::fail("`settings` and loadSettings disagree on " + fz::showBytes(input));
        return 0;
    }
    const Config config = std::get<Config>(loaded);
    if (input.find('\0') != std::string_view::npos)
        fz::fail("a settings file holding a NUL byte was read: " + fz::showBytes(input));

    // The reply of `settings` is what the UI sends back as `config`.
    const auto reply = SettingsStore::settings();
    if (!reply.ok || !reply.value.is_object())
        fz::fail("`settings` failed on a readable file: " + reply.error);
    std::string cause;
    const auto decoded = Config::fromJson(reply.value, cause);
    if (!decoded || !sameConfig(*decoded, config))
        fz::fail("the `settings` reply does not decode to the stored record: " + fz::show(reply.value) + " " +
                 cause);

    const auto refusal = morvanta::checkDatabaseFolder(config.databaseUrl);
    const auto saved = SettingsStore::saveSettings(config);
    if (refusal) {
        if (saved.ok || saved.error != *refusal)
            fz::fail("a database folder that is not an absolute path was not refused: " +
                     (saved.ok ? std::string("saved") : saved.error));
        std::ifstream in(g_settingsFile, std::ios::binary);
        if (std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) != input)
            fz::fail("a refused save changed the settings file");
        return 0;
    }
    if (!saved.ok) {
        if (!finiteTargets(config) && startsWith(saved.error, "Failed to serialize settings: "))
            return 0;
        fz::fail("saveSettings failed: " + saved.error);
    }
    if (!finiteTargets(config))
        fz::fail("a non-finite target was saved");

    std::string error;
    const auto expected = config.toFileText(error);
    if (!expected)
        fz::fail("toFileText failed after a successful save: " + error);
    std::ifstream in(g_settingsFile, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (written != *expected)
        fz::fail("the saved file is not toFileText:\n  file " + fz::showBytes(written) + "\n  text " +
                 fz::showBytes(*expected));
    if (written.empty() || written.back() == '\n')
        fz::fail("settings text ends with a newline or is empty");
    checkFieldOrder(written);

    const Config again = loadOrFail("reading the saved settings");
    if (!sameConfig(again, config))
        fz::fail("the record changed on the round trip through " + fz::showBytes(written));
    const auto second = again.toFileText(error);
    if (!second || *second != written)
        fz::fail("second write differs from the first: " + fz::showBytes(second.value_or("<failed>")));
    return 0;
}
