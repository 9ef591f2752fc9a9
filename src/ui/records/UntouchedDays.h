#pragma once

#include "UseDays.h"

#include "storage/Outcome.h"
#include "storage/RecordScan.h"

#include <QObject>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// Whether a stored day record (with or without `id`) holds only what the
// new record of `dateId` holds: a day opened and left alone.
bool isEmptyNewDay(const Json &record, const QString &dateId);

// The day records this program created empty and nobody has changed since,
// by the version of the file it wrote, for one store session (one log of
// unsaved changes): such a record gives way to another computer's version
// of the day without asking, since nothing can be lost by removing it.
class UntouchedDays : public QObject {
    Q_OBJECT
public:
    // The one of `writes`, made on first use.
    static UntouchedDays &of(UnsavedWrites &writes);

    void remember(const QString &dateId, const std::string &version);
    void forget(const QString &dateId);
    // The version of the file created here, or "" when the day is not one
    // created here untouched.
    std::string versionOf(const QString &dateId) const;

private:
    using QObject::QObject;
    std::unordered_map<std::string, std::string> m_versions;
};

// Opening a day stores its new, empty record at once. When the other
// computer's record of the same day reaches the folder later, the sync
// client keeps both (one as a copy) or lets the newer file win, which may
// be the empty one. A record this program created empty and nobody has
// changed since never wins: nothing can be lost by removing it, so it gives
// way without asking.
//
// For each day of `conflicts` (from the scan `scan` of the days) that has
// exactly two versions, one of them the file the client created untouched
// (same version, UntouchedDays::versionOf, and still the empty new day)
// and the other with content:
// - the untouched one is a copy: the copy is deleted;
// - the untouched one is the day's record: the record becomes the other
//   version (stored only while the record is still the empty new day),
//   then that copy is deleted.
// Days with more versions are left for the person to review. `done` is
// called once, after every write has been answered, with whether anything
// was changed.
void resolveUntouchedDays(UnsavedWrites &writes, const RecordScan &scan, const std::vector<DayCopies> &conflicts,
                          QObject *context, std::function<void(bool changed)> done);

} // namespace morvanta
