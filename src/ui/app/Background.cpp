#include "Background.h"

#include "ui/day/CatchUp.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/ExitGuard.h"
#include "ui/frame/Log.h"
#include "ui/frame/Program.h"
#include "ui/frame/Router.h"
#include "ui/frame/SettingsContext.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSystemTrayIcon>

namespace morvanta {

namespace {

// The program's icon with a badge: a green tick for a recorded day, an
// orange dot for one still to record.
QIcon statusIconFor(bool recorded)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = QApplication::windowIcon().pixmap(size, size);
        if (pixmap.isNull()) {
            pixmap = QPixmap(size, size);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal badge = size * 0.5;
        const QRectF circle(size - badge, size - badge, badge, badge);
        painter.setPen(QPen(Qt::white, std::max(1.0, size / 24.0)));
        painter.setBrush(recorded ? QColor(0x2e, 0x7d, 0x32) : QColor(0xef, 0x6c, 0x00));
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        if (recorded) {
            QPainterPath tick;
            tick.moveTo(circle.left() + badge * 0.27, circle.top() + badge * 0.52);
            tick.lineTo(circle.left() + badge * 0.44, circle.top() + badge * 0.70);
            tick.lineTo(circle.left() + badge * 0.75, circle.top() + badge * 0.34);
            painter.setPen(QPen(Qt::white, std::max(1.5, size / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

Background::Background(Program &program, QDBusConnection bus, bool startedHidden, QObject *parent)
    : QObject(parent), m_program(program), m_notifications(bus),
      m_quickRecord(program.ui().writes()),
      m_reminder(program.ui().writes(), m_notifications, m_quickRecord), m_startedHidden(startedHidden)
{
    SettingsContext &settings = program.ui().settings();
    connect(&settings, &SettingsContext::settingsChanged, this, &Background::takeSettings);
    connect(&settings, &SettingsContext::loadingChanged, this, &Background::takeSettings);
    connect(&m_reminder, &Reminder::openRequested, this, &Background::showToday);
    // A reminder after days without a record names them on Today again,
    // even where the notice was dismissed.
    connect(&m_reminder, &Reminder::checked, this, [this](const QString &, Reminder::Result result) {
        if (result == Reminder::Result::Notified)
            CatchUp::check(m_program.ui().writes());
    });
    connect(&m_quickRecord, &QuickRecord::recorded, this, [this] { showStatus(true); });
    connect(&m_quickRecord, &QuickRecord::failed, this, [](const QString &dateId) {
        qCWarning(lcMorvanta) << "The day" << dateId << "could not be recorded from the reminder";
    });
    if (ExitGuard *guard = program.exitGuard())
        connect(guard, &ExitGuard::hidden, this, &Background::updateStatus);
    m_statusTimer.setInterval(Reminder::longestWaitMs);
    m_statusTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_statusTimer, &QTimer::timeout, this, &Background::updateStatus);
    if (!settings.loading())
        takeSettings();
}

Background::~Background() = default;

void Background::takeSettings()
{
    SettingsContext &settings = m_program.ui().settings();
    if (settings.loading())
        return;
    const Json &record = settings.settingsJson();
    std::optional<QTime> time;
    if (record.is_object()) {
        const auto reminder = record.find("reminderTime");
        if (reminder != record.end() && reminder->is_string()) {
            const QTime parsed =
                QTime::fromString(QString::fromStdString(reminder->get<std::string>()), QStringLiteral("HH:mm"));
            if (parsed.isValid())
                time = parsed;
        }
    }
    const bool keep = record.is_object() && record.value("keepRunning", Json(false)).is_boolean() &&
                      record.value("keepRunning", false);
    m_reminder.setTime(time);
    setKeepRunning(keep);
    if (!m_settingsSeen) {
        m_settingsSeen = true;
        // Started in the background, but the program would end with its
        // window: there must be a window.
        if (m_startedHidden && !keep)
            m_program.showWindow();
    }
    emit settingsTaken();
}

void Background::setKeepRunning(bool keep)
{
    if (ExitGuard *guard = m_program.exitGuard())
        guard->setCloseHides(keep);
    // A dialog closed while the window is hidden must not end the program.
    QApplication::setQuitOnLastWindowClosed(!keep);
    if (keep == m_keepRunning && (!keep || m_tray))
        return;
    m_keepRunning = keep;
    if (!keep) {
        m_statusTimer.stop();
        m_tray.reset();
        m_menu.reset();
        // Hidden and nothing left to bring it back: the window is shown.
        if (QQuickWindow *window = m_program.window(); window && !window->isVisible() && m_settingsSeen)
            m_program.showWindow();
        return;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcMorvanta) << "No status icon: the desktop offers no place for one";
        return;
    }
    m_menu = std::make_unique<QMenu>();
    m_menu->addAction(tr("Open"), this, &Background::showToday);
    m_menu->addAction(tr("In the office"), this, [this] { m_quickRecord.record(true); });
    m_menu->addAction(tr("Remote"), this, [this] { m_quickRecord.record(false); });
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit"), this, [this] {
        if (ExitGuard *guard = m_program.exitGuard())
            guard->quit();
    });
    m_tray = std::make_unique<QSystemTrayIcon>();
    m_tray->setContextMenu(m_menu.get());
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showToday();
    });
    showStatus(false);
    m_tray->show();
    m_statusTimer.start();
    updateStatus();
}

void Background::updateStatus()
{
    if (!m_tray)
        return;
    m_reminder.todayRecorded(this, [this](bool recorded) { showStatus(recorded); });
}

void Background::showStatus(bool recorded)
{
    if (!m_tray)
        return;
    m_tray->setIcon(statusIconFor(recorded));
    m_tray->setToolTip(recorded ? tr("Morvanta: today is recorded") : tr("Morvanta: today is not recorded yet"));
}

void Background::showToday()
{
    Router &router = m_program.ui().router();
    if (router.path() != QLatin1String("/"))
        router.navigate(QStringLiteral("/"));
    m_program.showWindow();
}

} // namespace morvanta
