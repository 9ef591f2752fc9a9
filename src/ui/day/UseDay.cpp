#include "UseDay.h"

#include "CarryOver.h"
#include "DayChange.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Journal.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/SafetyCopies.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/BaseVersions.h"
#include "ui/records/RecordWatch.h"
#include "ui/records/UntouchedDays.h"

#include <QJSValueIterator>
#include <QMetaObject>

namespace morvanta {

namespace {

QString errorText(const Outcome &outcome)
{
    return QString::fromStdString(outcome.error);
}

// A text argument from QML: null, undefined and the empty text are none.
std::optional<QString> optionalArgument(const QVariant &value)
{
    if (!value.isValid() || value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

DayList dayList(UseDay::List list)
{
    switch (list) {
    case UseDay::Blockers:
        return DayList::Blockers;
    case UseDay::Questions:
        return DayList::Questions;
    case UseDay::Tasks:
        break;
    }
    return DayList::Tasks;
}

Json changesFromJs(const QJSValue &changes)
{
    Json out = Json::object();
    if (!changes.isObject() || changes.isArray()) {
        qCWarning(lcMorvanta) << "UseDay: the changes must be an object";
        return out;
    }
    QJSValueIterator it(changes);
    while (it.hasNext()) {
        it.next();
        const QJSValue value = it.value();
        out[it.name().toStdString()] =
            value.isUndefined() || value.isNull() ? Json(nullptr) : variantToJson(value.toVariant());
    }
    return out;
}

// The top-level fields whose value differs between two records.
QStringList changedFields(const Json &before, const Json &after)
{
    QStringList fields;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end() || *old != it.value())
            fields << QString::fromStdString(it.key());
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            fields << QString::fromStdString(it.key());
    return fields;
}

} // namespace

UseDay::UseDay(QObject *parent)
    : QObject(parent),
      m_tasks(new DayItemModel(this)),
      m_blockers(new DayItemModel(this)),
      m_questions(new DayItemModel(this))
{
}

UseDay::UseDay(UnsavedWrites &writes, const QString &dateId, QObject *parent)
    : QObject(parent),
      m_writes(&writes),
      m_dateId(dateId),
      m_started(true),
      m_tasks(new DayItemModel(this)),
      m_blockers(new DayItemModel(this)),
      m_questions(new DayItemModel(this))
{
    connect(this, &UseDay::dateIdChanged, this, &UseDay::unsavedChanged);
    connect(m_writes, &UnsavedWrites::changed, this, &UseDay::unsavedChanged);
    load();
}

UseDay::~UseDay() = default;

void UseDay::classBegin()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app) {
        qCWarning(lcMorvanta) << "UseDay: no application context, the day cannot be loaded";
        return;
    }
    m_writes = &app->writes();
    m_settings = &app->settings();
    m_watch = new RecordWatch(this);
    connect(m_watch, &RecordWatch::changed, this, &UseDay::refresh);
    connect(m_settings, &SettingsContext::settingsChanged, this, &UseDay::followFile);
    connect(this, &UseDay::dateIdChanged, this, &UseDay::unsavedChanged);
    connect(m_writes, &UnsavedWrites::changed, this, &UseDay::unsavedChanged);
}

void UseDay::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    load();
}

void UseDay::followFile()
{
    if (!m_watch)
        return;
    const QString folder = m_day && m_settings ? m_settings->recordFolder(QString::fromLatin1(daysSchema)) : QString();
    const QString file = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + m_day->id() + QStringLiteral(".json");
    if (file != m_watch->path())
        m_watch->watchFile(file);
}

bool UseDay::unsaved() const
{
    return m_writes && !m_dateId.isEmpty() && m_writes->isUnsaved(daysSchema, m_dateId.toStdString());
}

void UseDay::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    ++m_dateSerial;
    ++m_loadSerial;
    dropDraft();
    // The history belongs to the day it was made on.
    if (!m_undo.empty() || !m_redo.empty()) {
        m_undo.clear();
        m_redo.clear();
        emit undoChanged();
    }
    showNothing();
    emit dateIdChanged();
    if (m_started)
        load();
}

QVariant UseDay::day() const
{
    return m_day ? jsonToVariant(m_day->json()) : QVariant::fromValue(nullptr);
}

bool UseDay::inOffice() const
{
    return m_day && m_day->inOffice();
}

