#include "Reminder.h"

#include "ui/records/DayClock.h"
#include "ui/records/UntouchedDays.h"
#include "QuickRecord.h"

#include "storage/FileIo.h"
#include "storage/StateFolder.h"
#include "ui/frame/DesktopNotifications.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DayRecord.h"
#include "ui/records/Holidays.h"

#include <algorithm>
#include <filesystem>

namespace morvanta {

namespace {

bool isAbsence(const Json &record)
{
    const auto type = record.find("dayType");
    return type != record.end() && type->is_string() && type->get_ref<const std::string &>() != "work";
}

// The record holds only what a day opened and left alone holds, or the
// day's plan, which is not a record of the day yet.
bool isUntouched(const Json &record, const QString &dateId)
{
    return isPlannedRecord(record) || isEmptyNewDay(record, dateId);
}

} // namespace

Reminder::Reminder(UnsavedWrites &writes, DesktopNotifications &notifications, QuickRecord &quickRecord,
                   QObject *parent)
    : QObject(parent), m_writes(writes), m_notifications(notifications), m_quickRecord(quickRecord),
      m_clock([] { return DayClock::now(); })
{
    if (const auto folder = stateFolder())
        m_stateFile = QString::fromStdString((*folder / "reminder.json").string());
    readState();
    m_timer.setSingleShot(true);
    // Precise: it is due at most once a minute, and a reminder at 17:00
    // should not come at 17:00:03.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Reminder::check);
    connect(&m_notifications, &DesktopNotifications::actionInvoked, this, &Reminder::onAction);
    connect(&m_quickRecord, &QuickRecord::recorded, this, [this](const QString &dateId) {
        m_recordedOn = dateId;
        writeState();
    });
}

QString Reminder::summaryText()
{
    return tr("Record the day");
}

QString Reminder::bodyText()
{
    return tr("Today has no record yet: were you in the office or remote?");
}

void Reminder::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void Reminder::setTime(std::optional<QTime> time)
{
    if (time && !time->isValid())
        time.reset();
    if (time == m_time && (m_timer.isActive() || !time))
        return;
    m_time = time;
    check();
}

void Reminder::setStateFile(const QString &file)
{
    m_stateFile = file;
    m_remindedOn.clear();
    m_recordedOn.clear();
    readState();
}

void Reminder::check()
{
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    const QDateTime now = m_clock();
    const QString today = dateIdOf(now.date());
    if (!m_time) {
        m_timer.stop();
        emit checked(today, Result::Off);
        return;
    }
    if (m_remindedOn == today)
        return finish(today, now, Result::AlreadySent);
    if (now.time() < *m_time)
        return finish(today, now, Result::Early);
    if (now.date().dayOfWeek() > 5)
        return finish(today, now, Result::Weekend);
    m_checking = true;
    decide(today, now);
}

void Reminder::decide(const QString &dateId, const QDateTime &now)
{
    const std::string id = dateId.toStdString();
    m_writes.dbGet(holidaysSchema, id, this, [this, dateId, now, id](const morvanta::Outcome &holiday) {
        if (!holiday.ok) {
            qCWarning(lcMorvanta) << "Reminder: the holidays could not be read:" << QString::fromStdString(holiday.error);
            return finish(dateId, now, Result::Unreadable);
        }
        if (!holiday.value.is_null())
            return finish(dateId, now, Result::Holiday);
        m_writes.dbGet(daysSchema, id, this, [this, dateId, now](const morvanta::Outcome &day) {
            if (!day.ok) {
                qCWarning(lcMorvanta) << "Reminder: the day could not be read:" << QString::fromStdString(day.error);
                return finish(dateId, now, Result::Unreadable);
            }
            if (day.value.is_object() && isAbsence(day.value))
                return finish(dateId, now, Result::Absence);
            if (m_recordedOn == dateId || (day.value.is_object() && !isUntouched(day.value, dateId)))
                return finish(dateId, now, Result::Recorded);
            remind(dateId);
            finish(dateId, now, Result::Notified);
        });
    });
}

void Reminder::finish(const QString &dateId, const QDateTime &now, Result result)
{
    m_checking = false;
    aim(now);
    emit checked(dateId, result);
    if (m_checkAgain) {
        m_checkAgain = false;
        check();
    }
}

void Reminder::aim(const QDateTime &now)
{
    if (!m_time) {
        m_timer.stop();
        return;
    }
    QDateTime next(now.date(), *m_time);
    if (next <= now)
        next = QDateTime(now.date().addDays(1), *m_time);
    const qint64 wait = now.msecsTo(next);
    m_timer.start(static_cast<int>(std::clamp<qint64>(wait, 0, longestWaitMs)));
}

void Reminder::remind(const QString &dateId)
{
    m_remindedOn = dateId;
    writeState();
    m_notifications.notify(summaryText(), bodyText(),
                           {{QStringLiteral("office"), tr("In the office")},
                            {QStringLiteral("remote"), tr("Remote")},
                            {QStringLiteral("open"), tr("Open")}});
}

void Reminder::onAction(const QString &key)
{
    if (key == QLatin1String("office"))
        m_quickRecord.record(true);
    else if (key == QLatin1String("remote"))
        m_quickRecord.record(false);
    else if (key == QLatin1String("open") || key == DesktopNotifications::defaultAction())
        emit openRequested();
}

void Reminder::todayRecorded(QObject *context, std::function<void(bool)> answer)
{
    const QString dateId = dateIdOf(m_clock().date());
    if (m_recordedOn == dateId) {
        QMetaObject::invokeMethod(context, [answer] { answer(true); }, Qt::QueuedConnection);
        return;
    }
    m_writes.dbGet(daysSchema, dateId.toStdString(), context, [dateId, answer](const morvanta::Outcome &day) {
        answer(day.ok && day.value.is_object() && !isUntouched(day.value, dateId));
    });
}

void Reminder::readState()
{
    if (m_stateFile.isEmpty())
        return;
    const std::filesystem::path file = m_stateFile.toStdString();
    if (!fileio::hasEntry(file))
        return;
    std::string error;
    const auto text = fileio::readUtf8File(file, error);
    if (!text) {
        qCWarning(lcMorvanta) << "Reminder: could not read" << m_stateFile << QString::fromStdString(error);
        return;
    }
    const Json state = Json::parse(*text, nullptr, false);
    if (!state.is_object())
        return;
    m_remindedOn = QString::fromStdString(state.value("remindedOn", std::string()));
    m_recordedOn = QString::fromStdString(state.value("recordedOn", std::string()));
}

void Reminder::writeState()
{
    if (m_stateFile.isEmpty())
        return;
    const std::filesystem::path file = m_stateFile.toStdString();
    if (const auto error = fileio::createFolders(file.parent_path())) {
        qCWarning(lcMorvanta) << "Reminder: could not make the state folder:" << QString::fromStdString(*error);
        return;
    }
    const Json state{{"remindedOn", m_remindedOn.toStdString()}, {"recordedOn", m_recordedOn.toStdString()}};
    if (const auto error = fileio::replaceFile(file, state.dump(2)))
        qCWarning(lcMorvanta) << "Reminder: could not write" << m_stateFile << QString::fromStdString(*error);
}

} // namespace morvanta
