#pragma once

#include "storage/Outcome.h"
#include "storage/RecordDoc.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

namespace morvanta {

// One day record in summary form: what the History list, the Reports screen
// and the office figures read. The office figures use `id`, `inOffice` and,
// for a policy other than the specified one, `dayType`, so
// `DaySummary{dateId, flag}` is a complete entry for the specified figures.
struct DaySummary {
    QString id;
    std::optional<bool> inOffice; // absent counts as false everywhere
    int taskCount = 0;
    int completedTaskCount = 0;
    int blockerCount = 0;
    int questionCount = 0;
    bool hasNotes = false;
    // The record's day type as stored ("work", "sick", "annual-leave"; ""
    // when it has none or it is not a text).
    QString dayType{};
    // A day planned ahead ("planned": true): it says where the user means to
    // work, and is not a recorded day.
    bool planned = false;

    bool isInOffice() const { return inOffice.value_or(false); }
    // A sick day or annual leave.
    bool isAbsence() const;

    friend bool operator==(const DaySummary &, const DaySummary &) = default;
};

// Summarises a listed day record, its id given apart (as the file name gives
// it to a listing). Fails with the reason when the record is not an object
// or lacks one of the lists `tasks`, `blockers` or `questions`.
std::optional<DaySummary> summarizeDay(const std::string &id, RecordDoc::Value record, std::string &error);

// The summary as QML sees it: a map with the keys of the struct; `inOffice`
// is left out when the record has none, `dayType` when it is "", `planned`
// when it is false.
QVariantMap daySummaryToVariant(const DaySummary &summary);
QVariantList daySummariesToVariant(const std::vector<DaySummary> &summaries);

// The reverse, for lists handed back from QML: entries without a string
// `id` are skipped, missing counts read as 0.
DaySummary daySummaryFromVariant(const QVariant &value);
std::vector<DaySummary> daySummariesFromVariant(const QVariantList &list);

} // namespace morvanta
