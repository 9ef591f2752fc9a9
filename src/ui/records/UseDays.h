#pragma once

#include "DaySummary.h"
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

// Every day record in summary form, newest first. Loads once when made
// (in QML when the component is complete), again on `reload`, after a
// deletion and when the days folder changes on disk (below). `loading` is
// true until the first load has finished; a reload keeps the old list on
// show until the new one replaces it.
//
// The days folder is read with `db_scan`, and only the records named
// exactly by a real date (classifyRecordId: Day) are days: copies left by
// sync clients and other files never reach `days`, so History, Reports and
// the office figures count each date once. What was left out is told apart
// for a notice and a review, each list refreshed with every load:
// - `conflictDays`: the days that have copies (DayCopies), newest first;
// - `unreadableFiles`: the files that could not be read or parsed, and day
//   records without their `tasks`, `blockers` or `questions` list
//   (UnreadableRecord), in file-name order;
// - `otherFiles`: the names of the other files (".json" included), in order;
// with their counts.
//
// A failing `db_scan` (no settings, a folder that cannot be listed) stops
// the load: the failure goes to the diagnostic log, every list is kept and
// `loading` stays as it was.
//
// Made in QML, while active (and once started) it follows on disk the days
// folder of the database that the application's settings context names,
// with a RecordWatch: when a sync client or another program adds, replaces,
// rewrites or deletes a record file there, the lists are loaded again by
// themselves. Such a load replaces only the lists that changed and emits
// nothing when none did; `followedFolder()` then tells the lists' users
// that the change came from the folder, not from a load the program asked
// for. A new database folder in the settings is followed (and read) at
// once; while inactive nothing is followed, and becoming active again reads
// what changed meanwhile.
//
//   UseDays { id: useDays }
//   useDays.deleteDay(dateId, error => { if (error) console.warn(error) })
//   Text { visible: useDays.conflictDayCount > 0; text: useDays.conflictDays[0].dateId }
class UseDays : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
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

    QVariantList days() const { return daySummariesToVariant(m_days); }
    const std::vector<DaySummary> &summaries() const { return m_days; }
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
    static Done toDone(const QJSValue &callback);

    UnsavedWrites *m_writes = nullptr;
    QPointer<SettingsContext> m_settings;
    RecordWatch m_watch;
    std::vector<DaySummary> m_days;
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
