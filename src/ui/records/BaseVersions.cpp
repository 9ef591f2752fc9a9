#include "BaseVersions.h"

#include "DayMerge.h"
#include "DayRecord.h"

#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

namespace morvanta {

namespace {

// A record in the form entries keep: stored, without `id`.
Json plain(Json record)
{
    if (record.is_object())
        record.erase("id");
    return record;
}

Json member(const Json &entry, const char *key)
{
    if (!entry.is_object())
        return nullptr;
    const auto it = entry.find(key);
    return it == entry.end() ? Json() : *it;
}

Json entryOf(const Json &base, const Json &written)
{
    Json entry = Json::object();
    if (base.is_object())
        entry["base"] = base;
    if (written.is_object())
        entry["written"] = written;
    return entry;
}

// The entry, or nothing when it is the one kept.
std::optional<Json> changedFrom(const Json &kept, Json next)
{
    if (next == kept)
        return std::nullopt;
    return next;
}

} // namespace

namespace baseentry {

Json baseOf(const Json &entry)
{
    const Json base = member(entry, "base");
    return base.is_object() ? base : Json();
}

std::optional<Json> afterRead(const Json &entry, const Json &read)
{
    if (!read.is_object() || baseOf(entry).is_object())
        return std::nullopt;
    return changedFrom(entry, entryOf(plain(read), member(entry, "written")));
}

std::optional<Json> beforeChange(const Json &entry, const Json &before, const Json &after)
{
    const Json was = plain(before);
    const Json next = plain(after);
    if (!was.is_object() || !next.is_object())
        return std::nullopt;
    Json base = baseOf(entry);
    const Json written = member(entry, "written");
    if (!base.is_object() || !written.is_object()) {
        base = was;
    } else if (was != written) {
        // Another computer's version: the base only when it already holds
        // all that was written here, so that it is known to have seen it.
        const SeparateMerge merged = mergeSeparateChanges(base, was, written);
        if (merged.merged && *merged.merged == was)
            base = was;
    }
    return changedFrom(entry, entryOf(base, next));
}

std::optional<Json> afterCreate(const Json &entry, const Json &created)
{
    const Json record = plain(created);
    if (!record.is_object())
        return std::nullopt;
    return changedFrom(entry, entryOf(record, record));
}

std::optional<Json> afterWrite(const Json &entry, const Json &written)
{
    const Json record = plain(written);
    if (!record.is_object())
        return std::nullopt;
    return changedFrom(entry, entryOf(baseOf(entry), record));
}

} // namespace baseentry

BaseVersions::BaseVersions(UnsavedWrites &writes) : QObject(&writes), m_writes(writes) {}

BaseVersions &BaseVersions::of(UnsavedWrites &writes)
{
    auto *found = writes.findChild<BaseVersions *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new BaseVersions(writes);
}

void BaseVersions::read(const QString &dateId, const Json &stored)
{
    note(dateId, [stored](const Json &entry) { return baseentry::afterRead(entry, stored); });
}

void BaseVersions::changing(const QString &dateId, const Json &before, const Json &after)
{
    note(dateId, [before, after](const Json &entry) { return baseentry::beforeChange(entry, before, after); });
}

void BaseVersions::created(const QString &dateId, const Json &stored)
{
    note(dateId, [stored](const Json &entry) { return baseentry::afterCreate(entry, stored); });
}

void BaseVersions::written(const QString &dateId, const Json &stored)
{
    note(dateId, [stored](const Json &entry) { return baseentry::afterWrite(entry, stored); });
}

void BaseVersions::note(const QString &dateId, std::function<std::optional<Json>(const Json &)> rule)
{
    StoreClient::Request request;
    request.command = "base_update";
    request.args = Json{{"schema", daysSchema}, {"id", dateId.toStdString()}};
    // Runs on the store's thread, on the entry as kept; holds only values.
    request.change = [rule = std::move(rule)](const Json &entry) {
        std::optional<Json> next = rule(entry);
        return next ? RecordChange::write(std::move(*next)) : RecordChange::keep();
    };
    request.callback = [dateId](const Outcome &outcome) {
        // Without settings nothing is written at all; that is said elsewhere.
        if (!outcome.ok && outcome.errorKind != Outcome::ErrorKind::NotConfigured)
            qCWarning(lcMorvanta) << "Failed to keep the version of day" << dateId << "this computer knows:"
                                  << QString::fromStdString(outcome.error);
    };
    m_writes.client().send(std::move(request));
}

void BaseVersions::base(const QString &dateId, QObject *context, std::function<void(const Json &)> done)
{
    m_writes.client().invoke("base_get", Json{{"schema", daysSchema}, {"id", dateId.toStdString()}}, context,
                             [dateId, done = std::move(done)](const Outcome &outcome) {
                                 if (!outcome.ok && outcome.errorKind != Outcome::ErrorKind::NotConfigured)
                                     qCWarning(lcMorvanta) << "Failed to read the version of day" << dateId
                                                           << "this computer knows:"
                                                           << QString::fromStdString(outcome.error);
                                 done(outcome.ok ? baseentry::baseOf(outcome.value) : Json());
                             });
}

} // namespace morvanta
