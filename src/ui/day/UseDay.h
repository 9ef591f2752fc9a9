#pragma once

#include "DayItemModel.h"
#include "ui/records/DayRecord.h"

#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace morvanta {

class RecordWatch;
class SettingsContext;
class StoreClient;

// The day access behind the day editor: holds the record of one Date id,
// applies every change to the held record at once and stores it as a
// change (`StoreClient::dbUpdate`): the store applies the same change to the
// record as it is on disk at that moment, so a change made meanwhile on
// another computer (brought in by a sync client) is kept, not overwritten
// by the older record held here. A change that no longer applies there (a
// task edited here was deleted there) writes nothing; `refusal` says why.
//
// The held record is the last one known on disk with the changes not
// stored yet applied on top, in order; every answer of the store replaces
// the part known on disk, so the screen follows the file as it is.
//
// Loading: `db_get` for the Date id; a day without a record gets the new
// day record, which is stored before it is held. Until the first load has
// finished `loading` is true; while no day is held (before the first load,
// after a change of `dateId` until the new day arrives, after a failed read)
// `hasDay` is false and every change is ignored. Answers of a load for a
// Date id that is no longer shown are dropped, and a load answer is also
// answered with the changes still on their way applied on top.
//
// `refresh()` reads the file again without starting over (a sync client
// replaced it): the held record follows, `dayRefreshed` names the fields
// whose value changed, and views keep what is being typed. Made in QML, the
// day access watches the held day's file (RecordWatch) and refreshes by
// itself when it changes; the watch ends with the day access.
//
// QML:
//   UseDay { id: day; dateId: "2025-03-14" }
//   day.hasDay, day.loading, day.day (the record as a map, with id),
//   day.inOffice, day.dayType ("work" when the record has none), day.notes,
//   day.tasks / day.blockers / day.questions (DayItemModel)
//   day.setInOffice(true)
//   day.addTask(title, ticket, epic, tracker, labels, ok => { ... })
//                               labels: a list of label ids, or null/undefined
//                               for none
//   day.updateTask(id, {completed: true, ticket: undefined})  // undefined or null removes
//   day.importPreviousDay(imported => { ... })
// Every change takes an optional last argument `done`, called once the
// write has been answered: done(true) when the record now held is stored,
// done(false) when nothing was held or the write failed (the change stays
// shown). A reorder that finds nothing to move writes nothing and answers
// true. importPreviousDay answers true when it replaced the day, false when
// there was nothing to import (or it could not be read).
class UseDay : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString dateId READ dateId WRITE setDateId NOTIFY dateIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasDay READ hasDay NOTIFY dayChanged)
    Q_PROPERTY(QVariant day READ day NOTIFY dayChanged)
    Q_PROPERTY(bool inOffice READ inOffice NOTIFY dayChanged)
    Q_PROPERTY(QString dayType READ dayType NOTIFY dayChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY dayChanged)
    // The latest write of the shown day has not reached the disk (the store
    // client keeps it and writes it again).
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY unsavedChanged)
    // Why the shown day's record could not be read ("" when it could, or
    // when there is none yet). Such a record is never replaced: nothing is
    // held and nothing is written until a load succeeds.
    Q_PROPERTY(QString loadProblem READ loadProblem NOTIFY loadProblemChanged)
    // Why the latest change was not stored because it no longer applied to
    // the record on disk ("" when none, or after clearRefusal()).
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
    Q_PROPERTY(morvanta::DayItemModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(morvanta::DayItemModel *blockers READ blockers CONSTANT)
    Q_PROPERTY(morvanta::DayItemModel *questions READ questions CONSTANT)
public:
    using Done = std::function<void(bool)>;

    // In QML the day access takes the application's store client and loads
    // once the element is complete.
    explicit UseDay(QObject *parent = nullptr);
    // Loads `dateId` at once.
    UseDay(StoreClient &client, const QString &dateId, QObject *parent = nullptr);
    ~UseDay() override;

    // Made in QML: the store client of its engine.
    void classBegin() override;
    void componentComplete() override;

    QString dateId() const { return m_dateId; }
    void setDateId(const QString &dateId);
    bool loading() const { return m_loading; }
    bool hasDay() const { return m_day.has_value(); }
    const std::optional<DayRecord> &record() const { return m_day; }
    QVariant day() const;
    bool inOffice() const;
    QString dayType() const;
    QString notes() const;
    bool unsaved() const;
    QString loadProblem() const { return m_loadProblem; }
    QString refusal() const { return m_refusal; }
    DayItemModel *tasks() const { return m_tasks; }
    DayItemModel *blockers() const { return m_blockers; }
    DayItemModel *questions() const { return m_questions; }

    Q_INVOKABLE void reload();
    // Reads the record again and follows it without starting over.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void clearRefusal();

    // The changes as QML calls them; `done` is optional.
    Q_INVOKABLE void setInOffice(bool inOffice, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setDayType(const QString &key, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setNotes(const QString &text, const QJSValue &done = QJSValue());
    // ticket, epic and tracker: a text, or null/undefined for none; labels:
    // a list of label ids, or null/undefined for none.
    Q_INVOKABLE void addTask(const QString &title, const QVariant &ticket = QVariant(),
                             const QVariant &epic = QVariant(), const QVariant &tracker = QVariant(),
                             const QVariant &labels = QVariant(), const QJSValue &done = QJSValue());
    Q_INVOKABLE void updateTask(const QString &taskId, const QJSValue &changes, const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteTask(const QString &taskId, const QJSValue &done = QJSValue());
    Q_INVOKABLE void reorderTasks(const QString &movedId, const QString &targetId, const QJSValue &done = QJSValue());
    Q_INVOKABLE void addBlocker(const QString &title, const QJSValue &done = QJSValue());
    Q_INVOKABLE void updateBlocker(const QString &blockerId, const QJSValue &changes,
                                   const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteBlocker(const QString &blockerId, const QJSValue &done = QJSValue());
    Q_INVOKABLE void reorderBlockers(const QString &movedId, const QString &targetId,
                                     const QJSValue &done = QJSValue());
    Q_INVOKABLE void addQuestion(const QString &title, const QJSValue &done = QJSValue());
    Q_INVOKABLE void updateQuestion(const QString &questionId, const QJSValue &changes,
                                    const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteQuestion(const QString &questionId, const QJSValue &done = QJSValue());
    Q_INVOKABLE void reorderQuestions(const QString &movedId, const QString &targetId,
                                      const QJSValue &done = QJSValue());
    Q_INVOKABLE void importPreviousDay(const QJSValue &done = QJSValue());

    // The same changes for C++ callers, with the answer as a function.
    void setInOffice(bool inOffice, Done done);
    void setDayType(const QString &key, Done done);
    void setNotes(const QString &text, Done done);
    void addTask(const QString &title, const std::optional<QString> &ticket, const std::optional<QString> &epic,
                 const std::optional<QString> &tracker, Done done);
    void addTask(const QString &title, const std::optional<QString> &ticket, const std::optional<QString> &epic,
                 const std::optional<QString> &tracker, const QStringList &labels, Done done);
    void updateTask(const QString &taskId, const Json &changes, Done done);
    void deleteTask(const QString &taskId, Done done);
    void reorderTasks(const QString &movedId, const QString &targetId, Done done);
    void addBlocker(const QString &title, Done done);
    void updateBlocker(const QString &blockerId, const Json &changes, Done done);
    void deleteBlocker(const QString &blockerId, Done done);
    void reorderBlockers(const QString &movedId, const QString &targetId, Done done);
    void addQuestion(const QString &title, Done done);
    void updateQuestion(const QString &questionId, const Json &changes, Done done);
    void deleteQuestion(const QString &questionId, Done done);
    void reorderQuestions(const QString &movedId, const QString &targetId, Done done);
    void importPreviousDay(Done done);

signals:
    void dateIdChanged();
    void loadingChanged();
    // Any change of the held record, including letting it go.
    void dayChanged();
    // A record was taken from storage (a load, a reload, the new day record)
    // or the day was replaced by an import: views that copy fields out of
    // the record (the notes box) take them again.
    void dayLoaded();
    void unsavedChanged();
    void loadProblemChanged();
    void refusalChanged();
    // The record on disk changed under the held one (a refresh, or an answer
    // of the store that found another computer's change): `fields` names
    // the top-level fields whose value is now different ("notes", "tasks",
    // "inOffice", ...).
    void dayRefreshed(const QStringList &fields);

private:
    // What one change did to a record.
    enum class Verdict {
        Changed,
        // Nothing to do: the record already is as the change wants it.
        Unchanged,
        // The change no longer applies (its item is gone).
        Gone,
    };
    // Applies one change to a record. It runs on the record held here and
    // again, on the store's thread, on the record as it is on disk, so it
    // holds only values (never `this`).
    using Change = std::function<Verdict(DayRecord &)>;

    struct Pending {
        quint64 serial = 0;
        Change apply;
        // A write that failed: the store client keeps it and writes it again.
        bool failed = false;
    };

    void followClient();
    // Watches the held day's file, or nothing while no day is held.
    void followFile();
    void load();
    void hold(DayRecord record);
    void letGo();
    void finishLoading();
    void setLoadProblem(const QString &problem);
    void setRefusal(const QString &text);
    void publish();
    // The held record from the one on disk and the pending changes; tells
    // views which fields the disk changed when `fromDisk` is set.
    void rebuild(bool fromDisk);
    void takeStored(const Json &stored);
    void change(Change apply, const QString &whenGone, Done done);
    void answerLater(Done done, bool value);

    void addItem(DayList list, const QString &title, Done done);
    void updateItem(DayList list, const QString &itemId, const Json &changes, Done done);
    void deleteItem(DayList list, const QString &itemId, Done done);
    void reorderItems(DayList list, const QString &movedId, const QString &targetId, Done done);

    static Done fromJs(const QJSValue &callback);
    static Json changesFromJs(const QJSValue &changes);

    StoreClient *m_client = nullptr;
    SettingsContext *m_settings = nullptr;
    RecordWatch *m_watch = nullptr;
    QString m_dateId;
    std::optional<DayRecord> m_day;
    bool m_loading = true;
    QString m_loadProblem;
    QString m_refusal;
    // The record as last read from or written to disk (stored form, without
    // id); null when there is none.
    Json m_stored;
    std::vector<Pending> m_pending;
    quint64 m_nextChange = 0;
    bool m_started = false;
    // Bumped by every load and every change of Date id; an answer carrying
    // an older value belongs to a load that no longer counts.
    quint64 m_loadSerial = 0;
    // Bumped by every change of Date id; an import answer for another day
    // is dropped.
    quint64 m_dateSerial = 0;
    DayItemModel *m_tasks;
    DayItemModel *m_blockers;
    DayItemModel *m_questions;
};

} // namespace morvanta
