#include "UseDay.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/StoreClient.h"
#include "ui/records/RecordWatch.h"
#include "storage/RecordStore.h"

#include <QJSValueIterator>
#include <QMetaObject>

#include <algorithm>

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

} // namespace

UseDay::UseDay(QObject *parent)
    : QObject(parent),
      m_tasks(new DayItemModel(this)),
      m_blockers(new DayItemModel(this)),
      m_questions(new DayItemModel(this))
{
}

void UseDay::classBegin()
{
    if (!m_client) {
        if (AppContext *app = AppContext::ofObject(this)) {
            m_client = &app->client();
            m_settings = &app->settings();
        } else {
            qCWarning(lcMorvanta) << "UseDay: no application context, the day cannot be loaded";
        }
    }
    if (m_settings) {
        m_watch = new RecordWatch(this);
        connect(m_watch, &RecordWatch::changed, this, &UseDay::refresh);
        connect(m_settings, &SettingsContext::settingsChanged, this, &UseDay::followFile);
    }
    followClient();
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

UseDay::UseDay(StoreClient &client, const QString &dateId, QObject *parent)
    : QObject(parent),
      m_client(&client),
      m_dateId(dateId),
      m_started(true),
      m_tasks(new DayItemModel(this)),
      m_blockers(new DayItemModel(this)),
      m_questions(new DayItemModel(this))
{
    followClient();
    load();
}

UseDay::~UseDay() = default;

void UseDay::followClient()
{
    connect(this, &UseDay::dateIdChanged, this, &UseDay::unsavedChanged);
    if (m_client)
        connect(m_client, &StoreClient::problemsChanged, this, &UseDay::unsavedChanged);
}

bool UseDay::unsaved() const
{
    return m_client && !m_dateId.isEmpty() && m_client->isUnsaved(daysSchema, m_dateId.toStdString());
}

void UseDay::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    load();
}

void UseDay::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    ++m_dateSerial;
    ++m_loadSerial;
    letGo();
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
    if (!m_started || !m_client || !m_day)
        return;
    const quint64 serial = m_loadSerial;
    const QString id = m_day->id();
    if (m_watch)
        m_watch->markSeen();
    m_client->dbGet(daysSchema, id.toStdString(), this, [this, serial, id](const Outcome &outcome) {
        if (serial != m_loadSerial || !m_day || m_day->id() != id)
            return;
        if (!outcome.ok) {
            // Half a file, a folder that went away: the next change of the
            // file brings another look; what is held stays on show.
            qCWarning(lcMorvanta) << "Failed to read day" << id << "again:" << errorText(outcome);
            return;
        }
        // A file gone for the moment (a sync client between deleting and
        // writing, a folder away) does not empty the day on show; a record
        // that is not a day record is not taken either.
        if (!outcome.value.is_object())
            return;
        takeStored(outcome.value);
    });
}

