#include "PortalColorScheme.h"

#include "PortalSetting.h"

#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace morvanta {

namespace {

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

bool paletteIsDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

ColorSchemePreference decodeColorScheme(const QVariant &value)
{
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();

    switch (inner.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        break;
    default:
        return ColorSchemePreference::NoPreference;
    }
    switch (inner.toLongLong()) {
    case 1:
        return ColorSchemePreference::Dark;
    case 2:
        return ColorSchemePreference::Light;
    default:
        return ColorSchemePreference::NoPreference;
    }
}

PortalColorScheme::PortalColorScheme(QObject *parent) : ColorSchemeSource(parent)
{
    m_dark = paletteIsDark();
    if (qApp)
        qApp->installEventFilter(this);
}

PortalColorScheme::PortalColorScheme(QDBusConnection bus, QObject *parent) : PortalColorScheme(parent)
{
    follow(new PortalSetting(appearanceNamespace, colorSchemeKey, std::move(bus), this));
}

PortalColorScheme::PortalColorScheme(QFuture<QDBusConnection> bus, QObject *parent) : PortalColorScheme(parent)
{
    follow(new PortalSetting(appearanceNamespace, colorSchemeKey, std::move(bus), this));
}

void PortalColorScheme::follow(PortalSetting *setting)
{
    connect(setting, &PortalSetting::valueChanged, this,
            [this](const QVariant &value) { setPortalPreference(decodeColorScheme(value)); });
}

bool PortalColorScheme::prefersDark() const
{
    return m_dark;
}

bool PortalColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return ColorSchemeSource::eventFilter(watched, event);
}

void PortalColorScheme::setPortalPreference(ColorSchemePreference preference)
{
    m_portal = preference;
    update();
}

void PortalColorScheme::update()
{
    bool dark = false;
    switch (m_portal) {
    case ColorSchemePreference::Dark:
        dark = true;
        break;
    case ColorSchemePreference::Light:
        dark = false;
        break;
    case ColorSchemePreference::NoPreference:
        dark = paletteIsDark();
        break;
    }
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit changed();
}

} // namespace morvanta
