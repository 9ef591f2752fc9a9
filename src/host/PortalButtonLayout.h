#pragma once

#include "WindowButtonLayout.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFuture>

namespace morvanta {

// The desktop's window button layout, read from the settings portal
// (org.freedesktop.portal.Settings on the session bus), which hands on
// GNOME's "org.gnome.desktop.wm.preferences button-layout" where the desktop
// has it, and followed through the portal's SettingChanged signal. Every
// call to the portal is asynchronous, and so is connecting to the bus when
// the bus is given as a future: the main thread never waits for either.
// Until the portal answers, and whenever it has no such setting or does not
// answer at all, the layout is WindowButtonLayout::standard().
class PortalButtonLayout : public WindowButtonLayoutSource {
    Q_OBJECT
public:
    explicit PortalButtonLayout(QDBusConnection bus, QObject *parent = nullptr);
    // The portal is followed once the bus has connected.
    explicit PortalButtonLayout(QFuture<QDBusConnection> bus, QObject *parent = nullptr);

    WindowButtonLayout layout() const override { return m_layout; }

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void follow(QDBusConnection bus);
    void setLayout(const WindowButtonLayout &layout);

    QDBusConnection m_bus{QString()};
    WindowButtonLayout m_layout = WindowButtonLayout::standard();
};

} // namespace morvanta