void UseDay::load()
{
    const quint64 serial = ++m_loadSerial;
    const QString id = m_dateId;
    if (!m_client || id.isEmpty())
        return;
    if (!parseDateId(id).isValid()) {
        // A path such as "/history/whatever" must not leave a record behind.
        qCWarning(lcMorvanta) << "Not a date, no day record loaded:" << id;
        letGo();
        finishLoading();
        return;
    }

    // The answer counts only while this is still the latest load of the
    // shown day. Changes sent before it are in the answer; changes sent
    // after it are still pending and are applied on top.
    const auto current = [this, serial] { return serial == m_loadSerial; };

    m_client->dbGet(daysSchema, id.toStdString(), this, [this, id, current](const Outcome &outcome) {
        if (!current())
            return;
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to load day" << id << errorText(outcome);
            setLoadProblem(errorText(outcome));
            letGo();
            finishLoading();
            return;
        }
        setLoadProblem({});
        if (outcome.value.is_null()) {
            // The new day record, stored only where still no record is: one
            // that arrived meanwhile is taken instead.
            const Json fresh = DayRecord::newDay(id).stored();
            const RecordChangeFn create = [fresh](const Json &stored) {
                return stored.is_null() ? RecordChange::write(fresh) : RecordChange::keep();
            };
            m_client->dbUpdate(daysSchema, id.toStdString(), create, fresh, this,
                               [this, id, current](const Outcome &written) {
                                   if (!current())
                                       return;
                                   const Json stored = written.ok ? written.value.value("record", Json()) : Json();
                                   if (!written.ok || !stored.is_object()) {
                                       qCWarning(lcMorvanta) << "Failed to create day" << id
                                                             << (written.ok ? QStringLiteral("- not a day record")
                                                                            : errorText(written));
                                       letGo();
                                   } else {
                                       // Created here and untouched: it gives way to another
                                       // computer's version of the day (UntouchedDays).
                                       const Json &version = written.value.value("version", Json());
                                       if (written.value.value("written", false) && version.is_string())
                                           m_client->rememberUntouched(daysSchema, id.toStdString(),
                                                                       version.get<std::string>());
                                       m_stored = stored;
                                       hold(DayRecord::fromStored(stored, id));
                                   }
                                   finishLoading();
                               });
            return;
        }
        if (!outcome.value.is_object()) {
            // Not a day record: leave the file as it is rather than overwrite it.
            qCWarning(lcMorvanta) << "Failed to load day" << id << "- the stored value is not a day record";
            setLoadProblem(QStringLiteral("The stored value is not a day record"));
            letGo();
            finishLoading();
            return;
        }
        m_stored = outcome.value;
        m_stored.erase("id");
        DayRecord record = DayRecord::fromStored(m_stored, id);
        for (const Pending &pending : m_pending)
            pending.apply(record);
        hold(std::move(record));
        finishLoading();
    });
}

void UseDay::hold(DayRecord record)
{
    m_day = std::move(record);
    followFile();
    publish();
    emit dayLoaded();
}

void UseDay::letGo()
{
    m_pending.clear();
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

void UseDay::takeStored(const Json &stored)
{
    Json next = stored;
    if (next.is_object())
        next.erase("id");
    if (next == m_stored)
        return;
    m_stored = std::move(next);
    rebuild(true);
}

void UseDay::rebuild(bool fromDisk)
{
    if (!m_day)
        return;
    const QString id = m_day->id();
    DayRecord next = m_stored.is_object() ? DayRecord::fromStored(m_stored, id) : DayRecord::newDay(id);
    for (const Pending &pending : m_pending)
        pending.apply(next);
    if (next.json() == m_day->json())
        return;
    QStringList fields;
    const Json &before = m_day->json();
    const Json &after = next.json();
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end() || *old != it.value())
            fields << QString::fromStdString(it.key());
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            fields << QString::fromStdString(it.key());
    m_day = std::move(next);
    publish();
    if (fromDisk)
        emit dayRefreshed(fields);
}

void UseDay::answerLater(Done done, bool value)
{
    if (!done)
        return;
    QMetaObject::invokeMethod(
        this, [done = std::move(done), value] { done(value); }, Qt::QueuedConnection);
}

