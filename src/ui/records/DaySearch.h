#pragma once

#include "RecordWatch.h"
#include "SearchIndex.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

namespace morvanta {

class SettingsContext;
class UnsavedWrites;
struct RecordScan;

// The search index of one store session (one log of unsaved changes), kept
// from the first search to the end of the run. It is made from a listing of
// the days folder (`db_scan`, whose documents the store keeps anyway) and
// follows that folder through a RecordWatch while anything uses it (use()
// and release(), counted): a record replaced by a sync client is read again
// and indexed within the watch's settling time, and so is one written by
// this program (the log of unsaved changes says when a write has landed).
// Becoming used again reads what changed meanwhile.
//
// The first index, and any listing that changes many records at once, is
// built on a pool thread, so the UI thread never tokenizes years of records;
// a handful of changed records are indexed where they arrive. Until the
// first index is there `ready` is false and searches find nothing.
class DaySearch : public QObject {
    Q_OBJECT
public:
    static DaySearch &of(UnsavedWrites &writes);

    // Starts following the settings' days folder (the first user) and reads
    // it; release() once for each use().
    void use(SettingsContext *settings);
    void release();

    bool ready() const { return m_index != nullptr; }
    // Valid while ready(); replaced (not changed) by an index built anew.
    const SearchIndex &index() const { return *m_index; }
    // Listings read since the session started (for tests and benchmarks).
    int loads() const { return m_loads; }

    // The labels' names by id, for finding tasks by their labels' names.
    void setLabels(const std::map<QString, QString> &names);

    // Reads the folder again now (a listing already on its way is followed
    // by one more).
    void reload();

    // Above this many changed records a listing is indexed on a pool thread.
    static constexpr std::size_t buildElsewhereAbove = 200;

signals:
    // The index changed: what a search finds may differ.
    void changed();
    void readyChanged();

private:
    explicit DaySearch(UnsavedWrites &writes);
    void follow();
    void take(std::shared_ptr<const RecordScan> scan);

    UnsavedWrites &m_writes;
    QPointer<SettingsContext> m_settings;
    RecordWatch m_watch;
    std::shared_ptr<SearchIndex> m_index;
    std::map<QString, QString> m_labels;
    int m_users = 0;
    int m_loads = 0;
    bool m_loading = false;  // a listing or a build is on its way
    bool m_again = false;    // and another is wanted after it
};

} // namespace morvanta
