#include "PortalSetting.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFutureWatcher>

namespace morvanta {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

} // namespace

PortalSetting::PortalSetting(QString nameSpace, QString key, QDBusConnection bus, QObject *parent)
    : QObject(parent), m_namespace(std::move(nameSpace)), m_key(std::move(key))
{
    follow(std::move(bus));
}

PortalSetting::PortalSetting(QString nameSpace, QString key, QFuture<QDBusConnection> bus, QObject *parent)
    : QObject(parent), m_namespace(std::move(nameSpace)), m_key(std::move(key))
{
    auto *watcher = new QFutureWatcher<QDBusConnection>(this);
    connect(watcher, &QFutureWatcher<QDBusConnection>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            follow(watcher->result());
    });
    watcher->setFuture(std::move(bus));
}

void PortalSetting::follow(QDBusConnection bus)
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
    read << m_namespace << m_key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // No portal, or one without this setting.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        emit valueChanged(reply.arguments().constFirst());
    });
}

void PortalSetting::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == m_namespace && key == m_key)
        emit valueChanged(QVariant::fromValue(value));
}

} // namespace morvanta
