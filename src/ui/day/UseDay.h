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

namespace morvanta {

class StoreClient;

// The day access behind the day editor: holds the record of one Date id,
// applies every change to the held record at once and writes the whole
// record with `db_set`.
//
// Loading: `db_get` for the Date id; a day without a record gets the new
// day record, which is stored before it is held. Until the first load has
// finished `loading` is true; while no day is held (before the first load,
// after a change of `dateId` until the new day arrives, after a failed read)
// `hasDay` is false and every change is ignored. Answers of a load for a
// Date id that is no longer shown are dropped, and a load answer is also
// dropped when a change was made after the load was sent (the held record
// is then newer than the answer and is being written whole).
//
// QML:
//   UseDay { id: day; dateId: "2025-03-14" }
//   day.hasDay, day.loading, day.day (the record as a map, with id),
//   day.inOffice, day.dayType ("work" when the record has none), day.notes,
//   day.tasks / day.blockers / day.questions (DayItemModel)
//   day.setInOffice(true)
//   day.addTask(title, ticket, epic, tracker, ok => { ... })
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
    DayItemModel *tasks() const { return m_tasks; }
    DayItemModel *blockers() const { return m_blockers; }
    DayItemModel *questions() const { return m_questions; }

    Q_INVOKABLE void reload();

    // The changes as QML calls them; `done` is optional.
    Q_INVOKABLE void setInOffice(bool inOffice, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setDayType(const QString &key, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setNotes(const QString &text, const QJSValue &done = QJSValue());
    // ticket, epic and tracker: a text, or null/undefined for none.
    Q_INVOKABLE void addTask(const QString &title, const QVariant &ticket = QVariant(),
                             const QVariant &epic = QVariant(), const QVariant &tracker = QVariant(),
                             const QJSValue &done = QJSValue());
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

private:
    // Applies one change to a copy of the held record; returns false when
    // there is nothing to write.
    using Change = std::function<bool(DayRecord &)>;

    void followClient();
    void load();
    void hold(DayRecord record);
    void letGo();
    void finishLoading();
    void setLoadProblem(const QString &problem);
    void publish();
    void change(const Change &apply, Done done);
    void write(Done done);
    void answerLater(Done done, bool value);

    void addItem(DayList list, const QString &title, Done done);
    void updateItem(DayList list, const QString &itemId, const Json &changes, Done done);
    void deleteItem(DayList list, const QString &itemId, Done done);
    void reorderItems(DayList list, const QString &movedId, const QString &targetId, Done done);

    static Done fromJs(const QJSValue &callback);
    static Json changesFromJs(const QJSValue &changes);

    StoreClient *m_client = nullptr;
    QString m_dateId;
    std::optional<DayRecord> m_day;
    bool m_loading = true;
    QString m_loadProblem;
    bool m_started = false;
    // Bumped by every load and every change of Date id; an answer carrying
    // an older value belongs to a load that no longer counts.
    quint64 m_loadSerial = 0;
    // Bumped by every change of Date id; an import answer for another day
    // is dropped.
    quint64 m_dateSerial = 0;
    // Bumped by every change applied to the held record.
    quint64 m_changeSerial = 0;
    DayItemModel *m_tasks;
    DayItemModel *m_blockers;
    DayItemModel *m_questions;
};

} // namespace morvanta
