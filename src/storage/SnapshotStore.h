#pragma once

#include "Outcome.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morvanta {

// A record a snapshot holds: the schema folder and id of its file.
struct SnapshotRecord {
    std::string schema;
    std::string id;
};

// Copies of records taken before the steps that change much at once (a
// merge of a day's copies, an import from the previous day, a change of the
// database folder, the first write of each day of use, a restore), kept on
// this computer only, in the state folder:
//
//   $XDG_STATE_HOME/morvanta/snapshots/20250314T101112.345Z/
//       manifest.json            what it holds, written last
//       days/2025-03-14.json     the record files' bytes, as they were
//       settings.json            the settings file, when it holds it
//
// The manifest:
//   {"format": 1, "taken": "2025-03-14T10:11:12.345Z", "takenMs": 1741947072345,
//    "day": "2025-03-14", "reason": "import", "database": "/home/me/db", "bytes": 1234,
//    "records": [{"schema": "days", "id": "2025-03-14", "bytes": 1189}],
//    "settings": {"bytes": 45}}
// where "day" is the local date it was taken on and "settings" is there
// only when the settings file is held. A snapshot is written in a folder
// whose name starts with "." and renamed to its own name once everything in
// it is on disk: a listing never sees half of one. A record that has no file
// when the snapshot is taken is not in it; a snapshot that would hold
// nothing is not taken.
//
// Kept: the latest 30, and beyond them the latest of each calendar month;
// then, oldest first, snapshots go while all of them together take more
// than 200 MiB, the latest one always staying (bounds()).
class SnapshotStore {
public:
    struct Bounds {
        std::size_t latest = 30;
        std::uintmax_t totalBytes = std::uintmax_t(200) << 20;
    };
    static Bounds bounds();
    static void setBounds(Bounds bounds);

    // $XDG_STATE_HOME/morvanta/snapshots.
    static std::filesystem::path folder();

    // Takes a snapshot of `records` of the database folder the settings name
    // (and of the settings file, with `settings`), then prunes to the
    // bounds. Answers {"name": NAME}, or {"name": null} when none of them
    // has a file. `reason` is one of "merge", "import", "database", "day",
    // "restore" (any text is kept as it is).
    static Outcome take(const std::string &reason, const std::vector<SnapshotRecord> &records, bool settings);
    // The same at a given time (tests of the bounds).
    static Outcome take(const std::string &reason, const std::vector<SnapshotRecord> &records, bool settings,
                        std::chrono::system_clock::time_point when);

    // Before a write of the record (schema, id), or of the settings with an
    // empty schema: on the first write of each day of use that finds its
    // record on disk, a snapshot "day" of that record. Another run of the
    // program that took today's already counts. Failures only go to the
    // diagnostic log: the write goes ahead either way.
    static void beforeWrite(const std::string &schema, const std::string &id);
    // Forgets which day was last seen (tests).
    static void forgetDayOfUse();

    // The snapshots, latest first: [{"name", "taken", "day", "reason",
    // "database", "bytes", "records": [{"schema", "id"}], "settings": bool}].
    // Folders that are not snapshots are left out.
    static Outcome list();

    // What a restore of snapshot `name` would change in the database folder
    // the settings name now: {"records": [{"schema", "id", "status"}],
    // "settings": STATUS or null} where STATUS is "same" (the file holds the
    // same record), "changed" or "missing" (there is no file now).
    static Outcome preview(const std::string &name);

    // The records of snapshot `name`: {"records": [{"schema", "id",
    // "data"}], "settings": RECORD or null}.
    static Outcome read(const std::string &name);
};

} // namespace morvanta
