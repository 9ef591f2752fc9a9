#pragma once

#include "WindowButtonLayout.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFuture>

namespace morvanta {

class PortalSetting;

// The desktop's window button layout: GNOME's
// "org.gnome.desktop.wm.preferences button-layout" as the settings portal
// hands it on (PortalSetting), followed while it changes. Until the portal
// answers, and whenever it has no such setting or does not answer at all,
// the layout is WindowButtonLayout::standard().
class PortalButtonLayout : public WindowButtonLayoutSource {
    Q_OBJECT
public:
    explicit PortalButtonLayout(QDBusConnection bus, QObject *parent = nullptr);
    // The portal is followed once the bus has connected.
    explicit PortalButtonLayout(QFuture<QDBusConnection> bus, QObject *parent = nullptr);

    WindowButtonLayout layout() const override { return m_layout; }

private:
    void follow(PortalSetting *setting);
    void setLayout(const WindowButtonLayout &layout);

    WindowButtonLayout m_layout = WindowButtonLayout::standard();
};

} // namespace morvanta
