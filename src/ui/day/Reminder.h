#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <functional>
#include <optional>

namespace morvanta {

class DesktopNotifications;
class QuickRecord;
class UnsavedWrites;

// The reminder to record the day. At its time on a working day (Monday to
// Friday, no public holiday, no absence) whose record has not been touched
// (there is none, or only the new day record as a day opened gets it), it
// shows a desktop notification with "In the office", "Remote" and "Open".
// The first two record the day through QuickRecord; "Open" (and a click on
// the notification) asks for the window on Today. A program started after
// the time still reminds that day. Never twice a day: the day it reminded
// on is kept in the state folder ($XDG_STATE_HOME/morvanta/reminder.json),
// with the day last recorded from here, so a restart does not remind again.
//
// The time is worked out from the wall clock: a timer aims at the next
// reminder, but never waits more than a minute, so a clock that moves (a
// resume from suspend, a time zone change, a clock set by hand) is noticed
// within a minute. The clock can be replaced for tests.
class Reminder : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // What a check found, as checked() reports it.
    enum class Result { Off, Early, AlreadySent, Weekend, Holiday, Absence, Recorded, Notified, Unreadable };
    Q_ENUM(Result)

    Reminder(UnsavedWrites &writes, DesktopNotifications &notifications, QuickRecord &quickRecord,
             QObject *parent = nullptr);

    void setClock(Clock clock);
    QDateTime now() const { return m_clock(); }
    // The time of the reminder; none turns it off.
    void setTime(std::optional<QTime> time);
    std::optional<QTime> time() const { return m_time; }
    // Where the days reminded on and recorded are kept; "" keeps them in
    // memory only. The state folder's reminder.json unless set.
    void setStateFile(const QString &file);

    // Looks at the clock now: reminds when it is due, then aims the timer.
    void check();
    // When the timer will look again (milliseconds; -1 when off).
    int nextCheckIn() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }
    // The longest wait between two looks at the clock.
    static constexpr int longestWaitMs = 60 * 1000;

    // Whether today (by the clock) is recorded: its record holds more than
    // the new day record, or it was recorded here. Answers asynchronously.
    void todayRecorded(QObject *context, std::function<void(bool)> answer);

    // For the person: the texts of the notification.
    static QString summaryText();
    static QString bodyText();

signals:
    void checked(const QString &dateId, morvanta::Reminder::Result result);
    // "Open", or a click on the notification: the window on Today.
    void openRequested();

private:
    void aim(const QDateTime &now);
    void decide(const QString &dateId, const QDateTime &now);
    void finish(const QString &dateId, const QDateTime &now, Result result);
    void remind(const QString &dateId);
    void onAction(const QString &key);
    void readState();
    void writeState();

    UnsavedWrites &m_writes;
    DesktopNotifications &m_notifications;
    QuickRecord &m_quickRecord;
    Clock m_clock;
    std::optional<QTime> m_time;
    QString m_stateFile;
    QString m_remindedOn;
    QString m_recordedOn;
    // A check waits for the store's answers; another one asked meanwhile
    // follows it.
    bool m_checking = false;
    bool m_checkAgain = false;
    QTimer m_timer;
};

} // namespace morvanta
