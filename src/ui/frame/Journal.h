#pragma once

#include "storage/Outcome.h"

#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace morvanta {

// The changes of this computer that are not on disk yet, kept in a file of
// their own in the state folder (never in the synced database folder), so
// that a crash, a logout or a power cut does not take them along. Each
// change is appended and flushed before it is sent to the store and marked
// done once the store has written it. At the next start, what a journal
// still holds is offered back (recovered()).
//
// The file is JSON Lines: a header {"journal": "morvanta", "version": 1},
// then {"seq": N, "key": "days/2027-01-02", "change": {...}} for a change
// and {"done": N} once it is on disk; once nothing is open the file is
// emptied to its header. A line cut short by a crash is skipped. Each running program holds its own file under an exclusive lock
// (journal.jsonl, else journal-2.jsonl, ...), so two never share one; a file
// no running program holds is an earlier run's, and is what is recovered.
class Journal {
public:
    struct Entry {
        std::string key;
        Json change;
    };

    // The journal of this run in `folder` (made when missing).
    explicit Journal(const QString &folder);
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The state folder: $XDG_STATE_HOME/morvanta, by default
    // ~/.local/state/morvanta.
    static QString defaultFolder();

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    // Why a journal could not be opened or an earlier one was left as it is
    // ("" when all is well), for the diagnostic log.
    QStringList problems() const { return m_problems; }

    // Keeps `change` of the record `key`; answers its number for done().
    // Numbers start at 1; 0 means it could not be kept.
    quint64 append(const std::string &key, const Json &change);
    void done(quint64 seq);
    // Changes of this run not marked done yet.
    std::size_t openCount() const { return m_open.size(); }

    // What the journals of earlier runs hold that never reached the disk,
    // oldest first.
    const std::vector<Entry> &recovered() const { return m_recovered; }
    // Forgets them: their files are removed.
    void discardRecovered();

    static constexpr int formatVersion = 1;

private:
    void open(const QString &folder);
    void recover(const QString &folder);
    bool writeLine(const Json &line);
    void rewrite();

    QString m_path;
    int m_fd = -1;
    quint64 m_nextSeq = 0;
    qint64 m_size = 0;
    std::map<quint64, Json> m_open;
    std::vector<Entry> m_recovered;
    // Earlier runs' files, held under their lock until they are dealt with.
    std::vector<std::pair<QString, int>> m_recoveredFiles;
    QStringList m_problems;
};

} // namespace morvanta
