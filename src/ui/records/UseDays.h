#pragma once

#include "DaySummary.h"
#include "DaySummaryModel.h"
#include "RecordKind.h"
#include "RecordWatch.h"

#include "storage/Outcome.h"

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvanta {

class SettingsContext;
class UnsavedWrites;

// A day whose record has copies beside it in the days folder (left there by
// a sync client). In QML a value of type `dayCopies`.
struct DayCopies {
    Q_GADGET
    QML_VALUE_TYPE(dayCopies)
    Q_PROPERTY(QString dateId MEMBER dateId FINAL)
    Q_PROPERTY(bool hasDayRecord MEMBER hasDayRecord FINAL)
    Q_PROPERTY(QStringList copyIds MEMBER copyIds FINAL)
public:
    QString dateId;
    // Whether the day's own record ("YYYY-MM-DD.json") was read and is in
    // the day list; false when there is none or it cannot be read.
    bool hasDayRecord = false;
    // The record ids of the copies ("2025-01-09 (1)"), in ascending order.
    QStringList copyIds;

    friend bool operator==(const DayCopies &, const DayCopies &) = default;
};

// A file of the days folder that could not be used. In QML a value of type
// `unreadableRecord`.
struct UnreadableRecord {
    Q_GADGET
    QML_VALUE_TYPE(unreadableRecord)
    Q_PROPERTY(QString file MEMBER file FINAL)
    Q_PROPERTY(QString reason MEMBER reason FINAL)
public:
    // Its name in the folder, ".json" included. Empty for a file that holds
    // JSON other than an object: the listing does not name those.
    QString file;
    // Why: the store's error text ("Failed to parse JSON: ..."), or, for a
    // record that was read, what it lacks ("day record 2025-02-03 has no
    // list tasks").
    QString reason;

    friend bool operator==(const UnreadableRecord &, const UnreadableRecord &) = default;
};

// Every day record of the days folder in summary form (`days`, newest
// first), and what the folder holds besides: the days with copies left by a
// sync client (`conflictDays`, newest first), the files that could not be
// used or lack a list (`unreadableFiles`) and the other files (`otherFiles`),
// both by file name. Only records named exactly by a real date are days, so
// History, Reports and the office figures count each date once.
//
// Loads when made (in QML: when complete), on reload(), after a deletion,
// and by itself when the days folder of the settings' database changes on
// disk while active (RecordWatch); becoming active again reads what changed
// meanwhile. A load the folder caused emits only for the lists that changed
// (followedFolder()). `loading` is true until the first load has finished; a
// failing scan is logged and keeps every list as it was.
class UseDays : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(morvanta::DaySummaryModel *days READ days CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantList conflictDays READ conflictDaysVariant NOTIFY filesChanged)
    Q_PROPERTY(QVariantList unreadableFiles READ unreadableFilesVariant NOTIFY filesChanged)
    Q_PROPERTY(QStringList otherFiles READ otherFiles NOTIFY filesChanged)
    Q_PROPERTY(int conflictDayCount READ conflictDayCount NOTIFY filesChanged)
    Q_PROPERTY(int unreadableCount READ unreadableCount NOTIFY filesChanged)
    Q_PROPERTY(int otherCount READ otherCount NOTIFY filesChanged)
    // While false the list is not read; the first load starts when it turns
    // true (it is true unless set otherwise).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    using Done = std::function<void(const Outcome &)>;

    // In QML it takes the application's store client.
    explicit UseDays(QObject *parent = nullptr);
    // Starts the first load at once. Follows no folder: that takes the
    // settings context, which it has when made in QML.
    explicit UseDays(UnsavedWrites &writes, QObject *parent = nullptr);

    // Made in QML: the store client and settings context of its engine.
    void classBegin() override;
    void componentComplete() override
    {
        m_completed = true;
        if (m_active)
            start();
    }

    bool active() const { return m_active; }
    void setActive(bool active);
    // The first load; does nothing when already started.
    void start();

    DaySummaryModel *days() { return &m_dayModel; }
    const std::vector<DaySummary> &summaries() const { return m_dayModel.summaries(); }
    bool loading() const { return m_loading; }

    const std::vector<DayCopies> &conflicts() const { return m_conflicts; }
    const std::vector<UnreadableRecord> &unreadable() const { return m_unreadable; }
    const QStringList &otherFiles() const { return m_otherFiles; }
    // The lists as QML sees them: values of the types above.
    QVariantList conflictDaysVariant() const { return m_conflictsVariant; }
    QVariantList unreadableFilesVariant() const { return m_unreadableVariant; }
    int conflictDayCount() const { return static_cast<int>(m_conflicts.size()); }
    int unreadableCount() const { return static_cast<int>(m_unreadable.size()); }
    int otherCount() const { return static_cast<int>(m_otherFiles.size()); }
    // Whether the lists were last replaced because the days folder changed
    // on disk, rather than by the first load, reload() or deleteDay().
    bool followedFolder() const { return m_followedFolder; }
    // When the record `id` of a conflicting day (the day's own record or a
    // copy) was last written; invalid for any other id.
    QDateTime modifiedAt(const QString &id) const;

    // Loads the list again; `done` gets the outcome of `db_scan` once the
    // lists have been replaced (or kept, on failure).
    void reload(Done done);
    // Deletes the day, then reloads; `done` gets the outcome of `db_delete`
    // once the reload has finished. A failed deletion does not reload.
    void deleteDay(const QString &dateId, Done done);

    // QML: the callbacks take one argument, the error text ("" on success).
    Q_INVOKABLE void reload(const QJSValue &callback = QJSValue());
    Q_INVOKABLE void deleteDay(const QString &dateId, const QJSValue &callback = QJSValue());

signals:
    // The day list was replaced (days and summaries() hold the new one).
    void daysChanged();
    void loadingChanged();
    void activeChanged();
    // conflictDays, unreadableFiles, otherFiles or their counts changed.
    void filesChanged();

private:
    enum class Cause { Asked, Folder };

    void load(Done done, Cause cause = Cause::Asked);
    // Follows the days folder of the settings' database while active and
    // started, nothing otherwise. With `readNew`, a folder newly followed
    // is read at once.
    void follow(bool readNew);

    UnsavedWrites *m_writes = nullptr;
    QPointer<SettingsContext> m_settings;
    RecordWatch m_watch;
    DaySummaryModel m_dayModel;
    std::vector<DayCopies> m_conflicts;
    std::vector<UnreadableRecord> m_unreadable;
    QStringList m_otherFiles;
    std::map<QString, qint64> m_modified;
    // What each record file of the last load is (by its name) and, for a
    // day record, what it summed up to, with the document it was read from.
    // Only the store keeps documents: a summary counts for as long as the
    // store still hands out the same one.
    struct SummarizedRecord {
        QString id;
        RecordClass kind;
        std::weak_ptr<const RecordDoc> record;
        std::optional<DaySummary> summary;
        std::string error;
        bool listed = false; // by the load in hand
    };
    using SummaryCache = std::unordered_map<std::string, SummarizedRecord>; // by record id
    SummaryCache m_summarized;
    QVariantList m_conflictsVariant;
    QVariantList m_unreadableVariant;
    bool m_loading = true;
    bool m_started = false;
    bool m_active = true;
    bool m_completed = false;
    bool m_followedFolder = false;
};

} // namespace morvanta
