#include "UnsavedWrites.h"

#include "Journal.h"

#include <algorithm>

namespace morvanta {

namespace {

constexpr int defaultRetryMs = 3000;
const std::string settingsKey = "settings";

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

RecordChangeFn writeWhole(Json data)
{
    return [data = std::move(data)](const Json &) { return RecordChange::write(data); };
}

} // namespace

UnsavedWrites::UnsavedWrites(StoreClient &client, QObject *parent) : QObject(parent), m_client(client)
{
    m_retryTimer.setInterval(defaultRetryMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &UnsavedWrites::retry);
}

void UnsavedWrites::dbSet(const std::string &schema, const std::string &id, Json data, QObject *context, Callback cb)
{
    Change change;
    change.kind = Kind::Set;
    change.data = std::move(data);
    const Json journaled{{"op", "set"}, {"data", change.data}};
    add(entryFor(schema, id), std::move(change), context, std::move(cb), journaled);
}

void UnsavedWrites::dbDelete(const std::string &schema, const std::string &id, QObject *context, Callback cb)
{
    Change change;
    change.kind = Kind::Delete;
    add(entryFor(schema, id), std::move(change), context, std::move(cb), Json{{"op", "delete"}});
}

void UnsavedWrites::saveSettings(Json config, QObject *context, Callback cb)
{
    Change change;
    change.kind = Kind::Set;
    change.data = std::move(config);
    const Json journaled{{"op", "set"}, {"data", change.data}};
    add(entryFor({}, {}), std::move(change), context, std::move(cb), journaled);
}

void UnsavedWrites::dbUpdate(const std::string &schema, const std::string &id, RecordChangeFn apply, Json shown,
                             QObject *context, Callback cb, Json journaled)
{
    Change change;
    change.apply = std::move(apply);
    change.shown = std::move(shown);
    add(entryFor(schema, id), std::move(change), context, std::move(cb), journaled);
}

void UnsavedWrites::updateSettings(RecordChangeFn apply, QObject *context, Callback cb, Json journaled)
{
    Change change;
    change.apply = std::move(apply);
    add(entryFor({}, {}), std::move(change), context, std::move(cb), journaled);
}

void UnsavedWrites::dbGet(const std::string &schema, const std::string &id, QObject *context, Callback cb)
{
    StoreClient::Request request;
    request.command = "db_get";
    request.args = Json{{"schema", schema}, {"id", id}};
    request.context = context;
    request.hasContext = context != nullptr;
    request.callback = std::move(cb);
    request.settle = [this, key = schema + '/' + id](Outcome &outcome) {
        if (const Entry *entry = find(key))
            outcome = overlay(*entry, std::move(outcome));
    };
    m_client.send(std::move(request));
}

void UnsavedWrites::add(Entry &entry, Change change, QObject *context, Callback cb, const Json &journaled)
{
    // Kept before it is sent: whatever ends the program from here on, it
    // is offered again at the next start until the store has written it.
    if (m_journal && !journaled.is_null())
        change.journalSeq = m_journal->append(entry.key, journaled);
    const bool wasUnsaved = isUnsaved(entry);
    if (change.kind == Kind::Update) {
        // An unsaved deletion is overtaken: the record is shown and changed
        // again, so it is to be stored.
        std::erase_if(entry.changes, [](const Change &c) { return c.kind == Kind::Delete && !c.sending; });
    } else {
        // A whole record, or none, takes the place of every earlier change:
        // they are not sent again, and leave the log once it is answered.
        for (Change &c : entry.changes)
            c.superseded = true;
    }
    change.serial = ++m_nextSerial;
    entry.changes.push_back(std::move(change));
    if (wasUnsaved != isUnsaved(entry))
        emit changed();
    send(entry, context, std::move(cb));
}

void UnsavedWrites::send(Entry &entry, QObject *context, Callback cb)
{
    std::vector<Change *> carried;
    for (Change &c : entry.changes)
        if (!c.sending && !c.superseded)
            carried.push_back(&c);
    if (carried.empty())
        return;

    StoreClient::Request request;
    const bool settings = entry.key == settingsKey;
    if (carried.size() == 1 && carried.front()->kind == Kind::Set) {
        request.command = settings ? "save_settings" : "db_set";
        request.args = settings ? Json{{"config", carried.front()->data}}
                                : Json{{"schema", entry.schema}, {"id", entry.id}, {"data", carried.front()->data}};
    } else if (carried.size() == 1 && carried.front()->kind == Kind::Delete) {
        request.command = "db_delete";
        request.args = Json{{"schema", entry.schema}, {"id", entry.id}};
    } else {
        // Everything not on disk yet goes in one write, oldest first.
        RecordChangeFn all;
        for (const Change *c : carried) {
            RecordChangeFn one = c->kind == Kind::Set ? writeWhole(c->data) : c->apply;
            all = all ? compose(std::move(all), std::move(one)) : std::move(one);
        }
        request.command = settings ? "update_settings" : "db_update";
        request.args = settings ? Json::object() : Json{{"schema", entry.schema}, {"id", entry.id}};
        request.change = std::move(all);
    }

    std::vector<quint64> serials;
    for (Change *c : carried) {
        c->sending = true;
        serials.push_back(c->serial);
    }
    // The log is settled whoever asked; the answer goes to the caller only
    // while its context lives.
    request.context = this;
    request.hasContext = true;
    request.callback = [this, key = entry.key, serials = std::move(serials), caller = QPointer<QObject>(context),
                        hasCaller = context != nullptr, cb = std::move(cb)](const Outcome &outcome) {
        settle(key, serials, outcome);
        if (cb && !(hasCaller && caller.isNull()))
            cb(outcome);
    };
    m_client.send(std::move(request));
}

void UnsavedWrites::settle(const std::string &key, const std::vector<quint64> &serials, const Outcome &outcome)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry &e) { return e.key == key; });
    if (it == m_entries.end())
        return;
    Entry &entry = *it;
    const bool wasUnsaved = isUnsaved(entry);
    const auto carried = [&serials](const Change &c) {
        return std::find(serials.begin(), serials.end(), c.serial) != serials.end();
    };
    bool wholeRecord = false;
    std::erase_if(entry.changes, [&](Change &c) {
        if (!carried(c))
            return false;
        wholeRecord = wholeRecord || c.kind != Kind::Update;
        c.sending = false;
        c.failed = !outcome.ok;
        const bool gone = outcome.ok || c.superseded;
        if (gone)
            forget(c);
        return gone;
    });
    // A whole-record write or a deletion answered: what it took the place
    // of is gone for good, on disk or not.
    if (wholeRecord)
        std::erase_if(entry.changes, [this](const Change &c) {
            const bool gone = c.superseded && !c.sending;
            if (gone)
                forget(c);
            return gone;
        });
    if (!outcome.ok)
        entry.error = outcome.error;
    const bool nowUnsaved = isUnsaved(entry);
    const std::string schema = entry.schema;
    if (entry.changes.empty())
        m_entries.erase(it);
    updateRetryTimer();
    if (wasUnsaved != nowUnsaved || !outcome.ok)
        emit changed();
    if (outcome.ok && !schema.empty())
        emit written(QString::fromStdString(schema));
}

