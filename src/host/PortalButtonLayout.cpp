#include "PortalButtonLayout.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFutureWatcher>

namespace morvanta {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString wmNamespace = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString buttonLayoutKey = QStringLiteral("button-layout");

} // namespace

PortalButtonLayout::PortalButtonLayout(QDBusConnection bus, QObject *parent) : WindowButtonLayoutSource(parent)
{
    follow(std::move(bus));
}

PortalButtonLayout::PortalButtonLayout(QFuture<QDBusConnection> bus, QObject *parent)
    : WindowButtonLayoutSource(parent)
{
    auto *watcher = new QFutureWatcher<QDBusConnection>(this);
    connect(watcher, &QFutureWatcher<QDBusConnection>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            follow(watcher->result());
    });
    watcher->setFuture(std::move(bus));
}

void PortalButtonLayout::follow(QDBusConnection bus)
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
    read << wmNamespace << buttonLayoutKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // No portal, or a desktop without this setting: the standard layout stays.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        setLayout(decodeButtonLayout(reply.arguments().constFirst()).value_or(WindowButtonLayout::standard()));
    });
}

void PortalButtonLayout::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == wmNamespace && key == buttonLayoutKey)
        setLayout(decodeButtonLayout(QVariant::fromValue(value)).value_or(WindowButtonLayout::standard()));
}

void PortalButtonLayout::setLayout(const WindowButtonLayout &layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    emit changed();
}

} // namespace morvanta
