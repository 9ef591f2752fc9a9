#include "CopyMerges.h"

#include "BaseVersions.h"
#include "DayFormat.h"
#include "DayMerge.h"
#include "DayRecord.h"

#include "storage/RecordScan.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

#include <map>
#include <memory>

namespace morvanta {

namespace {

Json stored(Json record)
{
    if (record.is_object())
        record.erase("id");
    return record;
}

} // namespace

CopyMerges::CopyMerges(QObject *parent) : QObject(parent) {}

CopyMerges &CopyMerges::of(UnsavedWrites &writes)
{
    auto *found = writes.findChild<CopyMerges *>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new CopyMerges(&writes);
}

CopyMerges *CopyMerges::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *app = AppContext::of(engine);
    if (!app) {
        qCWarning(lcMorvanta) << "CopyMerges: no application context, no merges are told";
        return new CopyMerges(engine);
    }
    CopyMerges *merges = &of(app->writes());
    QJSEngine::setObjectOwnership(merges, QJSEngine::CppOwnership);
    return merges;
}

void CopyMerges::dismiss()
{
    if (m_notice.isEmpty())
        return;
    m_notice.clear();
    emit noticeChanged();
}

void CopyMerges::undo()
{
    auto *writes = qobject_cast<UnsavedWrites *>(parent());
    if (!writes || m_last.dateId.isEmpty() || m_last.copyId.isEmpty())
        return;
    const Merge merge = m_last;
    m_undone.insert(merge.dateId);
    const RecordChangeFn back = [merge](const Json &current) {
        Json stored = current;
        if (stored.is_object())
            stored.erase("id");
        if (stored != merge.merged)
            return RecordChange::refuse("The day was changed after the merge, so it was not taken back.");
        return RecordChange::write(merge.dayBefore);
    };
    writes->dbUpdate(daysSchema, merge.dateId.toStdString(), back, merge.dayBefore, this,
                     [writes, merge, guard = QPointer<CopyMerges>(this)](const Outcome &outcome) {
                         if (!outcome.ok || !outcome.value.value("refused", Json()).is_null()) {
                             qCWarning(lcMorvanta) << "The merge of" << merge.dateId << "was not taken back";
                             return;
                         }
                         writes->dbSet(daysSchema, merge.copyId.toStdString(), merge.copy, nullptr, {});
                     });
    dismiss();
}

void CopyMerges::setBusy(const QString &dateId, bool busy)
{
    if (busy)
        m_busy.insert(dateId);
    else
        m_busy.remove(dateId);
}

bool CopyMerges::newCollisions(const QString &dateId, const QString &collisions)
{
    QString &said = m_collisions[dateId];
    if (said == collisions)
        return false;
    said = collisions;
    return true;
}

void CopyMerges::add(Merge merge)
{
    m_last = std::move(merge);
    m_notice = tr("Merged the two versions of %1").arg(formatSpokenDate(m_last.dateId));
    emit noticeChanged();
    emit merged(m_last.dateId, m_last.copyId);
}

void mergeSeparateCopies(UnsavedWrites &writes, const RecordScan &scan, const std::vector<DayCopies> &conflicts,
                         std::function<void(bool changed)> done)
{
    // Steps still to be answered, and whether any of them changed the folder.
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
        records[QString::fromStdString(record.id)] = &record;
    // The requests are the session's, not the asking screen's: a merge
    // once begun is seen through even when the screen goes.
    CopyMerges *merges = &CopyMerges::of(writes);

    for (const DayCopies &day : conflicts) {
        if (!day.hasDayRecord || day.copyIds.size() != 1 || merges->busy(day.dateId) || merges->undone(day.dateId))
            continue;
        const auto own = records.find(day.dateId);
        const auto other = records.find(day.copyIds.front());
        if (own == records.end() || other == records.end())
            continue;
        const Json record = stored(own->second->record->toJson());
        const Json copy = stored(other->second->record->toJson());
        if (!record.is_object() || !copy.is_object())
            continue;
        const QString dateId = day.dateId;
        const QString copyId = day.copyIds.front();
        merges->setBusy(dateId, true);
        ++state->waiting;
        const auto settle = [merges, dateId, state, finishOne](bool changed) {
            merges->setBusy(dateId, false);
            state->changed = state->changed || changed;
            finishOne();
        };

        BaseVersions::of(writes).base(dateId, merges, [&writes, merges, settle, dateId, copyId, record,
                                                       copy](const Json &base) {
            // Without the version both started from, or with a side that is
            // that version still, the base cannot tell who changed what.
            if (!base.is_object() || base == record || base == copy) {
                settle(false);
                return;
            }
            const SeparateMerge merge = mergeSeparateChanges(base, record, copy);
            if (!merge.merged) {
                const QString collisions = copyId + QLatin1Char(':') + merge.collisions.join(", ");
                if (merges->newCollisions(dateId, collisions))
                    qCInfo(lcMorvanta) << "Day" << dateId << "- the copy" << copyId
                                       << "changed what the record changed too:" << merge.collisions.join(", ");
                settle(false);
                return;
            }
            const Json merged = *merge.merged;
            // The merged record is this computer's own version: noted before
            // it is written, so that a crash in between cannot leave it
            // taken for the other computer's.
            BaseVersions::of(writes).written(dateId, merged);
            const RecordChangeFn write = [record, merged](const Json &current) {
                if (stored(current) != record)
                    return RecordChange::refuse("the record changed while its copy was being merged");
                return RecordChange::write(merged);
            };
            writes.dbUpdate(daysSchema, dateId.toStdString(), write, merged, merges,
                            [&writes, merges, settle, dateId, copyId, record, copy](const Outcome &written) {
                if (!written.ok || !written.value.value("written", false)) {
                    settle(false);
                    return;
                }
                const Json result = stored(written.value.value("record", Json()));
                BaseVersions::of(writes).written(dateId, result);
                // The copy goes only as it was read: one changed meanwhile
                // holds something the merge did not see.
                writes.client().invoke(
                    "db_get", Json{{"schema", daysSchema}, {"id", copyId.toStdString()}}, merges,
                    [&writes, merges, settle, dateId, copyId, record, copy, result](const Outcome &read) {
                        if (!read.ok || stored(read.value) != copy) {
                            settle(true);
                            return;
                        }
                        writes.dbDelete(daysSchema, copyId.toStdString(), merges,
                                        [merges, settle, dateId, copyId, record, copy,
                                         result](const Outcome &removed) {
                                            if (removed.ok) {
                                                qCInfo(lcMorvanta) << "Day" << dateId << "- merged the copy"
                                                                   << copyId << "by itself";
                                                merges->add({dateId, copyId, record, copy, result});
                                            }
                                            settle(true);
                                        });
                    });
            });
        });
    }
    finishOne();
}

} // namespace morvanta
