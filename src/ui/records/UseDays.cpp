#include "UseDays.h"
#include "CopyMerges.h"
#include "UntouchedDays.h"

#include "storage/SweepUnlisted.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/RecentDeletion.h"
#include "ui/frame/UnsavedWrites.h"
#include "DayFormat.h"

#include "DayRecord.h"
#include "RecordKind.h"


#include <algorithm>
#include <map>

namespace morvanta {

namespace {

const QString &idOf(const DaySummary &summary)
{
    return summary.id;
}
const QString &idOf(const QString &id)
{
    return id;
}

} // namespace

UseDays::UseDays(QObject *parent) : QObject(parent)
{
    connect(&m_watch, &RecordWatch::changed, this, [this] { load({}, Cause::Folder); });
}

void UseDays::classBegin()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app)
        return;
    if (!m_writes)
        m_writes = &app->writes();
    if (!m_settings) {
        m_settings = &app->settings();
        connect(m_settings, &SettingsContext::settingsChanged, this, [this] { follow(true); });
    }
}

UseDays::UseDays(UnsavedWrites &writes, QObject *parent) : UseDays(parent)
{
    m_writes = &writes;
    start();
}

void UseDays::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_writes) {
        // A deleted day written back: listed again at once, whether or not
        // the folder is watched.
        connect(&RecentDeletion::of(*m_writes), &RecentDeletion::restored, this, [this](const QString &schema) {
            if (schema == QLatin1String(daysSchema))
                load({});
        });
    }
    follow(false);
    load({});
}

void UseDays::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (!m_active)
        follow(false);
    else if (m_started)
        follow(true); // what changed while nothing was followed
    else if (m_completed)
        start();
}

void UseDays::follow(bool readNew)
{
    const QString folder = m_active && m_started && m_settings
                               ? m_settings->recordFolder(QString::fromLatin1(daysSchema))
                               : QString();
    if (m_watch.followFolder(folder) && readNew)
        load({}, Cause::Folder);
}

void UseDays::reload(Done done)
{
    load(std::move(done));
}