void UseDay::change(Change apply, const QString &whenGone, Done done)
{
    if (!m_day) {
        answerLater(std::move(done), false);
        return;
    }
    DayRecord next = *m_day;
    if (apply(next) == Verdict::Gone) {
        // A reorder that finds nothing to move writes nothing.
        answerLater(std::move(done), true);
        return;
    }
    m_day = std::move(next);
    const quint64 serial = ++m_nextChange;
    m_client->forgetUntouched(daysSchema, m_day->id().toStdString());
    m_pending.push_back({serial, apply, false});
    publish();

    // The id travels with the request: a change always lands under the Date
    // id the record was loaded for, whatever is shown when it is handled.
    const QString id = m_day->id();
    const std::string reason = whenGone.toStdString();
    // A record that is gone from disk (deleted elsewhere, or a folder on its
    // way back) comes back as it was last known here, with the change: a
    // record is never made smaller by a file that is missing.
    const Json lastKnown = m_stored;
    const RecordChangeFn onDisk = [apply, id, reason, lastKnown](const Json &stored) {
        if (!stored.is_null() && !stored.is_object())
            return RecordChange::refuse("The stored value is not a day record");
        const Json &base = stored.is_null() ? lastKnown : stored;
        DayRecord record = base.is_object() ? DayRecord::fromStored(base, id) : DayRecord::newDay(id);
        // Written also when unchanged: every change is one write.
        if (apply(record) == Verdict::Gone)
            return RecordChange::refuse(reason);
        return RecordChange::write(record.stored());
    };
    const quint64 dateSerial = m_dateSerial;
    m_client->dbUpdate(
        daysSchema, id.toStdString(), onDisk, m_day->stored(), this,
        [this, id, serial, dateSerial, done = std::move(done)](const Outcome &outcome) {
            const auto answer = [&done](bool value) {
                if (done)
                    done(value);
            };
            const bool shown = dateSerial == m_dateSerial && m_day && m_day->id() == id;
            const auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                              [serial](const Pending &p) { return p.serial == serial; });
            if (!outcome.ok) {
                qCWarning(lcMorvanta) << "Failed to save day" << id << errorText(outcome);
                // Kept on show: the store client writes it again.
                if (shown && pending != m_pending.end())
                    pending->failed = true;
                answer(false);
                return;
            }
            if (!shown) {
                answer(outcome.value.value("refused", Json()).is_null());
                return;
            }
            Change applied;
            if (pending != m_pending.end()) {
                applied = pending->apply;
                m_pending.erase(pending);
            }
            // Failed changes that went to disk with this one (or by a retry).
            if (!m_client->isUnsaved(daysSchema, id.toStdString()))
                std::erase_if(m_pending, [](const Pending &p) { return p.failed; });
            const Json &refused = outcome.value.value("refused", Json());
            if (refused.is_string()) {
                qCInfo(lcMorvanta) << "Day" << id << "- a change no longer applied:"
                                   << QString::fromStdString(refused.get<std::string>());
                setRefusal(QString::fromStdString(refused.get<std::string>()));
            }
            Json stored = outcome.value.value("record", Json());
            if (stored.is_object())
                stored.erase("id");
            // What the store wrote is this change on the record it found;
            // when that record was not the one held, another computer's
            // change came with it.
            bool echo = false;
            if (applied) {
                DayRecord expected =
                    m_stored.is_object() ? DayRecord::fromStored(m_stored, id) : DayRecord::newDay(id);
                applied(expected);
                echo = expected.stored() == stored;
            }
            m_stored = std::move(stored);
            rebuild(!echo);
            answer(refused.is_null());
        });
}

// ---- changes ------------------------------------------------------------

void UseDay::setInOffice(bool inOffice, Done done)
{
    change(
        [inOffice](DayRecord &day) {
            // Written even when unchanged, like every other setting of it.
            day.setInOffice(inOffice);
            return Verdict::Changed;
        },
        {}, std::move(done));
}
void UseDay::setDayType(const QString &key, Done done)
{
    if (!isDayTypeKey(key)) {
        qCWarning(lcMorvanta) << "Not a day type:" << key;
        answerLater(std::move(done), false);
        return;
    }
    change(
        [key](DayRecord &day) {
            day.setDayType(key);
            return Verdict::Changed;
        },
        {}, std::move(done));
}

void UseDay::setNotes(const QString &text, Done done)
{
    change(
        [text](DayRecord &day) {
            day.setNotes(text);
            return Verdict::Changed;
        },
        {}, std::move(done));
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

QString goneText(DayList list, const char *what)
{
    const char *item = list == DayList::Tasks ? "task" : list == DayList::Blockers ? "blocker" : "question";
    return QStringLiteral("This %1 was deleted on another computer, so %2 was not saved.")
        .arg(QLatin1String(item), QLatin1String(what));
}

} // namespace

void UseDay::addTask(const QString &title, const std::optional<QString> &ticket, const std::optional<QString> &epic,
                     const std::optional<QString> &tracker, Done done)
{
    addTask(title, ticket, epic, tracker, QStringList(), std::move(done));
}

