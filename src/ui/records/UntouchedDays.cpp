#include "UntouchedDays.h"

#include "DayRecord.h"

#include "storage/FileUpdate.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

#include <map>
#include <memory>

namespace morvanta {

namespace {

struct Version {
    QString id;
    Json record;
    std::string version;
};

} // namespace

bool isEmptyNewDay(const Json &record, const QString &dateId)
{
    Json stored = record;
    if (stored.is_object())
        stored.erase("id");
    return stored == DayRecord::newDay(dateId).stored();
}

UntouchedDays &UntouchedDays::of(UnsavedWrites &writes)
{
    auto *found = writes.findChild<UntouchedDays *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new UntouchedDays(&writes);
}

void UntouchedDays::remember(const QString &dateId, const std::string &version)
{
    m_versions[dateId.toStdString()] = version;
}

void UntouchedDays::forget(const QString &dateId)
{
    m_versions.erase(dateId.toStdString());
}

std::string UntouchedDays::versionOf(const QString &dateId) const
{
    const auto it = m_versions.find(dateId.toStdString());
    return it != m_versions.end() ? it->second : std::string();
}

void resolveUntouchedDays(UnsavedWrites &writes, const RecordScan &scan, const std::vector<DayCopies> &conflicts,
                          QObject *context, std::function<void(bool changed)> done)
{
    // Writes still to be answered, and whether any of them changed the folder.
    struct State {
        int waiting = 1;
        bool changed = false;
        std::function<void(bool)> done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    const auto finishOne = [state] {
        if (--state->waiting == 0 && state->done)
            state->done(state->changed);
    };

    std::map<QString, const ListedRecord *> records;
    for (const ListedRecord &record : scan.records)
        if (record.record->root().isObject())
            records[QString::fromStdString(record.id)] = &record;
    std::map<std::string, std::string> versions; // by file name
    for (const RecordScan::File &file : scan.files)
        versions[file.file] = fileVersion(file.identity);
    const auto versionOf = [&versions](const QString &id) {
        const auto it = versions.find((id + QStringLiteral(".json")).toStdString());
        return it != versions.end() ? it->second : std::string();
    };

    for (const DayCopies &day : conflicts) {
        const std::string own = UntouchedDays::of(writes).versionOf(day.dateId);
        if (own.empty())
            continue;
        QStringList ids = day.copyIds;
        if (day.hasDayRecord)
            ids.prepend(day.dateId);
        if (ids.size() != 2)
            continue;
        std::vector<Version> found;
        for (const QString &id : ids) {
            const auto record = records.find(id);
            if (record == records.end())
                break;
            Json value = record->second->record->toJson();
            value["id"] = record->second->id;
            found.push_back({id, std::move(value), versionOf(id)});
        }
        if (found.size() != 2)
            continue;
        const int mine = found[0].version == own ? 0 : found[1].version == own ? 1 : -1;
        if (mine < 0 || !isEmptyNewDay(found[mine].record, day.dateId) ||
            isEmptyNewDay(found[1 - mine].record, day.dateId))
            continue;
        const Version &untouched = found[mine];
        const Version &theirs = found[1 - mine];
        UntouchedDays::of(writes).forget(day.dateId);
        qCInfo(lcMorvanta) << "Day" << day.dateId << "- the empty record created here gives way to" << theirs.id;

        if (untouched.id != day.dateId) {
            ++state->waiting;
            writes.dbDelete(daysSchema, untouched.id.toStdString(), context, [state, finishOne](const Outcome &o) {
                state->changed = state->changed || o.ok;
                finishOne();
            });
            continue;
        }
        // The day's record is the empty one: it takes the other version,
        // unless someone changed it meanwhile; then the copy goes.
        Json content = theirs.record;
        content.erase("id");
        const QString dateId = day.dateId;
        const RecordChangeFn take = [content, dateId](const Json &current) {
            if (!isEmptyNewDay(current, dateId))
                return RecordChange::refuse("the record is no longer the empty new day");
            return RecordChange::write(content);
        };
        ++state->waiting;
        const std::string copyId = theirs.id.toStdString();
        writes.dbUpdate(daysSchema, dateId.toStdString(), take, content, context,
                        [&writes, state, finishOne, copyId, context](const Outcome &o) {
                            if (!o.ok || !o.value.value("written", false)) {
                                finishOne();
                                return;
                            }
                            state->changed = true;
                            writes.dbDelete(daysSchema, copyId, context, [finishOne](const Outcome &) { finishOne(); });
                        });
    }
    finishOne();
}

} // namespace morvanta
