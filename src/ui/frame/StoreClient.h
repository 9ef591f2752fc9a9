#pragma once

#include "storage/Outcome.h"
#include "storage/RecordStore.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvanta {

class CommandRouter;

// The UI's only way to the command table. Requests are queued and handled one
// at a time in arrival order on a worker thread of the client's own, so a
// long listing never stops the window from drawing. Reads queued one after
// the other are handed to the worker together; a write goes alone, once
// everything before it has been answered. Every answer is handed
// to its callback on the client's thread, after the call that asked for it
// has returned, so callers never see a synchronous answer. An answer for a
// context object that has been destroyed in the meantime is dropped.
//
// Failed store commands are kept as problems until they are mended, so the
// window can say what is wrong instead of looking as if all went well:
// - a write (`save_settings`, `db_set`, `db_delete`) that fails stays
//   unsaved, keyed by what it writes ("settings", "days/2025-03-14"). It is
//   written again by retry(), and by itself every retryInterval() while
//   anything is unsaved. Every write replaces its record whole, so the
//   latest write of a key carries every earlier change of it: a newer write
//   of the same key takes the place of the unsaved one, and a `db_get` of an
//   unsaved record answers what is waiting to be written (also when the
//   file cannot be read).
// - a read (`settings`, `db_list`, `db_scan`, `db_get`, `db_get_previous`) that fails
//   is kept with its callback while its context lives; retry() asks again
//   and hands the new answer to that callback.
//
// When the client is destroyed it carries out every request still queued
// (without their callbacks: the event loop is gone by then) and waits for
// the worker, at most until finishDeadline(); past it the requests left
// are logged as abandoned and the process ends at once, since a hung file
// system would otherwise keep it alive for ever.
class StoreClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Outcome &)>;

    struct Problem {
        // What the store was asked to do, for people: "save the day 2025-03-14".
        QString what;
        // The store's error text.
        QString error;
        // A write that is not on disk yet (else a read that failed).
        bool unsaved = false;
    };

    explicit StoreClient(const CommandRouter &router, QObject *parent = nullptr);
    ~StoreClient() override;

    void invoke(std::string command, Json args, QObject *context, Callback callback);

    // One wrapper per command; each passes its arguments under the command's
    // own keys and hands the answer back unchanged (dbScan excepted).
    void settings(QObject *context, Callback cb);
    void saveSettings(Json config, QObject *context, Callback cb);
    void ensureDatabaseDir(const std::string &path, QObject *context, Callback cb);
    void dbList(const std::string &schema, QObject *context, Callback cb);
    // The listing that survives damaged files. Answers in Outcome::scan (the
    // documents the store keeps, shared), not in `value`; RecordStore::scanJson
    // turns it into the command's JSON answer.
    void dbScan(const std::string &schema, QObject *context, Callback cb);
    void dbGet(const std::string &schema, const std::string &id, QObject *context, Callback cb);
    void dbGetPrevious(const std::string &schema, const std::string &currentId, QObject *context, Callback cb);
    void dbSet(const std::string &schema, const std::string &id, Json data, QObject *context, Callback cb);
    void dbDelete(const std::string &schema, const std::string &id, QObject *context, Callback cb);
    // Read, change, write on the store's thread (RecordStore::dbUpdate): the
    // change is worked out from the record as it is on disk at that moment,
    // so a change made meanwhile elsewhere is kept. `shown` is the record as
    // the caller expects it after the change; it answers a `db_get` of the
    // record while the update is unsaved and the file cannot be read.
    //
    // An update that fails stays unsaved like any write, but as a change,
    // not as a whole record: a later update of the same record carries it
    // along (the earlier change first), and a retry applies it to the file
    // as it is then. A `db_get` of the record while it is unsaved answers
    // the file with the unsaved changes applied.
    void dbUpdate(const std::string &schema, const std::string &id, RecordChangeFn change, Json shown,
                  QObject *context, Callback cb);
    // The same for the settings record (SettingsStore::updateSettings): a
    // write keyed "settings", kept as an unsaved change like an update of a
    // record when it fails, carried along by the next update of the settings
    // and taking the place of an unsaved `save_settings` (which it builds
    // on). Answers as dbUpdate does.
    void updateSettings(RecordChangeFn change, QObject *context, Callback cb);

    // The records this client created empty and nobody has changed since,
    // by the version of the file it wrote ("schema/id" → version). Such a
    // record gives way to another computer's version of it without asking:
    // nothing can be lost by removing it. Kept in memory for the session.
    void rememberUntouched(const std::string &schema, const std::string &id, const std::string &version);
    void forgetUntouched(const std::string &schema, const std::string &id);
    // The version of the file the client created, or "" when the record is
    // not one it created untouched.
    std::string untouchedVersion(const std::string &schema, const std::string &id) const;

    // Requests not answered yet, including those being handled.
    int pendingCount() const { return static_cast<int>(m_queue.size() + m_inFlight.size()); }
    // The requests not answered yet, for the log: "db_set days/2025-03-14".
    QStringList pendingDescriptions() const;

    // The failures not mended yet, oldest first.
    std::vector<Problem> problems() const;
    bool hasUnsaved() const;
    // Whether the latest write of (schema, id) has not reached the disk.
    bool isUnsaved(const std::string &schema, const std::string &id) const;
    // What would be lost if the program ended now, one line each.
    QStringList unsavedDescriptions() const;
    // Sends every unsaved write and every failed read again.
    void retry();

    int retryInterval() const { return m_retryTimer.interval(); }
    void setRetryInterval(int milliseconds) { m_retryTimer.setInterval(milliseconds); }

    QDeadlineTimer finishDeadline() const { return m_finishDeadline; }
    void setFinishDeadline(QDeadlineTimer deadline) { m_finishDeadline = deadline; }

    // How long the program waits for the store when it ends.
    static constexpr int finishBoundMs = 10000;

