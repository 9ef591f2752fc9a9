#include "StoreClient.h"

#include "host/CommandRouter.h"

#include <QMetaObject>

namespace morvanta {

StoreClient::StoreClient(const CommandRouter &router, QObject *parent) : QObject(parent), m_router(router) {}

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
    if (m_queue.empty())
        return;
    Request request = std::move(m_queue.front());
    m_queue.pop_front();

    const Outcome outcome = m_router.handle(request.command, request.args);
    const bool contextGone = request.hasContext && request.context.isNull();
    if (request.callback && !contextGone)
        request.callback(outcome);

    // One request per turn of the event loop keeps the window responsive
    // while a long series of requests is worked through.
    if (m_queue.empty())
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