void UseDay::addTask(const QString &title, const std::optional<QString> &ticket, const std::optional<QString> &epic,
                     const std::optional<QString> &tracker, const QStringList &labels, Done done)
{
    const Json task = makeTask(newItemId(), title, ticket, epic, tracker, labels);
    change(
        [task](DayRecord &day) {
            // Sent again after a failed write: the task is there already.
            if (hasItem(day, DayList::Tasks, task.value("id", std::string())))
                return Verdict::Unchanged;
            day.appendItem(DayList::Tasks, task);
            return Verdict::Changed;
        },
        {}, std::move(done));
}

void UseDay::addItem(DayList list, const QString &title, Done done)
{
    const Json item{{"id", newItemId().toStdString()}, {"title", title.toStdString()}};
    change(
        [list, item](DayRecord &day) {
            if (hasItem(day, list, item.value("id", std::string())))
                return Verdict::Unchanged;
            day.appendItem(list, item);
            return Verdict::Changed;
        },
        {}, std::move(done));
}

void UseDay::updateItem(DayList list, const QString &itemId, const Json &changes, Done done)
{
    const std::string id = itemId.toStdString();
    // An id that matches no item here writes the record unchanged; an item
    // shown here that is gone from disk was deleted elsewhere.
    const bool shown = m_day && hasItem(*m_day, list, id);
    change(
        [list, itemId, id, changes, shown](DayRecord &day) {
            if (!hasItem(day, list, id))
                return shown ? Verdict::Gone : Verdict::Unchanged;
            day.updateItem(list, itemId, changes);
            return Verdict::Changed;
        },
        goneText(list, "the change"), std::move(done));
}

void UseDay::deleteItem(DayList list, const QString &itemId, Done done)
{
    const std::string id = itemId.toStdString();
    change(
        [list, itemId, id](DayRecord &day) {
            // Deleted elsewhere too: nothing left to do.
            if (!hasItem(day, list, id))
                return Verdict::Unchanged;
            day.deleteItem(list, itemId);
            return Verdict::Changed;
        },
        {}, std::move(done));
}

void UseDay::reorderItems(DayList list, const QString &movedId, const QString &targetId, Done done)
{
    change(
        [list, movedId, targetId](DayRecord &day) {
            return day.reorderItems(list, movedId, targetId) ? Verdict::Changed : Verdict::Gone;
        },
        goneText(list, "the move"), std::move(done));
}

void UseDay::updateTask(const QString &taskId, const Json &changes, Done done)
{
    updateItem(DayList::Tasks, taskId, changes, std::move(done));
}

void UseDay::deleteTask(const QString &taskId, Done done)
{
    deleteItem(DayList::Tasks, taskId, std::move(done));
}

void UseDay::reorderTasks(const QString &movedId, const QString &targetId, Done done)
{
    reorderItems(DayList::Tasks, movedId, targetId, std::move(done));
}

void UseDay::addBlocker(const QString &title, Done done)
{
    addItem(DayList::Blockers, title, std::move(done));
}

void UseDay::updateBlocker(const QString &blockerId, const Json &changes, Done done)
{
    updateItem(DayList::Blockers, blockerId, changes, std::move(done));
}

void UseDay::deleteBlocker(const QString &blockerId, Done done)
{
    deleteItem(DayList::Blockers, blockerId, std::move(done));
}

void UseDay::reorderBlockers(const QString &movedId, const QString &targetId, Done done)
{
    reorderItems(DayList::Blockers, movedId, targetId, std::move(done));
}

void UseDay::addQuestion(const QString &title, Done done)
{
    addItem(DayList::Questions, title, std::move(done));
}

void UseDay::updateQuestion(const QString &questionId, const Json &changes, Done done)
{
    updateItem(DayList::Questions, questionId, changes, std::move(done));
}

void UseDay::deleteQuestion(const QString &questionId, Done done)
{
    deleteItem(DayList::Questions, questionId, std::move(done));
}

void UseDay::reorderQuestions(const QString &movedId, const QString &targetId, Done done)
{
    reorderItems(DayList::Questions, movedId, targetId, std::move(done));
}