void UseDays::load(Done done, Cause cause)
{
    if (!m_writes) {
        qCWarning(lcMorvanta) << "Failed to load days: no store client";
        if (done)
            done(Outcome::failure("no store client"));
        return;
    }
    // The scan runs after this point, so it reads every change seen so far:
    // the events they gave (our own deletion, ...) need no second load.
    m_watch.markSeen();
    m_writes->client().dbScan(daysSchema, this, [this, cause, done = std::move(done)](const Outcome &outcome) {
        auto finish = [&](const Outcome &result) {
            if (done)
                done(result);
        };
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to load days:" << outcome.error.c_str();
            finish(outcome);
            return;
        }
        if (!outcome.scan) {
            qCWarning(lcMorvanta) << "Failed to load days: the answer is not a scan";
            finish(Outcome::failure("the answer is not a scan"));
            return;
        }
        const RecordScan &scan = *outcome.scan;

        std::vector<DaySummary> list;
        std::map<QString, DayCopies> copies; // by date
        std::vector<UnreadableRecord> unreadable;
        QStringList others;
        list.reserve(scan.records.size());
        // A record is summed up again only when the store read its file
        // again: an unchanged file comes back as the same document.
        // Updated in place, and kept by file: what a name is (a day, a copy,
        // something else) never changes, and a summary holds while the
        // document is the same.
        for (const ListedRecord &record : scan.records) {
            auto [slot, added] = m_summarized.try_emplace(record.id);
            SummarizedRecord &entry = slot->second;
            entry.listed = true;
            if (added) {
                entry.id = QString::fromStdString(record.id);
                entry.kind = classifyRecordId(entry.id);
            }
            const QString &id = entry.id;
            if (!record.record->root().isObject()) {
                unreadable.push_back({id + QStringLiteral(".json"), QStringLiteral("day record is not an object")});
                continue;
            }
            const RecordClass &kind = entry.kind;
            if (kind.kind == RecordKind::Other) {
                others.append(id + QStringLiteral(".json"));
                continue;
            }
            if (kind.kind == RecordKind::Copy) {
                DayCopies &day = copies[kind.dateId];
                day.dateId = kind.dateId;
                day.copyIds.append(id);
                continue;
            }
            if (entry.record.lock() != record.record) {
                entry.record = record.record;
                entry.error.clear();
                entry.summary = summarizeDay(record.id, record.record->root(), entry.error);
                if (entry.summary)
                    entry.summary->id = id; // one shared copy of the name, not two
            }
            if (entry.summary)
                list.push_back(*entry.summary);
            else
                unreadable.push_back({id + QStringLiteral(".json"), QString::fromStdString(entry.error)});
        }
        sweepUnlisted(m_summarized);
        for (const RecordScan::Failure &failure : scan.failures)
            unreadable.push_back({QString::fromStdString(failure.file), QString::fromStdString(failure.reason)});

        std::sort(list.begin(), list.end(), [](const DaySummary &a, const DaySummary &b) { return a.id > b.id; });
        std::vector<DayCopies> conflicts;
        conflicts.reserve(copies.size());
        for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
            DayCopies day = std::move(it->second);
            day.copyIds.sort();
            day.hasDayRecord = std::binary_search(list.begin(), list.end(), day.dateId,
                                                  [](const auto &a, const auto &b) {
                                                      return idOf(a) > idOf(b);
                                                  });
            conflicts.push_back(std::move(day));
        }
        std::sort(unreadable.begin(), unreadable.end(),
                  [](const UnreadableRecord &a, const UnreadableRecord &b) { return a.file < b.file; });
        others.sort();
        if (!unreadable.empty() || !conflicts.empty())
            qCInfo(lcMorvanta) << "Days folder:" << conflicts.size() << "days with copies," << unreadable.size()
                               << "unreadable files";

        // When the versions of each conflicting day were last written.
        std::map<QString, qint64> modified;
        if (!conflicts.empty()) {
            std::map<std::string, qint64> times; // by file name
            for (const RecordScan::File &file : scan.files)
                times.emplace(file.file, file.identity.modifiedNs / 1000000);
            const auto keep = [&](const QString &id) {
                const auto it = times.find((id + QStringLiteral(".json")).toStdString());
                if (it != times.end())
                    modified[id] = it->second;
            };
            for (const DayCopies &day : conflicts) {
                keep(day.dateId);
                for (const QString &copy : day.copyIds)
                    keep(copy);
            }
        }

        // A load that follows the folder tells only what it changed.
        const bool onlyChanges = cause == Cause::Folder && !m_loading;
        const bool daysDiffer = !onlyChanges || list != m_dayModel.summaries();
        const bool filesDiffer = !onlyChanges || modified != m_modified || conflicts != m_conflicts ||
                                 unreadable != m_unreadable || others != m_otherFiles;
        m_followedFolder = cause == Cause::Folder;
        m_modified = std::move(modified);
        m_conflicts = std::move(conflicts);
        m_unreadable = std::move(unreadable);
        m_otherFiles = std::move(others);
        m_conflictsVariant.clear();
        for (const DayCopies &day : m_conflicts)
            m_conflictsVariant.append(QVariant::fromValue(day));
        m_unreadableVariant.clear();
        for (const UnreadableRecord &file : m_unreadable)
            m_unreadableVariant.append(QVariant::fromValue(file));
        if (daysDiffer) {
            m_dayModel.setSummaries(std::move(list));
            emit daysChanged();
        }
        if (filesDiffer)
            emit filesChanged();
        if (m_loading) {
            m_loading = false;
            emit loadingChanged();
        }
        finish(outcome);
        // An empty day record created here that met another computer's
        // version of the day gives way; else a copy whose changes collide
        // with none of the record's is merged into it. The folder is then
        // read again.
        if (!m_conflicts.empty())
            resolveUntouchedDays(*m_writes, scan, m_conflicts, this,
                                 [this, held = outcome.scan, conflicts = m_conflicts](bool changed) {
                if (changed) {
                    load({});
                    return;
                }
                mergeSeparateCopies(*m_writes, *held, conflicts, [self = QPointer<UseDays>(this)](bool merged) {
                    if (merged && self)
                        self->load({});
                });
            });
    });
}

QDateTime UseDays::modifiedAt(const QString &id) const
{
    const auto it = m_modified.find(id);
    return it == m_modified.end() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(it->second);
}

void UseDays::deleteDay(const QString &dateId, Done done)
{
    if (!m_writes) {
        if (done)
            done(Outcome::failure("no store client"));
        return;
    }
    const QString text =
        QStringLiteral("Deleted %1").arg(formatDateSkeleton(parseDateId(dateId), "yMMMMEEEEd"));
    RecentDeletion::of(*m_writes).deleteRecord("days", dateId.toStdString(), text, this,
                                               [this, done = std::move(done)](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to delete day:" << outcome.error.c_str();
            if (done)
                done(outcome);
            return;
        }
        load([done, outcome](const Outcome &) {
            if (done)
                done(outcome);
        });
    });
}

void UseDays::reload(const QJSValue &callback)
{
    reload(jsCallback<const Outcome &>(callback, "UseDays.reload"));
}

void UseDays::deleteDay(const QString &dateId, const QJSValue &callback)
{
    deleteDay(dateId, jsCallback<const Outcome &>(callback, "UseDays.deleteDay"));
}

} // namespace morvanta
