#pragma once

#include "DayChange.h"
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
class UnsavedWrites;

// One day's record for the day editor. Every change is a change operation:
// the store applies it to the file as it is when it writes (so another
// computer's change made meanwhile is kept), and the day shown is the
// record as the store last read or wrote it with the changes still in the
// unsaved-changes log applied on top. A change that no longer applies (its
// item was deleted elsewhere) writes nothing, and `refusal` says why. A day
// without a record gets the new day record, stored before it is shown.
// Every change takes an optional `done`, called once its write has been
// answered: true when the record shown is stored, false when no day was
// held or the write failed (the change stays shown and is retried).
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
    // The day is only planned ahead ("planned": true). Its first change, or
    // confirmPlan(), makes it an ordinary recorded day.
    Q_PROPERTY(bool planned READ planned NOTIFY dayChanged)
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
    // Ctrl+Z and Ctrl+Shift+Z: the changes made here to the shown day can
    // be taken back and made again, last first, as change operations, so an
    // undo after another computer's edit takes back only what was done here.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoChanged)
    // What undo() would take back, for people ("Deleted a task from …").
    Q_PROPERTY(QString undoText READ undoText NOTIFY undoChanged)
    Q_PROPERTY(morvanta::DayItemModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(morvanta::DayItemModel *blockers READ blockers CONSTANT)
    Q_PROPERTY(morvanta::DayItemModel *questions READ questions CONSTANT)
public:
    using Done = std::function<void(bool)>;

    // The three lists of items a day holds.
    enum List { Tasks, Blockers, Questions };
    Q_ENUM(List)

    // What a new task carries beside its title (blockers and questions have
    // none): none of ticket, epic, tracker is an empty optional.
    struct TaskFields {
        std::optional<QString> ticket;
        std::optional<QString> epic;
        std::optional<QString> tracker;
        QStringList labels;
    };

    // In QML the day access takes its engine's store and loads once the
    // element is complete.
    explicit UseDay(QObject *parent = nullptr);
    // Loads `dateId` at once.
    UseDay(UnsavedWrites &writes, const QString &dateId, QObject *parent = nullptr);
    ~UseDay() override;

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
    bool planned() const { return m_day && m_day->planned(); }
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

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    QString undoText() const;
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // The notes as typed so far, kept in the journal (not in the record)
    // until setNotes() writes them, so a crash does not lose them.
    Q_INVOKABLE void keepNotesDraft(const QString &text);

    void setInOffice(bool inOffice, Done done);
    void setDayType(const QString &key, Done done);
    void setNotes(const QString &text, Done done);
    void add(List list, const QString &title, const TaskFields &task, Done done);
    // `changes` maps fields to their new values; null removes a field.
    void update(List list, const QString &itemId, const Json &changes, Done done);
    void remove(List list, const QString &itemId, Done done);
    // Moves `movedId` to the place of `targetId` in the same list.
    void move(List list, const QString &movedId, const QString &targetId, Done done);
    // Replaces the day with the latest earlier record; answers true when it
    // did, false when there was nothing to import. The day as it was goes
    // into a snapshot and its file into the Trash first.
    void importPreviousDay(Done done);
    // Adds copies of another day's items (`items` maps list keys to them)
    // at the end of their lists, each with a new id, as one change: one
    // undo takes them all back. The day `fromDateId` is left as it is.
    void carryOver(const QString &fromDateId, const Json &items, Done done);
    // The planned day becomes a recorded one as planned (nothing is done for
    // a day that is not planned).
    void confirmPlan(Done done);

    // The same for QML, with `done` a function or nothing. A task's fields
    // are {ticket, epic, tracker, labels}; null, undefined or "" is none.
    Q_INVOKABLE void setInOffice(bool inOffice, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setDayType(const QString &key, const QJSValue &done = QJSValue());
    Q_INVOKABLE void setNotes(const QString &text, const QJSValue &done = QJSValue());
    Q_INVOKABLE void add(morvanta::UseDay::List list, const QString &title, const QVariantMap &task = {},
                         const QJSValue &done = QJSValue());
    Q_INVOKABLE void update(morvanta::UseDay::List list, const QString &itemId, const QJSValue &changes,
                            const QJSValue &done = QJSValue());
    Q_INVOKABLE void remove(morvanta::UseDay::List list, const QString &itemId, const QJSValue &done = QJSValue());
    Q_INVOKABLE void move(morvanta::UseDay::List list, const QString &movedId, const QString &targetId,
                          const QJSValue &done = QJSValue());
    Q_INVOKABLE void importPreviousDay(const QJSValue &done = QJSValue());
    Q_INVOKABLE void confirmPlan(const QJSValue &done = QJSValue());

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
    void undoChanged();
    // The record on disk changed under the held one (a refresh, or an answer
    // of the store that found another computer's change): `fields` names
    // the top-level fields whose value is now different ("notes", "tasks",
    // "inOffice", ...).
    void dayRefreshed(const QStringList &fields);

private:
    // How a change enters the undo history: as a new one, as an undo (its
    // inverse can be redone), as a redo, or not at all.
    enum class Step { New, Undo, Redo, Silent };
    struct UndoStep {
        DayChange change;
        DayChange inverse;
    };

    void followFile();
    void load();
    void create(const QString &id, const std::function<bool()> &current);
    void show(DayRecord record);
    void showNothing();
    void finishLoading();
    void setLoadProblem(const QString &problem);
    void setRefusal(const QString &text);
    void publish();
    // Shows the record as stored with what is still unsaved on top; tells
    // views which fields changed when that is not what was shown.
    void showStored(Json stored);
    void change(const DayChange &asked, Done done, Step step = Step::New);
    QString titleOf(DayList list, const QString &itemId) const;
    void dropDraft();
    void answerLater(Done done, bool value);

    UnsavedWrites *m_writes = nullptr;
    SettingsContext *m_settings = nullptr;
    RecordWatch *m_watch = nullptr;
    QString m_dateId;
    std::optional<DayRecord> m_day;
    bool m_loading = true;
    QString m_loadProblem;
    QString m_refusal;
    // The record as the store last read or wrote it (stored form, without
    // id); null when there is none.
    Json m_stored;
    bool m_started = false;
    std::vector<UndoStep> m_undo;
    std::vector<UndoStep> m_redo;
    // The journal's number of the notes draft kept (0: none).
    quint64 m_draftSeq = 0;
    // Bumped by every load and every change of Date id; an answer carrying
    // an older value belongs to a load that no longer counts.
    quint64 m_loadSerial = 0;
    // Bumped by every change of Date id; answers for another day are dropped.
    quint64 m_dateSerial = 0;
    DayItemModel *m_tasks;
    DayItemModel *m_blockers;
    DayItemModel *m_questions;
};

} // namespace morvanta
