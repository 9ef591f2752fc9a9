#include "UseDay.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/StoreClient.h"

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
        if (AppContext *app = AppContext::ofObject(this))
            m_client = &app->client();
        else
            qCWarning(lcMorvanta) << "UseDay: no application context, the day cannot be loaded";
    }
    followClient();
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

void UseDay::load()
{
    const quint64 serial = ++m_loadSerial;
    const quint64 changes = m_changeSerial;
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
    // shown day and the held record has not changed since it was sent.
    const auto current = [this, serial, changes] { return serial == m_loadSerial && changes == m_changeSerial; };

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
            DayRecord fresh = DayRecord::newDay(id);
            m_client->dbSet(daysSchema, id.toStdString(), fresh.stored(), this,
                            [this, id, current, fresh](const Outcome &written) {
                                if (!current())
                                    return;
                                if (!written.ok) {
                                    qCWarning(lcMorvanta) << "Failed to create day" << id << errorText(written);
                                    letGo();
                                } else {
                                    hold(fresh);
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
        hold(DayRecord::fromStored(outcome.value, id));
        finishLoading();
    });
}

void UseDay::hold(DayRecord record)
{
    m_day = std::move(record);
    publish();
    emit dayLoaded();
}

void UseDay::letGo()
{
    if (!m_day)
        return;
    m_day.reset();
    publish();
}

void UseDay::setLoadProblem(const QString &problem)
{
    if (problem == m_loadProblem)
        return;
    m_loadProblem = problem;
    emit loadProblemChanged();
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

void UseDay::answerLater(Done done, bool value)
{
    if (!done)
        return;
    QMetaObject::invokeMethod(
        this, [done = std::move(done), value] { done(value); }, Qt::QueuedConnection);
}

void UseDay::change(const Change &apply, Done done)
{
    if (!m_day) {
        answerLater(std::move(done), false);
        return;
    }
    DayRecord next = *m_day;
    if (!apply(next)) {
        answerLater(std::move(done), true);
        return;
    }
    m_day = std::move(next);
    ++m_changeSerial;
    publish();
    write(std::move(done));
}

void UseDay::write(Done done)
{
    // The id travels with the request: a write always lands under the Date
    // id the record was loaded for, whatever is shown when it is handled.
    const QString id = m_day->id();
    m_client->dbSet(daysSchema, id.toStdString(), m_day->stored(), this,
                    [id, done = std::move(done)](const Outcome &outcome) {
                        if (!outcome.ok)
                            qCWarning(lcMorvanta) << "Failed to save day" << id << errorText(outcome);
                        if (done)
                            done(outcome.ok);
                    });
}

// ---- changes ------------------------------------------------------------

void UseDay::setInOffice(bool inOffice, Done done)
{
    change(
        [inOffice](DayRecord &day) {
            day.setInOffice(inOffice);
            return true;
        },
        std::move(done));
}

void UseDay::setDayType(const QString &key, Done done)
{
    if (!isDayTypeKey(key)) {
        qCWarning(lcMorvanta) << "Not a day type:" << key;
        answerLater(std::move(done), false);
        return;
    }
    change([&key](DayRecord &day) { return day.setDayType(key); }, std::move(done));
}

void UseDay::setNotes(const QString &text, Done done)
{
    change(
        [&text](DayRecord &day) {
            day.setNotes(text);
            return true;
        },
        std::move(done));
}

void UseDay::addTask(const QString &title, const std::optional<QString> &ticket, const std::optional<QString> &epic,
                     const std::optional<QString> &tracker, Done done)
{
    change(
        [&](DayRecord &day) {
            day.appendItem(DayList::Tasks, makeTask(newItemId(), title, ticket, epic, tracker));
            return true;
        },
        std::move(done));
}

void UseDay::addItem(DayList list, const QString &title, Done done)
{
    change(
        [&](DayRecord &day) {
            day.appendItem(list, Json{{"id", newItemId().toStdString()}, {"title", title.toStdString()}});
            return true;
        },
        std::move(done));
}

void UseDay::updateItem(DayList list, const QString &itemId, const Json &changes, Done done)
{
    change(
        [&](DayRecord &day) {
            day.updateItem(list, itemId, changes);
            return true;
        },
        std::move(done));
}

void UseDay::deleteItem(DayList list, const QString &itemId, Done done)
{
    change(
        [&](DayRecord &day) {
            day.deleteItem(list, itemId);
            return true;
        },
        std::move(done));
}

void UseDay::reorderItems(DayList list, const QString &movedId, const QString &targetId, Done done)
{
    change([&](DayRecord &day) { return day.reorderItems(list, movedId, targetId); }, std::move(done));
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
        daysSchema, id.toStdString(), this, [this, id, dateSerial, done = std::move(done)](const Outcome &outcome) {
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
            m_day = DayRecord::importedFrom(outcome.value, id);
            ++m_changeSerial;
            publish();
            emit dayLoaded();
            write([done](bool) {
                if (done)
                    done(true);
            });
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
                     const QJSValue &done)
{
    addTask(title, optionalArgument(ticket), optionalArgument(epic), optionalArgument(tracker), fromJs(done));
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
