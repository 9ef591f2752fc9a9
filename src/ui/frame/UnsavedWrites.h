#pragma once

#include "StoreClient.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

namespace morvanta {

// The one log of changes that are not on disk yet, keyed by what they write
// ("settings", "days/2025-03-14"). A change goes in once, when it is sent
// to the store, and leaves when the store has written it; one that failed
// stays, is sent again by retry() and every retryInterval(), and is what the
// window shows as not saved. A later change of the same record carries the
// failed ones along, in order; a whole-record write or a deletion replaces
// them. Whatever reads a record through here (dbGet, pendingOn) sees it
// with the changes still in the log applied, so a screen never takes an
// older file for the record, nor is left empty while the folder is away.
class Journal;

class UnsavedWrites : public QObject {
    Q_OBJECT
public:
    using Callback = StoreClient::Callback;

    // A record whose latest changes have not reached the disk: `command` and
    // `args` name what would be lost ("db_set", "db_delete", "save_settings"
    // with their schema and id), `error` says why.
    struct Unsaved {
        std::string command;
        Json args;
        std::string error;
    };

    explicit UnsavedWrites(StoreClient &client, QObject *parent = nullptr);

    StoreClient &client() const { return m_client; }
    // Where every change is kept until the store has written it (none: not
    // kept beyond this run).
    void setJournal(Journal *journal) { m_journal = journal; }
    Journal *journal() const { return m_journal; }

    void dbSet(const std::string &schema, const std::string &id, Json data, QObject *context, Callback cb);
    void dbDelete(const std::string &schema, const std::string &id, QObject *context, Callback cb);
    void saveSettings(Json config, QObject *context, Callback cb);
    // A change operation: the store works the new record out from the file
    // as it is when the change is carried out, so another computer's change
    // made meanwhile is kept. `shown` is the record as the caller shows it
    // after the change; a read answers it while the file cannot be read.
    // `journaled` is the change as data for the journal (null: a change
    // that is not kept beyond this run).
    void dbUpdate(const std::string &schema, const std::string &id, RecordChangeFn change, Json shown,
                  QObject *context, Callback cb, Json journaled = Json());
    void updateSettings(RecordChangeFn change, QObject *context, Callback cb, Json journaled = Json());

    // The record with the changes still in the log applied.
    void dbGet(const std::string &schema, const std::string &id, QObject *context, Callback cb);
    // `stored`, the record as the store last read or wrote it, with the
    // changes still in the log applied, in order.
    Json pendingOn(const std::string &schema, const std::string &id, Json stored) const;

    bool hasUnsaved() const;
    bool isUnsaved(const std::string &schema, const std::string &id) const;
    std::vector<Unsaved> unsaved() const;
    // Sends every failed change again that is not already on its way.
    void retry();

    int retryInterval() const { return m_retryTimer.interval(); }
    void setRetryInterval(int milliseconds) { m_retryTimer.setInterval(milliseconds); }

signals:
    // What is unsaved changed.
    void changed();
    // A write or deletion of a record of `schema` has reached the disk.
    void written(const QString &schema);

private:
    enum class Kind { Set, Delete, Update };
    struct Change {
        quint64 serial = 0;
        Kind kind = Kind::Update;
        Json data; // Set: the record
        RecordChangeFn apply;
        Json shown;
        bool sending = false;
        bool failed = false;
        // A whole-record write came after it while it was on its way.
        bool superseded = false;
        // Its number in the journal (0: not there).
        quint64 journalSeq = 0;
    };
    struct Entry {
        std::string key;
        std::string schema; // "" for the settings
        std::string id;
        std::vector<Change> changes;
        std::string error;
    };

    void add(Entry &entry, Change change, QObject *context, Callback cb, const Json &journaled);
    void forget(const Change &change);
    void send(Entry &entry, QObject *context, Callback cb);
    void settle(const std::string &key, const std::vector<quint64> &serials, const Outcome &outcome);
    Outcome overlay(const Entry &entry, Outcome outcome) const;
    Entry &entryFor(const std::string &schema, const std::string &id);
    const Entry *find(const std::string &key) const;
    static bool isUnsaved(const Entry &entry);
    void updateRetryTimer();

    StoreClient &m_client;
    Journal *m_journal = nullptr;
    std::vector<Entry> m_entries;
    quint64 m_nextSerial = 0;
    QTimer m_retryTimer;
};

} // namespace morvanta
