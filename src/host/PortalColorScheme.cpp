#include "PortalColorScheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPalette>

namespace morvanta {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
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
    follow(std::move(bus));
}

PortalColorScheme::PortalColorScheme(QFuture<QDBusConnection> bus, QObject *parent) : PortalColorScheme(parent)
{
    auto *watcher = new QFutureWatcher<QDBusConnection>(this);
    connect(watcher, &QFutureWatcher<QDBusConnection>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            follow(watcher->result());
    });
    watcher->setFuture(std::move(bus));
}

void PortalColorScheme::follow(QDBusConnection bus)
{
    m_bus = std::move(bus);
    if (!m_bus.isConnected())
        return;

    // Subscribed with no sender named: for a named one Qt first asks the bus
    // who owns the name and waits for the answer on this thread. Only the
    // portal sends this signal from this path.
    m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // No portal, or one without this setting: the palette keeps deciding.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        setPortalPreference(decodeColorScheme(reply.arguments().constFirst()));
    });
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

void PortalColorScheme::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == appearanceNamespace && key == colorSchemeKey)
        setPortalPreference(decodeColorScheme(QVariant::fromValue(value)));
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
