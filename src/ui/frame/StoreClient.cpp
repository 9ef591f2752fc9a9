#include "StoreClient.h"

#include "host/CommandRouter.h"

#include <QMetaObject>
#include <QThread>

namespace morvanta {

namespace {

std::string text(const Json &args, const char *key)
{
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// What crosses to the worker: the command and what it needs, never the
// callback or the context, which belong to the client's thread.
struct Work {
    std::string command;
    Json args;
    RecordChangeFn change;

    Outcome run(const CommandRouter &router) const
    {
        if (command == "db_update")
            return router.update(text(args, "schema"), text(args, "id"), change);
        if (command == "update_settings")
            return router.updateSettings(change);
        if (command == "base_update")
            return router.updateBase(text(args, "schema"), text(args, "id"), change);
        if (command == "db_scan")
            return router.scan(text(args, "schema"));
        return router.handle(command, args);
    }
};

} // namespace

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
    finish(QDeadlineTimer(QDeadlineTimer::Forever));
}

bool StoreClient::finish(QDeadlineTimer deadline)
{
    if (!m_finished) {
        m_finished = true;
        // Everything sent is on the worker's queue already; it ends after them.
        QMetaObject::invokeMethod(m_worker, [thread = m_thread] { thread->quit(); }, Qt::QueuedConnection);
    }
    return m_thread->wait(deadline);
}

void StoreClient::send(Request request)
{
    if (m_finished) {
        // Ending: carried out here once the worker is done, since it takes
        // nothing more.
        m_thread->wait();
        Work{request.command, request.args, request.change}.run(m_router);
        return;
    }
    QMetaObject::invokeMethod(
        m_worker,
        [this, router = &m_router, work = Work{request.command, request.args, request.change}] {
            Outcome outcome = work.run(*router);
            QMetaObject::invokeMethod(
                this, [this, outcome = std::move(outcome)]() mutable { answer(std::move(outcome)); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    m_waiting.push_back(std::move(request));
}

void StoreClient::answer(Outcome outcome)
{
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (request.settle)
        request.settle(outcome);
    if (!outcome.ok)
        emit failed(request, outcome);
    const bool contextGone = request.hasContext && request.context.isNull();
    if (request.callback && !contextGone)
        request.callback(outcome);
    if (m_waiting.empty())
        emit idle();
}

void StoreClient::invoke(std::string command, Json args, QObject *context, Callback callback)
{
    Request request;
    request.command = std::move(command);
    request.args = std::move(args);
    request.context = context;
    request.hasContext = context != nullptr;
    request.callback = std::move(callback);
    send(std::move(request));
}

QString StoreClient::describeForLog(const std::string &command, const Json &args)
{
    QString line = QString::fromStdString(command);
    if (args.contains("schema"))
        line += QLatin1Char(' ') + QString::fromStdString(text(args, "schema"));
    if (args.contains("id"))
        line += QLatin1Char('/') + QString::fromStdString(text(args, "id"));
    if (args.contains("currentId"))
        line += QLatin1Char('/') + QString::fromStdString(text(args, "currentId"));
    return line;
}

QStringList StoreClient::pendingDescriptions() const
{
    QStringList lines;
    for (const Request &request : m_waiting)
        lines << describeForLog(request.command, request.args);
    return lines;
}

void StoreClient::settings(QObject *context, Callback cb)
{
    invoke("settings", Json::object(), context, std::move(cb));
}

void StoreClient::ensureDatabaseDir(const std::string &path, QObject *context, Callback cb)
{
    invoke("ensure_database_dir", Json{{"path", path}}, context, std::move(cb));
}

void StoreClient::dbList(const std::string &schema, QObject *context, Callback cb)
{
    invoke("db_list", Json{{"schema", schema}}, context, std::move(cb));
}

void StoreClient::dbScan(const std::string &schema, QObject *context, Callback cb)
{
    invoke("db_scan", Json{{"schema", schema}}, context, std::move(cb));
}

void StoreClient::dbGetPrevious(const std::string &schema, const std::string &currentId, QObject *context,
                                Callback cb)
{
    invoke("db_get_previous", Json{{"schema", schema}, {"currentId", currentId}}, context, std::move(cb));
}

} // namespace morvanta
