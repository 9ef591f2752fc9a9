#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <string>

namespace morvanta {

class CommandRouter;

// The UI's only way to the command table. Requests are queued and handled one
// at a time in arrival order on the event loop; every answer arrives after
// the call that asked for it has returned, so callers never see a
// synchronous answer. An answer for a context object that has been destroyed
// in the meantime is dropped.
class StoreClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Outcome &)>;

    explicit StoreClient(const CommandRouter &router, QObject *parent = nullptr);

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

    // Requests not answered yet.
    int pendingCount() const { return static_cast<int>(m_queue.size()); }

signals:
    // Emitted when the last queued request has been answered.
    void idle();

private:
    struct Request {
        std::string command;
        Json args;
        QPointer<QObject> context;
        bool hasContext;
        Callback callback;
    };

    void schedule();
    void processNext();

    const CommandRouter &m_router;
    std::deque<Request> m_queue;
    bool m_scheduled = false;
};

} // namespace morvanta