QString UseDay::dayType() const
{
    return m_day ? m_day->dayType() : QString();
}

QString UseDay::notes() const
{
    return m_day ? m_day->notes().value_or(QString()) : QString();
}

void UseDay::reload()
{
    if (m_started)
        load();
}

void UseDay::refresh()
{
    if (!m_started || !m_writes || !m_day)
        return;
    const quint64 serial = m_loadSerial;
    const QString id = m_day->id();
    if (m_watch)
        m_watch->markSeen();
    m_writes->client().send({"db_get", Json{{"schema", daysSchema}, {"id", id.toStdString()}}, {}, this, true,
                             [this, serial, id](const Outcome &outcome) {
        if (serial != m_loadSerial || !m_day || m_day->id() != id)
            return;
        if (!outcome.ok) {
            // Half a file, a folder that went away: the next change of the
            // file brings another look; what is shown stays.
            qCWarning(lcMorvanta) << "Failed to read day" << id << "again:" << errorText(outcome);
            return;
        }
        // A file gone for the moment (a sync client between deleting and
        // writing, a folder away) does not empty the day on show; a record
        // that is not a day record is not taken either.
        if (outcome.value.is_object())
            showStored(outcome.value);
    }, {}});
}

void UseDay::load()
{
    const quint64 serial = ++m_loadSerial;
    const QString id = m_dateId;
    if (!m_writes || id.isEmpty())
        return;
    if (!parseDateId(id).isValid()) {
        // A path such as "/history/whatever" must not leave a record behind.
        qCWarning(lcMorvanta) << "Not a date, no day record loaded:" << id;
        showNothing();
        finishLoading();
        return;
    }
    const auto current = [this, serial] { return serial == m_loadSerial; };

    // Read as the store holds it, without what is unsaved: that goes on top.
    m_writes->client().send({"db_get", Json{{"schema", daysSchema}, {"id", id.toStdString()}}, {}, this, true,
                             [this, id, current](const Outcome &outcome) {
        if (!current())
            return;
        Outcome read = outcome;
        if (!read.ok && m_writes->isUnsaved(daysSchema, id.toStdString())) {
            // The file cannot be read but the day waits to be written: it is
            // shown as it waits.
            read = Outcome::success(Json());
            m_stored = Json();
            const Json waiting = m_writes->pendingOn(daysSchema, id.toStdString(), Json());
            if (waiting.is_object()) {
                setLoadProblem({});
                show(DayRecord::fromStored(waiting, id));
                finishLoading();
                return;
            }
            read = outcome;
        }
        if (!read.ok) {
            qCWarning(lcMorvanta) << "Failed to load day" << id << errorText(read);
            setLoadProblem(errorText(read));
            showNothing();
            finishLoading();
            return;
        }
        setLoadProblem({});
        const Json shown = m_writes->pendingOn(daysSchema, id.toStdString(), read.value);
        if (shown.is_null()) {
            create(id, current);
            return;
        }
        if (!shown.is_object()) {
            // Not a day record: leave the file as it is rather than overwrite it.
            qCWarning(lcMorvanta) << "Failed to load day" << id << "- the stored value is not a day record";
            setLoadProblem(QStringLiteral("The stored value is not a day record"));
            showNothing();
            finishLoading();
            return;
        }
        m_stored = read.value;
        if (m_stored.is_object())
            m_stored.erase("id");
        BaseVersions::of(*m_writes).read(id, m_stored);
        Json record = shown;
        record.erase("id");
        show(DayRecord::fromStored(record, id));
        finishLoading();
    }, {}});
}

void UseDay::create(const QString &id, const std::function<bool()> &current)
{
    // The new day record, stored only where still no record is: one that
    // arrived meanwhile is taken instead.
    const Json fresh = DayRecord::newDay(id).stored();
    const RecordChangeFn create = [fresh](const Json &stored) {
        return stored.is_null() ? RecordChange::write(fresh) : RecordChange::keep();
    };
    m_writes->dbUpdate(daysSchema, id.toStdString(), create, fresh, this, [this, id, current](const Outcome &written) {
        if (!current())
            return;
        const Json stored = written.ok ? written.value.value("record", Json()) : Json();
        if (!written.ok || !stored.is_object()) {
            qCWarning(lcMorvanta) << "Failed to create day" << id
                                  << (written.ok ? QStringLiteral("- not a day record") : errorText(written));
            showNothing();
        } else {
            // Created here and untouched: it gives way to another computer's
            // version of the day.
            const Json &version = written.value.value("version", Json());
            if (written.value.value("written", false) && version.is_string())
                UntouchedDays::of(*m_writes).remember(id, version.get<std::string>());
            m_stored = stored;
            m_stored.erase("id");
            if (written.value.value("written", false))
                BaseVersions::of(*m_writes).created(id, m_stored);
            else
                BaseVersions::of(*m_writes).read(id, m_stored);
            show(DayRecord::fromStored(m_stored, id));
        }
        finishLoading();
    });
}

