#include "DayClock.h"

#include "DayRecord.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPointer>

#include <atomic>

// Each change of the date, as debug messages (off unless asked for:
// QT_LOGGING_RULES="morvanta.clock.debug=true").
Q_LOGGING_CATEGORY(lcClock, "morvanta.clock", QtWarningMsg)

namespace morvanta {

namespace {

// The coarse check: often enough that a resume or a new time zone shows
// within half a minute, rarely enough to cost nothing.
constexpr int kCheckInterval = 30 * 1000;
// The midnight timer fires this much after the day's start, so that a
// timer a few milliseconds early does not read the old date.
constexpr int kPastMidnight = 50;

qint64 offsetFromEnvironment()
{
    const QByteArray start = qgetenv("MORVANTA_CLOCK_START");
    if (start.isEmpty())
        return 0;
    const QDateTime wanted = QDateTime::fromString(QString::fromUtf8(start), Qt::ISODateWithMs);
    if (!wanted.isValid()) {
        qWarning("MORVANTA_CLOCK_START is no local time (2025-03-14T23:59:30): %s", start.constData());
        return 0;
    }
    return QDateTime::currentDateTime().msecsTo(wanted);
}

std::atomic<qint64> &offset()
{
    static std::atomic<qint64> value{offsetFromEnvironment()};
    return value;
}

} // namespace

DayClock::DayClock(QObject *parent) : QObject(parent), m_today(now().date())
{
    m_midnight.setSingleShot(true);
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, &DayClock::check);
    m_poll.setInterval(kCheckInterval);
    m_poll.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_poll, &QTimer::timeout, this, &DayClock::check);
    m_poll.start();
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                check();
        });
    }
    armMidnight();
}

DayClock &DayClock::instance()
{
    static QPointer<DayClock> clock;
    if (!clock)
        clock = new DayClock(QCoreApplication::instance());
    return *clock;
}

DayClock *DayClock::create(QQmlEngine *, QJSEngine *)
{
    DayClock *clock = &instance();
    QJSEngine::setObjectOwnership(clock, QJSEngine::CppOwnership);
    return clock;
}

QDateTime DayClock::now()
{
    const qint64 moved = offset().load(std::memory_order_relaxed);
    const QDateTime system = QDateTime::currentDateTime();
    return moved == 0 ? system : system.addMSecs(moved);
}

qint64 DayClock::offsetMs()
{
    return offset().load(std::memory_order_relaxed);
}

void DayClock::setOffsetMs(qint64 ms)
{
    offset().store(ms, std::memory_order_relaxed);
}

QString DayClock::today() const
{
    return dateIdOf(m_today);
}

bool DayClock::setNow(const QString &localTime, bool notice)
{
    QDateTime wanted = QDateTime::fromString(localTime, Qt::ISODateWithMs);
    if (!wanted.isValid())
        return false;
    setOffsetMs(QDateTime::currentDateTime().msecsTo(wanted));
    if (notice)
        check();
    return true;
}

void DayClock::useSystemTime(bool notice)
{
    setOffsetMs(0);
    if (notice)
        check();
}

void DayClock::check()
{
    const QDate date = now().date();
    const bool changed = date != m_today;
    m_today = date;
    armMidnight();
    if (changed) {
        qCDebug(lcClock).noquote() << "today is" << dateIdOf(date);
        emit todayChanged();
    }
}

void DayClock::armMidnight()
{
    // The next day's first moment: midnight, or the end of the gap where a
    // zone's clocks skip it.
    const QDateTime next = m_today.addDays(1).startOfDay();
    qint64 wait = now().msecsTo(next) + kPastMidnight;
    // A clock set back by days waits a day at most: the coarse check and
    // the next firing read the date anyway.
    wait = std::clamp<qint64>(wait, kPastMidnight, 25LL * 60 * 60 * 1000);
    m_midnight.start(static_cast<int>(wait));
}

} // namespace morvanta
