#include "PlanDays.h"

#include "ui/day/DayChange.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayRecord.h"

#include <memory>

namespace morvanta {

namespace {

QString daysText(int count)
{
    return count == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(count);
}

std::set<int> weekdaySet(const QVariantList &weekdays)
{
    std::set<int> out;
    for (const QVariant &day : weekdays) {
        bool ok = false;
        const int number = day.toInt(&ok);
        if (ok && number >= 1 && number <= 7)
            out.insert(number);
    }
    return out;
}

} // namespace

PlanDays::PlanDays(QObject *parent) : QObject(parent) {}

PlanDays::PlanDays(UnsavedWrites &writes, QObject *parent) : QObject(parent), m_writes(&writes) {}

void PlanDays::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes)
        m_writes = &app->writes();
}

QString PlanDays::today() const
{
    return m_today.isEmpty() ? todayDateId() : m_today;
}

void PlanDays::setToday(const QString &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit todayChanged();
}

void PlanDays::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    emit dateIdChanged();
    readState();
}

void PlanDays::setState(const QString &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void PlanDays::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void PlanDays::begin()
{
    if (m_pending++ == 0)
        emit busyChanged();
}

void PlanDays::end()
{
    if (--m_pending == 0)
        emit busyChanged();
}

void PlanDays::readState()
{
    const quint64 serial = ++m_readSerial;
    setState({});
    if (!m_writes || !parseDateId(m_dateId).isValid())
        return;
    const QString id = m_dateId;
    // With what is still unsaved applied: a plan on its way counts.
    m_writes->dbGet(daysSchema, id.toStdString(), this, [this, serial](const Outcome &outcome) {
        if (serial != m_readSerial)
            return;
        if (!outcome.ok) {
            qCWarning(lcMorvanta) << "Failed to read the day" << m_dateId << "to plan it:" << outcome.error.c_str();
            return;
        }
        if (outcome.value.is_null())
            setState(QStringLiteral("free"));
        else if (!isPlannedRecord(outcome.value))
            setState(QStringLiteral("recorded"));
        else
            setState(DayRecord::fromStored(outcome.value, m_dateId).inOffice() ? QStringLiteral("office")
                                                                               : QStringLiteral("remote"));
    });
}

bool PlanDays::canPlan(const QString &dateId) const
{
    const QDate date = parseDateId(dateId);
    const QDate now = parseDateId(today());
    return date.isValid() && now.isValid() && date > now;
}

std::vector<QDate> PlanDays::weeklyDates(const QDate &from, const QDate &until, const std::set<int> &weekdays,
                                         const QDate &today)
{
    std::vector<QDate> out;
    if (!from.isValid() || !until.isValid() || weekdays.empty())
        return out;
    // Calendar dates only: a change of the clocks on the way does not move
    // a day.
    for (QDate date = std::max(from, today.addDays(1)); date <= until; date = date.addDays(1))
        if (weekdays.contains(date.dayOfWeek()))
            out.push_back(date);
    return out;
}

QStringList PlanDays::weeklyDateIds(const QString &from, const QString &until, const QVariantList &weekdays) const
{
    QStringList out;
    for (const QDate &date : weeklyDates(parseDateId(from), parseDateId(until), weekdaySet(weekdays),
                                         parseDateId(today())))
        out << dateIdOf(date);
    return out;
}

QString PlanDays::describe(const PlanResult &result)
{
    QStringList parts;
    if (result.planned > 0 || (result.kept == 0 && result.failed == 0))
        parts << QStringLiteral("Planned %1").arg(daysText(result.planned));
    if (result.kept > 0)
        parts << (result.kept == 1 ? QStringLiteral("1 day with a record was left as it is")
                                   : QStringLiteral("%1 days with a record were left as they are").arg(result.kept));
    if (result.failed > 0)
        parts << QStringLiteral("%1 could not be saved yet").arg(daysText(result.failed));
    return parts.join(QStringLiteral("; "));
}

void PlanDays::planDays(const std::vector<QDate> &dates, bool inOffice, Done done)
{
    const QDate now = parseDateId(today());
    std::vector<QDate> future;
    for (const QDate &date : dates)
        if (date.isValid() && now.isValid() && date > now)
            future.push_back(date);
    if (!m_writes || future.empty()) {
        const PlanResult none;
        setMessage(future.empty() ? QStringLiteral("Only days after today can be planned") : describe(none));
        if (done)
            QMetaObject::invokeMethod(this, [done, none] { done(none); }, Qt::QueuedConnection);
        return;
    }

    struct Progress {
        PlanResult result;
        int left = 0;
        QStringList touched;
    };
    auto progress = std::make_shared<Progress>();
    progress->left = static_cast<int>(future.size());
    begin();
    for (const QDate &date : future) {
        const QString id = dateIdOf(date);
        const DayChange change = DayChange::plan(inOffice);
        const Json shown = DayRecord::plannedDay(id, inOffice).stored();
        m_writes->dbUpdate(
            daysSchema, id.toStdString(), change.onDisk(id, Json()), shown, this,
            [this, id, progress, done](const Outcome &outcome) {
                if (!outcome.ok) {
                    qCWarning(lcMorvanta) << "Failed to plan day" << id << outcome.error.c_str();
                    ++progress->result.failed;
                } else if (outcome.value.value("refused", Json()).is_string()) {
                    ++progress->result.kept;
                } else {
                    ++progress->result.planned;
                    progress->touched << id;
                }
                if (--progress->left > 0)
                    return;
                setMessage(describe(progress->result));
                end();
                if (!progress->touched.isEmpty())
                    emit plansChanged(progress->touched);
                if (progress->touched.contains(m_dateId) || m_state.isEmpty())
                    readState();
                if (done)
                    done(progress->result);
            },
            change.toJson());
    }
}

void PlanDays::removePlan(const QString &dateId, std::function<void(bool)> done)
{
    const auto answer = [this, done](bool removed) {
        if (done)
            QMetaObject::invokeMethod(this, [done, removed] { done(removed); }, Qt::QueuedConnection);
    };
    if (!m_writes || !parseDateId(dateId).isValid()) {
        answer(false);
        return;
    }
    begin();
    m_writes->dbGet(daysSchema, dateId.toStdString(), this, [this, dateId, done](const Outcome &read) {
        if (!read.ok || !isPlannedRecord(read.value)) {
            // Nothing planned there (any more): a recorded day stays.
            if (!read.ok)
                qCWarning(lcMorvanta) << "Failed to read the day" << dateId << "to remove its plan:" << read.error.c_str();
            setMessage(read.ok ? QStringLiteral("This day has no plan") : QString::fromStdString(read.error));
            end();
            readState();
            if (done)
                done(false);
            return;
        }
        m_writes->dbDelete(daysSchema, dateId.toStdString(), this, [this, dateId, done](const Outcome &deleted) {
            if (!deleted.ok)
                qCWarning(lcMorvanta) << "Failed to remove the plan of" << dateId << deleted.error.c_str();
            setMessage(deleted.ok ? QStringLiteral("Plan removed") : QString::fromStdString(deleted.error));
            end();
            if (deleted.ok) {
                emit plansChanged({dateId});
                emit planRemoved(dateId);
            }
            if (dateId == m_dateId)
                readState();
            if (done)
                done(deleted.ok);
        });
    });
}

void PlanDays::planDay(const QString &dateId, bool inOffice, const QJSValue &done)
{
    const auto callback = jsCallback<int, int, int>(done, "PlanDays");
    planDays({parseDateId(dateId)}, inOffice, [callback](const PlanResult &r) {
        if (callback)
            callback(r.planned, r.kept, r.failed);
    });
}

void PlanDays::planWeekly(const QString &from, const QString &until, const QVariantList &weekdays, bool inOffice,
                          const QJSValue &done)
{
    const auto callback = jsCallback<int, int, int>(done, "PlanDays");
    planDays(weeklyDates(parseDateId(from), parseDateId(until), weekdaySet(weekdays), parseDateId(today())), inOffice,
             [callback](const PlanResult &r) {
                 if (callback)
                     callback(r.planned, r.kept, r.failed);
             });
}

void PlanDays::removePlan(const QString &dateId, const QJSValue &done)
{
    removePlan(dateId, jsCallback<bool>(done, "PlanDays"));
}

} // namespace morvanta
