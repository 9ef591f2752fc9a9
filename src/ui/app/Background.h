#pragma once

#include "ui/day/QuickRecord.h"
#include "ui/day/Reminder.h"
#include "ui/frame/DesktopNotifications.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace morvanta {

class Program;

// What runs beside the window: the reminder to record the day and, with
// "Keep running when the window is closed" (the settings' keepRunning),
// the program in the background. Closing the window then hides it (Ctrl+Q
// and Quit still end the program through the exit guard), and a status
// icon shows whether today is recorded and offers Open, In the office,
// Remote and Quit. The icon is Qt's QSystemTrayIcon: a StatusNotifierItem
// with its menu over D-Bus where the desktop has a StatusNotifierWatcher
// (the X11 tray where only that is offered), and none where neither is.
// A start in the background (--background) shows the window once the
// settings are read if they do not keep the program running.
class Background : public QObject {
    Q_OBJECT
public:
    Background(Program &program, QDBusConnection bus, bool startedHidden, QObject *parent = nullptr);
    ~Background() override;

    Reminder &reminder() { return m_reminder; }
    QuickRecord &quickRecord() { return m_quickRecord; }
    bool keepRunning() const { return m_keepRunning; }
    // The status icon, while there is one.
    QSystemTrayIcon *statusIcon() const { return m_tray.get(); }

    // The window on Today, shown and raised.
    void showToday();

signals:
    // The settings were taken (the reminder's time, keepRunning).
    void settingsTaken();

private:
    void takeSettings();
    void setKeepRunning(bool keep);
    void updateStatus();
    void showStatus(bool recorded);

    Program &m_program;
    DesktopNotifications m_notifications;
    QuickRecord m_quickRecord;
    Reminder m_reminder;
    bool m_keepRunning = false;
    bool m_startedHidden = false;
    bool m_settingsSeen = false;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    // The status icon looks at today's record now and then: another
    // computer, or the window, may record it.
    QTimer m_statusTimer;
};

} // namespace morvanta