void UseDay::show(DayRecord record)
{
    m_day = std::move(record);
    followFile();
    publish();
    emit dayLoaded();
}

void UseDay::showNothing()
{
    m_stored = Json();
    if (!m_day)
        return;
    m_day.reset();
    followFile();
    publish();
}

void UseDay::setLoadProblem(const QString &problem)
{
    if (problem == m_loadProblem)
        return;
    m_loadProblem = problem;
    emit loadProblemChanged();
}

void UseDay::setRefusal(const QString &text)
{
    if (text == m_refusal)
        return;
    m_refusal = text;
    emit refusalChanged();
}

void UseDay::clearRefusal()
{
    setRefusal({});
}

void UseDay::finishLoading()
{
    if (!m_loading)
        return;
    m_loading = false;
    emit loadingChanged();
}

void UseDay::publish()
{
    static const Json none = Json::array();
    m_tasks->setItems(m_day ? m_day->items(DayList::Tasks) : none);
    m_blockers->setItems(m_day ? m_day->items(DayList::Blockers) : none);
    m_questions->setItems(m_day ? m_day->items(DayList::Questions) : none);
    emit dayChanged();
}

void UseDay::showStored(Json stored)
{
    if (stored.is_object())
        stored.erase("id");
    m_stored = std::move(stored);
    if (!m_day)
        return;
    const QString id = m_day->id();
    const Json shown = m_writes->pendingOn(daysSchema, id.toStdString(), m_stored);
    DayRecord next = shown.is_object() ? DayRecord::fromStored(shown, id) : DayRecord::newDay(id);
    if (next.json() == m_day->json())
        return;
    // Not what was shown: the file holds another computer's change.
    const QStringList fields = changedFields(m_day->json(), next.json());
    m_day = std::move(next);
    publish();
    emit dayRefreshed(fields);
}

void UseDay::answerLater(Done done, bool value)
{
    if (!done)
        return;
    QMetaObject::invokeMethod(
        this, [done = std::move(done), value] { done(value); }, Qt::QueuedConnection);
}

void UseDay::change(const DayChange &asked, Done done, Step step)
{
    if (!m_day) {
        answerLater(std::move(done), false);
        return;
    }
    // The first change of a planned day makes it a recorded one.
    const DayChange dayChange = m_day->planned() && !asked.touchesPlan() ? asked.endingPlan() : asked;
    DayRecord next = *m_day;
    if (dayChange.apply(next) == DayChange::Result::Gone) {
        // A reorder that finds nothing to move writes nothing.
        answerLater(std::move(done), true);
        return;
    }
    // What takes it back, worked out on the record as it was shown.
    if (step != Step::Silent) {
        if (std::optional<DayChange> inverse = dayChange.inverse(*m_day)) {
            auto &stack = step == Step::Undo ? m_redo : m_undo;
            stack.push_back({dayChange, *inverse});
            if (step == Step::New)
                m_redo.clear();
            emit undoChanged();
        }
    }
    // The id travels with the request: a change always lands under the Date
    // id the record was loaded for, whatever is shown when it is handled.
    const QString id = next.id();
    UntouchedDays::of(*m_writes).forget(id);
    const RecordChangeFn onDisk = dayChange.onDisk(id, m_stored);
    const Json shown = next.stored();
    m_day = std::move(next);
    publish();

    const quint64 dateSerial = m_dateSerial;
    BaseVersions::of(*m_writes).changing(id, m_stored, shown);
    m_writes->dbUpdate(
        daysSchema, id.toStdString(), onDisk, shown, this,
        [this, id, dateSerial, done = std::move(done)](const Outcome &outcome) {
            const auto answer = [&done](bool value) {
                if (done)
                    done(value);
            };
            if (!outcome.ok) {
                // Still shown: the log keeps it and writes it again.
                qCWarning(lcMorvanta) << "Failed to save day" << id << errorText(outcome);
                answer(false);
                return;
            }
            if (outcome.value.value("written", false))
                BaseVersions::of(*m_writes).written(id, outcome.value.value("record", Json()));
            const Json &refused = outcome.value.value("refused", Json());
            if (dateSerial != m_dateSerial || !m_day || m_day->id() != id) {
                answer(refused.is_null());
                return;
            }
            if (refused.is_string()) {
                qCInfo(lcMorvanta) << "Day" << id << "- a change no longer applied:"
                                   << QString::fromStdString(refused.get<std::string>());
                setRefusal(QString::fromStdString(refused.get<std::string>()));
            }
            showStored(outcome.value.value("record", Json()));
            answer(refused.is_null());
        },
        dayChange.toJson());
}

