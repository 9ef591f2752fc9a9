#pragma once

#include "storage/FileIo.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace morvanta {

// Follows record files (`*.json`) that others change behind the program's
// back: a sync client renames a temporary over a record, leaves copies,
// deletes files or rewrites one in place. `changed()` means the entries are
// no longer what the caller last saw (markSeen()); the caller reads them
// again. Files under other names (temporaries) count only once renamed.
//
// A folder, or the folder of a followed file, has one inotify watch; one
// removed or replaced is watched again once back, and polled meanwhile.
// Events settle for 200 ms (at most a second after the first), so a burst
// gives one signal, and none when the entries' identities are still what
// markSeen() took and nothing was rewritten in place. Where no watch can be
// had the entries are compared every three seconds while the application is
// active (`polling()`). It knows nothing of stores or settings.
class RecordWatch : public QObject {
    Q_OBJECT
public:
    explicit RecordWatch(QObject *parent = nullptr);
    ~RecordWatch() override;

    // Follows the `*.json` entries of `folder`. An empty path stops.
    void watchFolder(const QString &folder);
    // Follows `folder` unless it is followed already (an empty path stops):
    // true when it starts to follow a folder anew, so that the caller reads
    // what it holds.
    bool followFolder(const QString &folder);
    // Follows one file (and its folder, for the file's replacement). An
    // empty path stops.
    void watchFile(const QString &file);
    void stop();

    // Takes the entries as they are now as seen by the caller (call it just
    // before reading them): a pending or later event that leaves them so
    // gives no `changed()`.
    void markSeen();

    // The folder or file followed; empty when stopped.
    QString path() const { return m_path; }
    bool watching() const { return m_mode != Mode::None; }
    // Whether the entries are compared on a timer instead of watched.
    bool polling() const { return m_polling; }

    // How often a poll compares the entries (3000 ms unless set).
    int pollInterval() const { return m_pollTimer.interval(); }
    void setPollInterval(int milliseconds);
    // Polls even where the folder could be watched, and polls whether or
    // not the application is active (for tests of the fallback).
    bool forcePolling() const { return m_forcePolling; }
    void setForcePolling(bool force);

signals:
    void changed();

private:
    enum class Mode { None, Folder, File };

    using Identity = fileio::FileIdentity;
    // The watched entries by name within the watched folder, sorted by name;
    // the folder itself (in folder mode) first, under an empty name and only
    // by its device and inode. In file mode, the file alone. Kept compact:
    // a folder of years of records holds thousands of entries, and names
    // such as "2025-01-31.json" fit in the string itself.
    using Snapshot = std::vector<std::pair<std::string, Identity>>;

    void start(Mode mode, const QString &path);
    void startPolling();
    void refused();
    void poll();
    // Puts the watch on the folder of the path, unless it is already on the
    // folder now there; polls when there is none or it cannot be watched.
    void syncWatch();
    void dropWatch();
    // Reads the events the system has queued (none blocks).
    void readEvents();
    void eventArrived();
    void settle();
    Snapshot snapshot() const;
    QString folder() const;
    static bool applicationActive();

    Mode m_mode = Mode::None;
    QString m_path;
    // The name of the followed file within its folder (file mode), as the
    // events give it.
    QByteArray m_fileName;
    // The inotify instance (-1 until the first watch, or when the system
    // has none to give), its notifier, and the folder's watch on it.
    int m_inotify = -1;
    QSocketNotifier *m_notifier = nullptr;
    int m_folderWatch = -1;
    Identity m_watchedFolder;
    Snapshot m_seen;
    // m_seen was taken under the watch and no event that could change it has
    // come since: it is still what is on disk.
    bool m_seenCurrent = false;
    // A followed file was written in place since m_seen.
    bool m_rewritten = false;
    bool m_polling = false;
    bool m_forcePolling = false;
    // The system refused a watch on a path that exists, or has no inotify.
    bool m_refused = false;
    QTimer m_settleTimer;
    QElapsedTimer m_burst;
    QTimer m_pollTimer;
};

} // namespace morvanta
