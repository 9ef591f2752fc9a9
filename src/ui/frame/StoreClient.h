#pragma once

#include "storage/FileUpdate.h"
#include "storage/Outcome.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <string>

class QThread;

namespace morvanta {

class CommandRouter;

// The UI's queue to the command router. Each request goes to a worker
// thread of the client's own as it is sent, and the worker carries them out
// one at a time in arrival order, so a slow disk never stops the window from
// drawing and a read sent after a write sees it. Each answer reaches its
// callback on the client's thread after the call that asked has returned,
// and is dropped when the request's context object has gone meanwhile.
class StoreClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Outcome &)>;

    struct Request {
        // A command of the router's table, or "db_update" / "update_settings"
        // for a change operation (`change`, with "schema" and "id" in `args`),
        // or "base_update" for one of the version this computer keeps of a
        // record.
        std::string command;
        Json args = Json::object();
        RecordChangeFn change;
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
        // Runs on the client's thread on the answer before anyone else sees
        // it (the unsaved-changes log answers a read with what it holds).
        std::function<void(Outcome &)> settle;
    };

    explicit StoreClient(const CommandRouter &router, QObject *parent = nullptr);
    // Carries out what is still queued, without answers, however long it takes;
    // the program bounds that wait with finish() first.
    ~StoreClient() override;

    void send(Request request);
    void invoke(std::string command, Json args, QObject *context, Callback callback);

    void settings(QObject *context, Callback cb);
    void ensureDatabaseDir(const std::string &path, QObject *context, Callback cb);
    void dbList(const std::string &schema, QObject *context, Callback cb);
    // Answers in Outcome::scan (the documents the store keeps, shared), not in
    // `value`; RecordStore::scanJson turns it into the command's JSON answer.
    void dbScan(const std::string &schema, QObject *context, Callback cb);
    void dbGetPrevious(const std::string &schema, const std::string &currentId, QObject *context, Callback cb);

    // Requests not answered yet, including the one being carried out, and
    // the same for the log: "db_set days/2025-03-14".
    int pendingCount() const { return static_cast<int>(m_waiting.size()); }
    QStringList pendingDescriptions() const;

    // Carries out every request still queued, without answering them, and
    // ends the worker. False when it has not ended by `deadline` (a file
    // system that hangs): the process must then end without waiting for it.
    bool finish(QDeadlineTimer deadline);

    // What the command router's table is asked: "db_set days/2025-03-14".
    static QString describeForLog(const std::string &command, const Json &args);

signals:
    // The last queued request has been answered.
    void idle();
    // A request failed; emitted after its answer was settled, before its
    // callback runs.
    void failed(const morvanta::StoreClient::Request &request, const morvanta::Outcome &outcome);

private:
    void answer(Outcome outcome);

    const CommandRouter &m_router;
    // Sent to the worker and not answered yet, in order.
    std::deque<Request> m_waiting;
    QThread *m_thread;
    QObject *m_worker;
    bool m_finished = false;
};

} // namespace morvanta
