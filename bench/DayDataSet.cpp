#include "DayDataSet.h"

#include "storage/Config.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <sys/stat.h>

namespace morvanta::bench {

namespace fs = std::filesystem;

namespace {

constexpr std::array kSentences = {
    "Morning stand-up ran long because the release checklist was still open.",
    "Paired with Sam on the flaky import test; it only fails when the cache is cold.",
    "Spent the afternoon reviewing the migration plan — two steps still need an owner.",
    "Quiet day in the office, good for deep work on the reporting screen.",
    "Client call moved to Thursday, so the demo build can wait until tomorrow.",
    "Wrote up notes from the architecture review and shared them with the team.",
    "Most of the day went to chasing a permissions problem on the staging server…",
    "Finished the onboarding doc for the new starter and booked a walkthrough.",
};

constexpr std::array kTaskTitles = {
    "Review pull request for the calendar export",
    "Update the release notes draft",
    "Fix date parsing for week numbers",
    "Write tests for the office statistics",
    "Reply to the design feedback thread",
    "Plan next sprint's capacity",
    "Investigate slow start-up on older laptops",
    "Clean up unused feature flags",
    "Prepare the quarterly attendance summary",
    "Pair on the label picker keyboard handling",
};

constexpr std::array kTaskNotes = {
    "Waiting on a second reviewer.",
    "Half done, picks up after lunch.",
    "Needs a quick check with QA.",
    "Blocked until the API change lands.",
    "Small one — should be quick.",
};

constexpr std::array kBlockers = {
    "Staging database is read-only until the ops ticket is closed.",
    "Waiting for design sign-off on the new empty state.",
    "VPN drops every few minutes from the home network.",
    "Test environment is missing last week's fixtures.",
};

constexpr std::array kQuestions = {
    "Do we keep the old export format for one more release?",
    "Who owns the on-call rota next month?",
    "Should half days count towards the office target?",
};

std::string uuidLike(std::mt19937_64 &rng)
{
    const std::uint64_t a = rng();
    const std::uint64_t b = rng();
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx",
                  static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xffff),
                  static_cast<unsigned>(a & 0xfff), static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

template <typename Array>
const char *pick(const Array &items, std::mt19937_64 &rng)
{
    return items[rng() % items.size()];
}

std::string makeTempRoot()
{
    const fs::path base = fs::temp_directory_path();
    std::string pattern = (base / "morvanta-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder under " + base.string());
    return pattern;
}

std::size_t folderBytes(const fs::path &folder)
{
    std::size_t total = 0;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            total += static_cast<std::size_t>(entry.file_size());
    return total;
}

} // namespace

DayDataSet::DayDataSet()
    : m_root(makeTempRoot())
{
    const fs::path config = m_root / "config";
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_STATE_HOME", (m_root / "state").c_str(), 1);
}

DayDataSet::~DayDataSet()
{
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

std::string DayDataSet::dateId(std::size_t index)
{
    using namespace std::chrono;
    const sys_days newest = year{2026} / December / 15;
    const year_month_day day{newest - days{static_cast<long>(index)}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

Json DayDataSet::dayRecord(std::size_t index)
{
    std::mt19937_64 rng(0x6d6f7276ULL + index);

    const char *dayType = "work";
    if (index % 23 == 7)
        dayType = "sick";
    else if (index % 11 == 3)
        dayType = "annual-leave";
    const bool working = std::string_view(dayType) == "work";

    std::string notes;
    for (int i = 0; i < 3; ++i) {
        if (i)
            notes += ' ';
        notes += pick(kSentences, rng);
    }

    Json tasks = Json::array();
    for (int i = 0; i < 5; ++i) {
        const unsigned ticket = 100 + static_cast<unsigned>(rng() % 900);
        Json task = {
            {"id", uuidLike(rng)},
            {"title", pick(kTaskTitles, rng)},
            {"completed", rng() % 3 == 0},
            {"ticket", "ABC-" + std::to_string(ticket)},
            {"epic", "ABC-" + std::to_string(ticket / 100 * 100)},
            {"trackerId", uuidLike(rng)},
            {"labels", Json::array({"team-sync", "review"})},
            {"notes", pick(kTaskNotes, rng)},
        };
        tasks.push_back(std::move(task));
    }

    Json blockers = Json::array();
    for (int i = 0; i < 2; ++i)
        blockers.push_back({{"id", uuidLike(rng)}, {"text", pick(kBlockers, rng)}});
    Json questions = Json::array({Json{{"id", uuidLike(rng)}, {"text", pick(kQuestions, rng)}}});

    return Json{
        {"date", dateId(index)},
        {"dayType", dayType},
        {"inOffice", working && rng() % 5 < 3},
        {"notes", notes},
        {"tasks", std::move(tasks)},
        {"blockers", std::move(blockers)},
        {"questions", std::move(questions)},
    };
}

const DayDataSet::Database &DayDataSet::build(std::size_t count)
{
    Database db;
    db.folder = m_root / ("db-" + std::to_string(count));
    db.count = count;
    db.newestId = dateId(0);
    db.oldestId = dateId(count ? count - 1 : 0);

    // Made as the setup wizard makes it: records are written only into a
    // database folder that is there.
    if (auto made = RecordStore::ensureDatabaseDir(db.folder.string()); !made.ok)
        throw std::runtime_error("ensureDatabaseDir: " + made.error);
    Config config;
    config.databaseUrl = db.folder.string();
    if (auto saved = SettingsStore::saveSettings(config); !saved.ok)
        throw std::runtime_error("saveSettings: " + saved.error);
    for (std::size_t i = 0; i < count; ++i) {
        const auto written = RecordStore::dbSet("days", dateId(i), dayRecord(i));
        if (!written.ok)
            throw std::runtime_error("dbSet: " + written.error);
    }
    db.bytes = folderBytes(db.folder / "days");
    return m_databases.emplace(count, std::move(db)).first->second;
}

const DayDataSet::Database &DayDataSet::use(std::size_t count)
{
    auto found = m_databases.find(count);
    const Database &db = found != m_databases.end() ? found->second : build(count);
    if (m_current != &db) {
        Config config;
        config.databaseUrl = db.folder.string();
        if (auto saved = SettingsStore::saveSettings(config); !saved.ok)
            throw std::runtime_error("saveSettings: " + saved.error);
        m_current = &db;
    }
    return db;
}

} // namespace morvanta::bench