void UnsavedWrites::forget(const Change &change)
{
    if (m_journal && change.journalSeq != 0)
        m_journal->done(change.journalSeq);
}

Outcome UnsavedWrites::overlay(const Entry &entry, Outcome outcome) const
{
    // Only what failed is applied: a change on its way was sent after the
    // read, which answers the record as it was then.
    if (std::none_of(entry.changes.begin(), entry.changes.end(), [](const Change &c) { return c.failed; }))
        return outcome;
    bool known = outcome.ok;
    Json current = outcome.ok ? std::move(outcome.value) : Json();
    for (const Change &c : entry.changes) {
        if (!c.failed)
            continue;
        switch (c.kind) {
        case Kind::Set:
            current = c.data;
            known = true;
            break;
        case Kind::Delete:
            current = Json();
            known = true;
            break;
        case Kind::Update:
            // No file to apply the change to (the folder is away, or its
            // file is): the record as the caller showed it.
            if (!known || (current.is_null() && !c.shown.is_null())) {
                current = c.shown;
                known = true;
            } else if (RecordChange next = c.apply(current); next.result == RecordChange::Result::Write) {
                current = std::move(next.data);
            }
            break;
        }
    }
    if (!known)
        return outcome;
    return Outcome::success(std::move(current));
}

Json UnsavedWrites::pendingOn(const std::string &schema, const std::string &id, Json stored) const
{
    const Entry *entry = find(schema.empty() ? settingsKey : schema + '/' + id);
    if (!entry)
        return stored;
    for (const Change &c : entry->changes) {
        if (c.kind == Kind::Set) {
            stored = c.data;
        } else if (c.kind == Kind::Delete) {
            stored = Json();
        } else if (RecordChange next = c.apply(stored); next.result == RecordChange::Result::Write) {
            stored = std::move(next.data);
        }
    }
    return stored;
}

UnsavedWrites::Entry &UnsavedWrites::entryFor(const std::string &schema, const std::string &id)
{
    const std::string key = schema.empty() ? settingsKey : schema + '/' + id;
    for (Entry &entry : m_entries)
        if (entry.key == key)
            return entry;
    m_entries.push_back({key, schema, id, {}, {}});
    return m_entries.back();
}

const UnsavedWrites::Entry *UnsavedWrites::find(const std::string &key) const
{
    for (const Entry &entry : m_entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

bool UnsavedWrites::isUnsaved(const Entry &entry)
{
    return std::any_of(entry.changes.begin(), entry.changes.end(), [](const Change &c) { return c.failed; });
}

bool UnsavedWrites::hasUnsaved() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry &e) { return isUnsaved(e); });
}

bool UnsavedWrites::isUnsaved(const std::string &schema, const std::string &id) const
{
    const Entry *entry = find(schema + '/' + id);
    return entry && isUnsaved(*entry);
}

std::vector<UnsavedWrites::Unsaved> UnsavedWrites::unsaved() const
{
    std::vector<Unsaved> out;
    for (const Entry &entry : m_entries) {
        if (!isUnsaved(entry))
            continue;
        if (entry.key == settingsKey) {
            out.push_back({"save_settings", Json::object(), entry.error});
            continue;
        }
        const auto last = std::find_if(entry.changes.rbegin(), entry.changes.rend(),
                                       [](const Change &c) { return c.failed; });
        // The newest write decides what is lost: a deletion, or a record.
        out.push_back({last->kind == Kind::Delete ? "db_delete" : "db_set",
                       Json{{"schema", entry.schema}, {"id", entry.id}}, entry.error});
    }
    return out;
}

void UnsavedWrites::retry()
{
    for (Entry &entry : m_entries)
        if (isUnsaved(entry))
            send(entry, nullptr, {});
}

void UnsavedWrites::updateRetryTimer()
{
    if (!hasUnsaved())
        m_retryTimer.stop();
    else if (!m_retryTimer.isActive())
        m_retryTimer.start();
}

} // namespace morvanta
