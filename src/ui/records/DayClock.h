#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvanta {

// The program's clock: today's Date id, and a signal when the local date
// changes while the program runs. One for the whole program, as the QML
// singleton `DayClock` of `import Morvanta`:
//   DayClock.today          today's Date id ("2025-03-14")
//   DayClock.check()        reads the date again at once
//
// It notices the change without polling fast:
//   - a single-shot timer to the start of the next local day (the first
//     moment of the day where a time-zone change skips midnight), set again
//     each time the date is read;
//   - a coarse check every 30 seconds, which catches what that timer cannot:
//     a resume from suspend (the timer's monotonic clock stood still), the
//     system clock set forward or back, a new time zone (the C library reads
//     TZ again on every local-time conversion Qt makes);
//   - the application becoming active again (the window raised after a
//     suspend or a long absence).
//
// The time it reads is the system's moved by an offset: 0 in normal use.
// For test runs the environment variable MORVANTA_CLOCK_START (a local time,
// "2025-03-14T23:59:30") makes the program's time start there and run on
// from it; tests move it with setNow().
class DayClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString today READ today NOTIFY todayChanged)
public:
    // The program's clock, made on first use as a child of the application.
    static DayClock &instance();
    static DayClock *create(QQmlEngine *, QJSEngine *);

    // The local time as the program sees it.
    static QDateTime now();
    // How far the program's time is from the system's, in milliseconds.
    static qint64 offsetMs();
    // Moves the program's time without telling any clock, as when the system
    // clock is set: the clocks notice it as they would notice that.
    static void setOffsetMs(qint64 ms);

    QString today() const;
    QDate todayDate() const { return m_today; }

    // The program's time runs on from `localTime` ("2025-03-14T23:59:30",
    // local). With `notice` false the clock is not told, as when the system
    // clock is set: its timers find it. Answers false for a text that is no
    // time.
    Q_INVOKABLE bool setNow(const QString &localTime, bool notice = true);
    // Back to the system's time (`notice` as for setNow()).
    Q_INVOKABLE void useSystemTime(bool notice = true);
    // Reads the date again, and sets the timer to the next day's start.
    Q_INVOKABLE void check();

    // The coarse check's interval (30 s); tests make it short.
    int checkInterval() const { return m_poll.interval(); }
    void setCheckInterval(int ms) { m_poll.setInterval(ms); }
    // Milliseconds until the midnight timer fires; -1 when it is not set.
    int msecsToNextDay() const { return m_midnight.remainingTime(); }

signals:
    void todayChanged();

private:
    explicit DayClock(QObject *parent = nullptr);
    void armMidnight();

    QDate m_today;
    QTimer m_midnight;
    QTimer m_poll;
};

} // namespace morvanta