void UseDay::undo()
{
    if (m_undo.empty() || !m_day)
        return;
    const UndoStep step = m_undo.back();
    m_undo.pop_back();
    emit undoChanged();
    change(step.inverse, {}, Step::Undo);
}

void UseDay::redo()
{
    if (m_redo.empty() || !m_day)
        return;
    const UndoStep step = m_redo.back();
    m_redo.pop_back();
    emit undoChanged();
    change(step.inverse, {}, Step::Redo);
}

QString UseDay::undoText() const
{
    return m_undo.empty() || !m_day ? QString() : m_undo.back().change.describe(m_day->id());
}

void UseDay::keepNotesDraft(const QString &text)
{
    Journal *journal = m_writes ? m_writes->journal() : nullptr;
    if (!journal || !m_day)
        return;
    Json draft = DayChange::setNotes(text).toJson();
    draft["draft"] = true;
    const quint64 seq = journal->append(std::string(daysSchema) + '/' + m_day->id().toStdString(), draft);
    dropDraft();
    m_draftSeq = seq;
}

void UseDay::dropDraft()
{
    if (m_draftSeq != 0 && m_writes && m_writes->journal())
        m_writes->journal()->done(m_draftSeq);
    m_draftSeq = 0;
}

// ---- changes ------------------------------------------------------------

void UseDay::setInOffice(bool inOffice, Done done)
{
    change(DayChange::setInOffice(inOffice), std::move(done));
}

void UseDay::setDayType(const QString &key, Done done)
{
    if (!isDayTypeKey(key)) {
        qCWarning(lcMorvanta) << "Not a day type:" << key;
        answerLater(std::move(done), false);
        return;
    }
    change(DayChange::setDayType(key), std::move(done));
}

void UseDay::setNotes(const QString &text, Done done)
{
    change(DayChange::setNotes(text), std::move(done));
    dropDraft();
}

namespace {

bool hasItem(const DayRecord &day, DayList list, const std::string &itemId)
{
    for (const Json &item : day.items(list)) {
        const auto id = item.find("id");
        if (item.is_object() && id != item.end() && id->is_string() && id->get_ref<const std::string &>() == itemId)
            return true;
    }
    return false;
}

} // namespace

void UseDay::add(List list, const QString &title, const TaskFields &task, Done done)
{
    const DayList kind = dayList(list);
    const QString itemId = newItemId();
    Json item = kind == DayList::Tasks ? makeTask(itemId, title, task.ticket, task.epic, task.tracker, task.labels)
                                       : Json{{"id", itemId.toStdString()}, {"title", title.toStdString()}};
    change(DayChange::add(kind, std::move(item)), std::move(done));
}

void UseDay::update(List list, const QString &itemId, const Json &changes, Done done)
{
    const DayList kind = dayList(list);
    // An id that matches no item here writes the record unchanged; an item
    // shown here that is gone from disk was deleted elsewhere.
    const bool shown = m_day && hasItem(*m_day, kind, itemId.toStdString());
    change(DayChange::update(kind, itemId, changes, shown).titled(titleOf(kind, itemId)), std::move(done));
}

void UseDay::remove(List list, const QString &itemId, Done done)
{
    change(DayChange::remove(dayList(list), itemId).titled(titleOf(dayList(list), itemId)), std::move(done));
}

void UseDay::move(List list, const QString &movedId, const QString &targetId, Done done)
{
    change(DayChange::move(dayList(list), movedId, targetId).titled(titleOf(dayList(list), movedId)), std::move(done));
}

