#pragma once

#include "storage/Outcome.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace morvanta::bench {

// Temporary day databases for the store benchmarks.
//
// On construction the per-user configuration and state folders
// (XDG_CONFIG_HOME, XDG_STATE_HOME) are pointed at a fresh temporary
// folder, so the benchmarks never touch the real settings. Each database holds `count` day records in schema "days",
// one per day going back from 2026-12-15, written through RecordStore::dbSet
// so the files are byte-for-byte what the program writes. A database is
// built once per process and reused by every benchmark that asks for the
// same count. Everything is removed on destruction.
class DayDataSet {
public:
    DayDataSet();
    ~DayDataSet();
    DayDataSet(const DayDataSet &) = delete;
    DayDataSet &operator=(const DayDataSet &) = delete;

    struct Database {
        std::filesystem::path folder; // the database folder (settings' databaseUrl)
        std::size_t count = 0;        // records in "days"
        std::size_t bytes = 0;        // total size of the record files
        std::string newestId;         // "2026-12-15"
        std::string oldestId;
    };

    // Builds the database with `count` records if not built yet and makes it
    // the one the settings file names. Throws std::runtime_error when the
    // store refuses.
    const Database &use(std::size_t count);

    // True when the database with `count` records is already built.
    bool has(std::size_t count) const { return m_databases.count(count) != 0; }

    // The day record for the `index`-th day before 2026-12-15 (0 = that day).
    // Deterministic: the same index always gives the same record.
    static Json dayRecord(std::size_t index);

    // "YYYY-MM-DD" of the `index`-th day before 2026-12-15.
    static std::string dateId(std::size_t index);

    const std::filesystem::path &root() const { return m_root; }

private:
    const Database &build(std::size_t count);

    std::filesystem::path m_root;
    std::map<std::size_t, Database> m_databases;
    const Database *m_current = nullptr;
};

} // namespace morvanta::bench
