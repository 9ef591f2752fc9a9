#include "StoreClient.h"

#include "host/CommandRouter.h"

#include <QMetaObject>

namespace morvanta {

StoreClient::StoreClient(const CommandRouter &router, QObject *parent)
    : QObject(parent), m_router(router), m_thread(new QThread(this)), m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("store"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

StoreClient::~StoreClient()
{
    // The worker finishes the request in hand (a write is never cut short),
    // then the thread ends; its answer, posted to this object, goes with it.
    m_thread->quit();
    m_thread->wait();
}

void StoreClient::invoke(std::string command, Json args, QObject *context, Callback callback)
{
    m_queue.push_back({std::move(command), std::move(args), QPointer<QObject>(context), context != nullptr,
                       std::move(callback)});
    schedule();
}

void StoreClient::schedule()
{
    if (m_scheduled || m_queue.empty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &StoreClient::processNext, Qt::QueuedConnection);
}

void StoreClient::processNext()
{
    m_scheduled = false;
    if (m_busy || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;

    // The command runs on the worker thread; its outcome comes back to this
    // object's thread. Only the command and its arguments cross over.
    QMetaObject::invokeMethod(
        m_worker,
        [this, router = &m_router, command = m_current.command, args = m_current.args] {
            Outcome outcome = router->handle(command, args);
            QMetaObject::invokeMethod(
                this, [this, outcome = std::move(outcome)] { finish(outcome); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StoreClient::finish(const Outcome &outcome)
{
    Request request = std::move(m_current);
    m_current = Request{};
    m_busy = false;
    const bool contextGone = request.hasContext && request.context.isNull();
    if (request.callback && !contextGone)
        request.callback(outcome);

    if (m_queue.empty() && !m_busy)
        emit idle();
    else
        schedule();
}

void StoreClient::settings(QObject *context, Callback cb)
{
    invoke("settings", Json::object(), context, std::move(cb));
}

void StoreClient::saveSettings(Json config, QObject *context, Callback cb)
{
    invoke("save_settings", Json{{"config", std::move(config)}}, context, std::move(cb));
}

void StoreClient::ensureDatabaseDir(const std::string &path, QObject *context, Callback cb)
{
    invoke("ensure_database_dir", Json{{"path", path}}, context, std::move(cb));
}

void StoreClient::dbList(const std::string &schema, QObject *context, Callback cb)
{
    invoke("db_list", Json{{"schema", schema}}, context, std::move(cb));
}

void StoreClient::dbGet(const std::string &schema, const std::string &id, QObject *context, Callback cb)
{
    invoke("db_get", Json{{"schema", schema}, {"id", id}}, context, std::move(cb));
}

void StoreClient::dbGetPrevious(const std::string &schema, const std::string &currentId, QObject *context,
                                Callback cb)
{
    invoke("db_get_previous", Json{{"schema", schema}, {"currentId", currentId}}, context, std::move(cb));
}

void StoreClient::dbSet(const std::string &schema, const std::string &id, Json data, QObject *context, Callback cb)
{
    invoke("db_set", Json{{"schema", schema}, {"id", id}, {"data", std::move(data)}}, context, std::move(cb));
}

void StoreClient::dbDelete(const std::string &schema, const std::string &id, QObject *context, Callback cb)
{
    invoke("db_delete", Json{{"schema", schema}, {"id", id}}, context, std::move(cb));
}

} // namespace morvanta