signals:
    // Emitted when the last queued request has been answered.
    void idle();
    // The problems or their unsaved state changed.
    void problemsChanged();

private:
    struct Request {
        std::string command;
        Json args;
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
        // The problem this request may create or mend ("" for none), and,
        // for a write, its place among the writes of that key.
        std::string key;
        quint64 serial = 0;
        // db_update: the change, and the generation of the unsaved entry of
        // its key whose changes it carries (0 for none).
        RecordChangeFn change;
        Json shown;
        quint64 carries = 0;
    };
    struct Entry {
        std::string key;
        std::string command;
        Json args;
        std::string error;
        bool write = false;
        // A read: who asked and where the answer goes.
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
        // An unsaved db_update: every change not on disk yet, in order, the
        // record as last shown, a generation bumped whenever it takes in
        // another change, and whether a request carrying it is on its way.
        RecordChangeFn change;
        Json shown;
        quint64 generation = 0;
        bool carried = false;
    };

    void enqueue(Request request);
    void noteUpdate(const Request &request, const Outcome &outcome);
    static Outcome run(const CommandRouter &router, const Request &request);
    void schedule();
    void processNext();
    void finish(Outcome outcome);
    void noteOutcome(const Request &request, const Outcome &outcome);
    void answerFromUnsaved(const Request &request, Outcome &outcome) const;
    void updateRetryTimer();
    // Sends every unsaved write again that is not already on its way.
    void resendUnsaved();
    void dropDeadReads();
    Entry *findEntry(const std::string &key);
    const Entry *findEntry(const std::string &key) const;

    const CommandRouter &m_router;
    std::deque<Request> m_queue;
    // Sent to the worker and not answered yet, in order: one write or other
    // command, or a run of reads that were queued one after the other.
    std::deque<Request> m_inFlight;
    bool m_scheduled = false;
    QThread *m_thread;
    QObject *m_worker;
    std::vector<Entry> m_entries;
    // The newest write sent for each key whose answer has not come yet; an
    // unsaved write whose key is here is on its way again.
    std::unordered_map<std::string, quint64> m_writesInFlight;
    quint64 m_nextSerial = 0;
    quint64 m_nextReadKey = 0;
    quint64 m_nextGeneration = 0;
    std::unordered_map<std::string, std::string> m_untouched;
    QTimer m_retryTimer;
    QDeadlineTimer m_finishDeadline{QDeadlineTimer::Forever};
};

} // namespace morvanta