QString UseDay::titleOf(DayList list, const QString &itemId) const
{
    if (!m_day)
        return {};
    for (const Json &item : m_day->items(list))
        if (item.is_object() && item.value("id", std::string()) == itemId.toStdString())
            return QString::fromStdString(item.value("title", std::string()));
    return {};
}

void UseDay::importPreviousDay(Done done)
{
    if (!m_day) {
        answerLater(std::move(done), false);
        return;
    }
    const QString id = m_day->id();
    const quint64 dateSerial = m_dateSerial;
    m_writes->client().dbGetPrevious(
        daysSchema, id.toStdString(), this, [this, id, dateSerial, done = std::move(done)](const Outcome &outcome) mutable {
            const auto answer = [&done](bool imported) {
                if (done)
                    done(imported);
            };
            if (!outcome.ok) {
                qCWarning(lcMorvanta) << "Failed to read the day before" << id << errorText(outcome);
                answer(false);
                return;
            }
            if (outcome.value.is_null()) {
                answer(false);
                return;
            }
            if (!outcome.value.is_object()) {
                qCWarning(lcMorvanta) << "Nothing imported into" << id << "- the previous record is not a day record";
                answer(false);
                return;
            }
            // The day shown has changed, or could not be read again, since
            // the import was asked for: there is nothing to import into.
            if (dateSerial != m_dateSerial || !m_day) {
                answer(false);
                return;
            }
            // The import replaces the day as it is shown now; should the
            // record on disk have become something else by the time it is
            // written (another computer's change), it is not replaced.
            const Json imported = DayRecord::importedFrom(outcome.value, id).stored();
            // The day as it is goes into a snapshot and, as the file it
            // replaces, into the Trash, before the import is written.
            takeSnapshot(m_writes->client(), "import", {{daysSchema, id.toStdString()}});
            trashCopy(m_writes->client(), daysSchema, id.toStdString());
            change(DayChange::import(imported, m_day->stored()), [done = std::move(done)](bool) {
                if (done)
                    done(true);
            });
            emit dayLoaded();
        });
}

void UseDay::carryOver(const QString &fromDateId, const Json &items, Done done)
{
    const Json copies = carriedCopies(items);
    if (copies.empty()) {
        answerLater(std::move(done), false);
        return;
    }
    change(DayChange::carryOver(fromDateId, copies), std::move(done));
}

void UseDay::confirmPlan(Done done)
{
    if (!m_day || !m_day->planned()) {
        answerLater(std::move(done), false);
        return;
    }
    change(DayChange::fields(Json{{"planned", nullptr}}), std::move(done));
}

// ---- QML entry points -----------------------------------------------------

void UseDay::confirmPlan(const QJSValue &done)
{
    confirmPlan(jsCallback<bool>(done, "UseDay"));
}

void UseDay::setInOffice(bool inOffice, const QJSValue &done)
{
    setInOffice(inOffice, jsCallback<bool>(done, "UseDay"));
}

void UseDay::setDayType(const QString &key, const QJSValue &done)
{
    setDayType(key, jsCallback<bool>(done, "UseDay"));
}

void UseDay::setNotes(const QString &text, const QJSValue &done)
{
    setNotes(text, jsCallback<bool>(done, "UseDay"));
}

void UseDay::add(List list, const QString &title, const QVariantMap &task, const QJSValue &done)
{
    const TaskFields fields{optionalArgument(task.value(QStringLiteral("ticket"))),
                            optionalArgument(task.value(QStringLiteral("epic"))),
                            optionalArgument(task.value(QStringLiteral("tracker"))),
                            task.value(QStringLiteral("labels")).toStringList()};
    add(list, title, fields, jsCallback<bool>(done, "UseDay"));
}

void UseDay::update(List list, const QString &itemId, const QJSValue &changes, const QJSValue &done)
{
    update(list, itemId, changesFromJs(changes), jsCallback<bool>(done, "UseDay"));
}

void UseDay::remove(List list, const QString &itemId, const QJSValue &done)
{
    remove(list, itemId, jsCallback<bool>(done, "UseDay"));
}

void UseDay::move(List list, const QString &movedId, const QString &targetId, const QJSValue &done)
{
    move(list, movedId, targetId, jsCallback<bool>(done, "UseDay"));
}

void UseDay::importPreviousDay(const QJSValue &done)
{
    importPreviousDay(jsCallback<bool>(done, "UseDay"));
}

} // namespace morvanta
