#pragma once

#include "ColorSchemeSource.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFuture>
#include <QVariant>

namespace morvanta {

class PortalSetting;

// What the desktop's appearance setting says.
enum class ColorSchemePreference { NoPreference, Dark, Light };

// Reads the value of the portal's "org.freedesktop.appearance color-scheme"
// setting: a uint32 that may arrive wrapped in one or more D-Bus variants
// (Read answers with a variant holding a variant, SettingChanged with one).
// 1 means dark, 2 light; 0, any other number and any other type mean no
// preference.
ColorSchemePreference decodeColorScheme(const QVariant &value);

// The colour-scheme preference of the desktop, as the settings portal has it
// (PortalSetting), followed while it changes. Until the portal answers, and
// whenever it has no preference or does not answer at all, the application
// palette decides: a dark window colour (lightness below 128) means dark.
class PortalColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit PortalColorScheme(QDBusConnection bus, QObject *parent = nullptr);
    // The portal is followed once the bus has connected.
    explicit PortalColorScheme(QFuture<QDBusConnection> bus, QObject *parent = nullptr);

    bool prefersDark() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PortalColorScheme(QObject *parent);
    void follow(PortalSetting *setting);
    void setPortalPreference(ColorSchemePreference preference);
    void update();

    ColorSchemePreference m_portal = ColorSchemePreference::NoPreference;
    bool m_dark = false;
};

} // namespace morvanta