void UseDay::importPreviousDay(Done done)
{
    if (!m_day) {
        answerLater(std::move(done), false);
        return;
    }
    const QString id = m_day->id();
    const quint64 dateSerial = m_dateSerial;
    m_client->dbGetPrevious(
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
            const Json replaced = m_day->stored();
            change(
                [imported, replaced](DayRecord &day) {
                    if (day.stored() == imported)
                        return Verdict::Unchanged;
                    if (day.stored() != replaced)
                        return Verdict::Gone;
                    day = DayRecord::fromStored(imported, day.id());
                    return Verdict::Changed;
                },
                QStringLiteral("The day was changed on another computer, so nothing was imported."),
                [done = std::move(done)](bool) {
                    if (done)
                        done(true);
                });
            emit dayLoaded();
        });
}

// ---- QML entry points -----------------------------------------------------

UseDay::Done UseDay::fromJs(const QJSValue &callback)
{
    if (!callback.isCallable()) {
        if (!callback.isUndefined() && !callback.isNull())
            qCWarning(lcMorvanta) << "UseDay: the last argument must be a function";
        return {};
    }
    return [callback](bool value) {
        const QJSValue result = callback.call({QJSValue(value)});
        if (result.isError())
            qCWarning(lcMorvanta) << "UseDay: callback failed:" << result.toString();
    };
}

Json UseDay::changesFromJs(const QJSValue &changes)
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

void UseDay::setInOffice(bool inOffice, const QJSValue &done)
{
    setInOffice(inOffice, fromJs(done));
}

void UseDay::setDayType(const QString &key, const QJSValue &done)
{
    setDayType(key, fromJs(done));
}

void UseDay::setNotes(const QString &text, const QJSValue &done)
{
    setNotes(text, fromJs(done));
}

void UseDay::addTask(const QString &title, const QVariant &ticket, const QVariant &epic, const QVariant &tracker,
                     const QVariant &labels, const QJSValue &done)
{
    addTask(title, optionalArgument(ticket), optionalArgument(epic), optionalArgument(tracker),
            labels.toStringList(), fromJs(done));
}

void UseDay::updateTask(const QString &taskId, const QJSValue &changes, const QJSValue &done)
{
    updateTask(taskId, changesFromJs(changes), fromJs(done));
}

void UseDay::deleteTask(const QString &taskId, const QJSValue &done)
{
    deleteTask(taskId, fromJs(done));
}

void UseDay::reorderTasks(const QString &movedId, const QString &targetId, const QJSValue &done)
{
    reorderTasks(movedId, targetId, fromJs(done));
}

void UseDay::addBlocker(const QString &title, const QJSValue &done)
{
    addBlocker(title, fromJs(done));
}

void UseDay::updateBlocker(const QString &blockerId, const QJSValue &changes, const QJSValue &done)
{
    updateBlocker(blockerId, changesFromJs(changes), fromJs(done));
}

void UseDay::deleteBlocker(const QString &blockerId, const QJSValue &done)
{
    deleteBlocker(blockerId, fromJs(done));
}

void UseDay::reorderBlockers(const QString &movedId, const QString &targetId, const QJSValue &done)
{
    reorderBlockers(movedId, targetId, fromJs(done));
}

void UseDay::addQuestion(const QString &title, const QJSValue &done)
{
    addQuestion(title, fromJs(done));
}

void UseDay::updateQuestion(const QString &questionId, const QJSValue &changes, const QJSValue &done)
{
    updateQuestion(questionId, changesFromJs(changes), fromJs(done));
}

void UseDay::deleteQuestion(const QString &questionId, const QJSValue &done)
{
    deleteQuestion(questionId, fromJs(done));
}

void UseDay::reorderQuestions(const QString &movedId, const QString &targetId, const QJSValue &done)
{
    reorderQuestions(movedId, targetId, fromJs(done));
}

void UseDay::importPreviousDay(const QJSValue &done)
{
    importPreviousDay(fromJs(done));
}

} // namespace morvanta
