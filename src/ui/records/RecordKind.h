#pragma once

#include <QString>

namespace morvanta {

// What a record id of the days folder is. Sync clients leave their copies
// beside the records under the day's name with something added
// ("2025-01-09.sync-conflict-20250110-101010-ABCDEFG",
// "2025-01-10 (conflicted copy 2025-01-11 101010)", "2025-01-13 2",
// "2025-01-13 (1)", "2025-01-13-LAPTOP", ...), so the name alone tells a day
// from a copy of it.
enum class RecordKind {
    Day,   // exactly "YYYY-MM-DD", a real calendar date: that day's record
    Copy,  // such a date followed by anything else: a copy of that day's record
    Other, // anything else (no date, an impossible date, another spelling)
};

struct RecordClass {
    RecordKind kind = RecordKind::Other;
    // The Date id the record belongs to; empty for Other.
    QString dateId;

    friend bool operator==(const RecordClass &, const RecordClass &) = default;
};

// Classifies a record id (a file name without ".json"). Only ASCII digits
// count as digits, and the date must exist ("2024-02-29" does,
// "2025-02-29" does not), for a copy as for a day.
RecordClass classifyRecordId(const QString &id);

} // namespace morvanta
