#include "StoreClient.h"

#include "Log.h"
#include "host/CommandRouter.h"
#include "storage/SettingsStore.h"

#include <QMetaObject>

#include <algorithm>
#include <cstdlib>

namespace morvanta {

namespace {

constexpr int defaultRetryMs = 3000;

// The writes that work a change out from the file as it is when they run
// (a record's, the settings').
bool isUpdate(const std::string &command)
{
    return command == "db_update" || command == "update_settings";
}

bool isWrite(const std::string &command)
{
    return command == "save_settings" || command == "db_set" || command == "db_delete" || isUpdate(command);
}

bool isRead(const std::string &command)
{
    return command == "settings" || command == "db_list" || command == "db_scan" || command == "db_get" ||
           command == "db_get_previous";
}

std::string text(const Json &args, const char *key)
{
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The key of the record a write replaces: "settings" or "schema/id".
std::string writeKey(const std::string &command, const Json &args)
{
    if (command == "save_settings" || command == "update_settings")
        return "settings";
    return text(args, "schema") + '/' + text(args, "id");
}

QString recordName(const std::string &schema, const std::string &id)
{
    const QString name = QString::fromStdString(id);
    if (schema == "days")
        return QStringLiteral("the day %1").arg(name);
    if (schema == "labels")
        return QStringLiteral("the label “%1”").arg(name);
    if (schema == "trackers")
        return QStringLiteral("an issue tracker");
    return QStringLiteral("the record %1/%2").arg(QString::fromStdString(schema), name);
}

QString schemaName(const std::string &schema)
{
    if (schema == "days")
        return QStringLiteral("the days");
    if (schema == "labels")
        return QStringLiteral("the labels");
    if (schema == "trackers")
        return QStringLiteral("the issue trackers");
    return QStringLiteral("the records of %1").arg(QString::fromStdString(schema));
}

// What a request asked for, for people.
QString describeForPeople(const std::string &command, const Json &args)
{
    if (command == "save_settings" || command == "update_settings")
        return QStringLiteral("Save the settings");
    if (command == "settings")
        return QStringLiteral("Read the settings");
    if (command == "db_set" || command == "db_update")
        return QStringLiteral("Save %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_delete")
        return QStringLiteral("Delete %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_get")
        return QStringLiteral("Read %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_get_previous")
        return QStringLiteral("Read the day before %1").arg(QString::fromStdString(text(args, "currentId")));
    if (command == "db_list" || command == "db_scan")
        return QStringLiteral("Read %1").arg(schemaName(text(args, "schema")));
    return QString::fromStdString(command);
}

// What a request asked for, for the log: "db_set days/2025-03-14".
QString describeForLog(const std::string &command, const Json &args)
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

// One change that does `first`, then `then` on its result. The later change
// decides, unless only the first one has something to write.
RecordChangeFn compose(RecordChangeFn first, RecordChangeFn then)
{
    return [first = std::move(first), then = std::move(then)](const Json &current) {
        RecordChange one = first(current);
        const bool firstWrites = one.result == RecordChange::Result::Write;
        RecordChange two = then(firstWrites ? one.data : current);
        if (two.result == RecordChange::Result::Write || !firstWrites)
            return two;
        return one;
    };
}

// A whole-record write as a change, for an unsaved `db_set` that an update
// of the same record now follows.
RecordChangeFn writeWhole(Json data)
{
    return [data = std::move(data)](const Json &) { return RecordChange::write(data); };
}

// The record a whole-record write (`db_set`, `save_settings`) stores.
Json wholeRecordOf(const std::string &command, const Json &args)
{
    return args.value(command == "save_settings" ? "config" : "data", Json());
}

} // namespace

Outcome StoreClient::run(const CommandRouter &router, const Request &request)
{
    if (request.command == "db_update")
        return router.update(text(request.args, "schema"), text(request.args, "id"), request.change);
    if (request.command == "update_settings")
        return router.updateSettings(request.change);
    if (request.command == "db_scan")
        return router.scan(text(request.args, "schema"));
    return router.handle(request.command, request.args);
}

StoreClient::StoreClient(const CommandRouter &router, QObject *parent)
    : QObject(parent), m_router(router), m_thread(new QThread(this)), m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("store"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();

    m_retryTimer.setInterval(defaultRetryMs);
    // Only writes retry by themselves: they are what would be lost.
    connect(&m_retryTimer, &QTimer::timeout, this, &StoreClient::resendUnsaved);
}

StoreClient::~StoreClient()
{
    m_retryTimer.stop();
    // The event loop has ended or is ending: nothing can answer callbacks any
    // more, but what was asked must still reach the disk. The worker carries
    // out the queued requests after those in hand, in order, then ends.
    std::deque<Request> rest = std::move(m_queue);
    m_queue.clear();
    QStringList left = pendingDescriptions();
    for (const Request &request : rest)
        left << describeForLog(request.command, request.args);
    QMetaObject::invokeMethod(
        m_worker,
        [router = &m_router, rest = std::move(rest), thread = m_thread] {
            for (const Request &request : rest) {
                const Outcome outcome = run(*router, request);
                if (!outcome.ok)
                    qCWarning(lcMorvanta).noquote() << "Failed while ending:"
                                                    << describeForLog(request.command, request.args) << '-'
                                                    << QString::fromStdString(outcome.error);
            }
            thread->quit();
        },
        Qt::QueuedConnection);

    QDeadlineTimer deadline = m_finishDeadline;
    if (deadline.isForever())
        deadline = QDeadlineTimer(finishBoundMs);
    if (!m_thread->wait(deadline)) {
        // A file system that does not answer: the process cannot end
        // cleanly while one of its calls hangs, so it ends here.
        qCCritical(lcMorvanta).noquote() << "The store did not finish in time; abandoned:"
                                         << (left.isEmpty() ? QStringLiteral("nothing queued") : left.join(", "));
        std::_Exit(EXIT_FAILURE);
    }
}

void StoreClient::invoke(std::string command, Json args, QObject *context, Callback callback)
{
    Request request{std::move(command), std::move(args), QPointer<QObject>(context), context != nullptr,
                    std::move(callback), {}, 0};
    if (isWrite(request.command))
        request.key = writeKey(request.command, request.args);
    enqueue(std::move(request));
}

void StoreClient::enqueue(Request request)
{
    if (isUpdate(request.command)) {
        // The unsaved changes of the record go first, in the same write.
        Entry *entry = findEntry(request.key);
        if (entry && entry->write && !entry->carried && request.carries == 0) {
            if (isUpdate(entry->command)) {
                request.change = compose(entry->change, std::move(request.change));
            } else if (entry->command == "db_set" || entry->command == "save_settings") {
                request.change = compose(writeWhole(wholeRecordOf(entry->command, entry->args)),
                                         std::move(request.change));
            }
            // (An unsaved deletion is simply overtaken: the record is shown
            // and changed again, so it is to be stored.)
            request.carries = entry->generation;
            entry->carried = true;
        }
        m_queue.push_back(std::move(request));
        schedule();
        return;
    }
    if (isWrite(request.command)) {
        request.serial = ++m_nextSerial;
        m_writesInFlight[request.key] = request.serial;
    }
    m_queue.push_back(std::move(request));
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
    if (!m_inFlight.empty() || m_queue.empty())
        return;
    // Reads queued one after the other go to the worker together, so that
    // none of them waits for this thread between two others (a screen that
    // appears asks for several at once). A write or any other command goes
    // alone, and nothing is sent after it before it is answered.
    const bool reads = isRead(m_queue.front().command);
    std::vector<Request> batch;
    do {
        m_inFlight.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
        // Only what the command needs crosses over: the callback and the
        // context stay on this thread.
        Request &sent = batch.emplace_back();
        sent.command = m_inFlight.back().command;
        sent.args = m_inFlight.back().args;
        sent.change = m_inFlight.back().change;
    } while (reads && !m_queue.empty() && isRead(m_queue.front().command));

    // The commands run on the worker thread; each outcome comes back to this
    // object's thread as soon as it is known.
    QMetaObject::invokeMethod(
        m_worker,
        [this, router = &m_router, batch = std::move(batch)] {
            for (const Request &request : batch) {
                Outcome outcome = run(*router, request);
                QMetaObject::invokeMethod(
                    this, [this, outcome = std::move(outcome)]() mutable { finish(std::move(outcome)); },
                    Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

void StoreClient::finish(Outcome outcome)
{
    Request request = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    answerFromUnsaved(request, outcome);
    noteOutcome(request, outcome);
    const bool contextGone = request.hasContext && request.context.isNull();
    if (request.callback && !contextGone)
        request.callback(outcome);

    if (m_queue.empty() && m_inFlight.empty())
        emit idle();
    else
        schedule();
}

void StoreClient::noteUpdate(const Request &request, const Outcome &outcome)
{
    Entry *entry = findEntry(request.key);
    if (entry && !entry->write)
        entry = nullptr;
    const bool carriesEntry = entry && request.carries != 0 && request.carries == entry->generation;
    if (carriesEntry)
        entry->carried = false;
    if (outcome.ok) {
        // On disk now, with every unsaved change it carried.
        if (carriesEntry) {
            m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
            updateRetryTimer();
            emit problemsChanged();
        }
        return;
    }
    if (!entry) {
        m_entries.push_back({});
        entry = &m_entries.back();
        entry->key = request.key;
        entry->write = true;
        entry->change = request.change;
    } else if (carriesEntry) {
        entry->change = request.change;
    } else if (isUpdate(entry->command)) {
        entry->change = compose(entry->change, request.change);
    } else if (entry->command == "db_set" || entry->command == "save_settings") {
        entry->change = compose(writeWhole(wholeRecordOf(entry->command, entry->args)), request.change);
    } else {
        // An unsaved deletion followed by a change: the record is shown
        // again, so the change is what must reach the disk.
        entry->change = request.change;
    }
    entry->command = request.command;
    entry->args = request.args;
    entry->shown = request.shown;
    entry->error = outcome.error;
    entry->generation = ++m_nextGeneration;
    updateRetryTimer();
    emit problemsChanged();
}

void StoreClient::noteOutcome(const Request &request, const Outcome &outcome)
{
    if (isUpdate(request.command)) {
        noteUpdate(request, outcome);
        return;
    }
    bool changed = false;
    if (isWrite(request.command)) {
        const auto newest = m_writesInFlight.find(request.key);
        if (newest != m_writesInFlight.end() && newest->second == request.serial) {
            // The newest write of the key decides whether it is on disk.
            m_writesInFlight.erase(newest);
            Entry *entry = findEntry(request.key);
            if (outcome.ok) {
                if (entry) {
                    m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
                    changed = true;
                }
            } else {
                if (!entry) {
                    m_entries.push_back({});
                    entry = &m_entries.back();
                    entry->key = request.key;
                    entry->write = true;
                }
                entry->command = request.command;
                entry->args = request.args;
                entry->error = outcome.error;
                changed = true;
            }
        }
    } else if (isRead(request.command) && !outcome.ok && outcome.error != "Settings not configured") {
        // The wizard is the answer to a store without a folder; any other
        // failed read is a screen left without its data.
        Entry entry;
        entry.key = "read:" + std::to_string(++m_nextReadKey);
        entry.command = request.command;
        entry.args = request.args;
        entry.error = outcome.error;
        entry.context = request.context;
        entry.hasContext = request.hasContext;
        entry.callback = request.callback;
        if (!(entry.hasContext && entry.context.isNull())) {
            if (request.context)
                connect(request.context, &QObject::destroyed, this, &StoreClient::dropDeadReads,
                        Qt::QueuedConnection);
            m_entries.push_back(std::move(entry));
            changed = true;
        }
    }
    if (changed) {
        updateRetryTimer();
        emit problemsChanged();
    }
}

void StoreClient::answerFromUnsaved(const Request &request, Outcome &outcome) const
{
    // What is waiting to be written is what the store will hold: a screen
    // that reads the record again must not take the older file for it, nor
    // be left empty while the folder is away.
    if (request.command != "db_get")
        return;
    const Entry *entry = findEntry(writeKey("db_set", request.args));
    if (!entry || !entry->write)
        return;
    if (entry->command == "db_update") {
        // No file to apply the changes to (the folder is away, or its file
        // is): the record as last shown.
        if (!outcome.ok || (outcome.value.is_null() && !entry->shown.is_null())) {
            outcome = Outcome::success(entry->shown);
            return;
        }
        const RecordChange next = entry->change(outcome.value);
        if (next.result == RecordChange::Result::Write)
            outcome.value = next.data;
        return;
    }
    outcome = Outcome::success(entry->command == "db_set" ? entry->args.value("data", Json()) : Json());
}

void StoreClient::dropDeadReads()
{
    const auto before = m_entries.size();
    std::erase_if(m_entries, [](const Entry &e) { return !e.write && e.hasContext && e.context.isNull(); });
    if (m_entries.size() != before)
        emit problemsChanged();
}

void StoreClient::updateRetryTimer()
{
    if (hasUnsaved()) {
        if (!m_retryTimer.isActive())
            m_retryTimer.start();
    } else {
        m_retryTimer.stop();
    }
}

StoreClient::Entry *StoreClient::findEntry(const std::string &key)
{
    for (Entry &entry : m_entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

const StoreClient::Entry *StoreClient::findEntry(const std::string &key) const
{
    for (const Entry &entry : m_entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

QStringList StoreClient::pendingDescriptions() const
{
    QStringList lines;
    for (const Request &request : m_inFlight)
        lines << describeForLog(request.command, request.args);
    for (const Request &request : m_queue)
        lines << describeForLog(request.command, request.args);
    return lines;
}

std::vector<StoreClient::Problem> StoreClient::problems() const
{
    std::vector<Problem> out;
    for (const Entry &entry : m_entries) {
        if (!entry.write && entry.hasContext && entry.context.isNull())
            continue;
        out.push_back({describeForPeople(entry.command, entry.args), QString::fromStdString(entry.error),
                       entry.write});
    }
    return out;
}

bool StoreClient::hasUnsaved() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.write; });
}

bool StoreClient::isUnsaved(const std::string &schema, const std::string &id) const
{
    const Entry *entry = findEntry(schema + '/' + id);
    return entry && entry->write;
}

QStringList StoreClient::unsavedDescriptions() const
{
    QStringList lines;
    for (const Entry &entry : m_entries)
        if (entry.write)
            lines << describeForPeople(entry.command, entry.args);
    return lines;
}

void StoreClient::resendUnsaved()
{
    for (Entry &entry : m_entries) {
        if (entry.write && isUpdate(entry.command)) {
            if (entry.carried)
                continue;
            entry.carried = true;
            Request request{entry.command, entry.args, {}, false, {}, entry.key, 0};
            request.change = entry.change;
            request.shown = entry.shown;
            request.carries = entry.generation;
            enqueue(std::move(request));
            continue;
        }
        if (entry.write && !m_writesInFlight.contains(entry.key))
            enqueue({entry.command, entry.args, {}, false, {}, entry.key, 0});
    }
}

void StoreClient::retry()
{
    resendUnsaved();
    std::vector<Entry> reads;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->write) {
            ++it;
        } else {
            reads.push_back(std::move(*it));
            it = m_entries.erase(it);
        }
    }
    // A read asks again for whoever asked first; failing again, it comes back.
    for (Entry &read : reads) {
        if (read.hasContext && read.context.isNull())
            continue;
        enqueue({read.command, read.args, read.context, read.hasContext, std::move(read.callback), {}, 0});
    }
    if (!reads.empty())
        emit problemsChanged();
}

void StoreClient::rememberUntouched(const std::string &schema, const std::string &id, const std::string &version)
{
    m_untouched[schema + '/' + id] = version;
}

void StoreClient::forgetUntouched(const std::string &schema, const std::string &id)
{
    m_untouched.erase(schema + '/' + id);
}

std::string StoreClient::untouchedVersion(const std::string &schema, const std::string &id) const
{
    const auto it = m_untouched.find(schema + '/' + id);
    return it != m_untouched.end() ? it->second : std::string();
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

void StoreClient::dbScan(const std::string &schema, QObject *context, Callback cb)
{
    invoke("db_scan", Json{{"schema", schema}}, context, std::move(cb));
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

void StoreClient::updateSettings(RecordChangeFn change, QObject *context, Callback cb)
{
    Request request;
    request.command = "update_settings";
    request.args = Json::object();
    request.context = context;
    request.hasContext = context != nullptr;
    request.callback = std::move(cb);
    request.key = writeKey(request.command, request.args);
    request.change = std::move(change);
    enqueue(std::move(request));
}

void StoreClient::dbUpdate(const std::string &schema, const std::string &id, RecordChangeFn change, Json shown,
                           QObject *context, Callback cb)
{
    Request request{"db_update", Json{{"schema", schema}, {"id", id}}, QPointer<QObject>(context), context != nullptr,
                    std::move(cb), schema + '/' + id, 0};
    request.change = std::move(change);
    request.shown = std::move(shown);
    enqueue(std::move(request));
}

} // namespace morvanta
