#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <deque>
#include <functional>
#include <string>

namespace morvanta {

class CommandRouter;

// The UI's only way to the command table. Requests are queued and handled one
// at a time in arrival order on a worker thread of the client's own, so a
// long listing never stops the window from drawing; every answer is handed
// to its callback on the client's thread, after the call that asked for it
// has returned, so callers never see a synchronous answer. An answer for a
// context object that has been destroyed in the meantime is dropped.
class StoreClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Outcome &)>;

    explicit StoreClient(const CommandRouter &router, QObject *parent = nullptr);
    // Waits for the request being handled, if any; the ones still queued are dropped.
    ~StoreClient() override;

    void invoke(std::string command, Json args, QObject *context, Callback callback);

    // One wrapper per command; each passes its arguments under the command's
    // own keys and hands the answer back unchanged.
    void settings(QObject *context, Callback cb);
    void saveSettings(Json config, QObject *context, Callback cb);
    void ensureDatabaseDir(const std::string &path, QObject *context, Callback cb);
    void dbList(const std::string &schema, QObject *context, Callback cb);
    void dbGet(const std::string &schema, const std::string &id, QObject *context, Callback cb);
    void dbGetPrevious(const std::string &schema, const std::string &currentId, QObject *context, Callback cb);
    void dbSet(const std::string &schema, const std::string &id, Json data, QObject *context, Callback cb);
    void dbDelete(const std::string &schema, const std::string &id, QObject *context, Callback cb);

    // Requests not answered yet, including the one being handled.
    int pendingCount() const { return static_cast<int>(m_queue.size()) + (m_busy ? 1 : 0); }

signals:
    // Emitted when the last queued request has been answered.
    void idle();

private:
    struct Request {
        std::string command;
        Json args;
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
    };

    void schedule();
    void processNext();
    void finish(const Outcome &outcome);

    const CommandRouter &m_router;
    std::deque<Request> m_queue;
    Request m_current;
    bool m_busy = false;
    bool m_scheduled = false;
    QThread *m_thread;
    QObject *m_worker;
};

} // namespace morvanta
