#include "DesktopNotifications.h"

#include "Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace morvanta {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// NotificationClosed's reason for a notification the person dismissed.
constexpr uint dismissedByUser = 2;

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    // Any sender: the service's unique name is not known before the first
    // call, and the notification's id tells ours from others'.
    m_bus.connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

void DesktopNotifications::notify(const QString &summary, const QString &body, const QList<Action> &actions)
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, summary, body, actions](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            qCWarning(lcMorvanta) << "No desktop notifications:" << reply.error().message();
            emit failed(reply.error().message());
            return;
        }
        send(summary, body, actions, reply.value().contains(QStringLiteral("actions")));
    });
}

void DesktopNotifications::send(const QString &summary, const QString &body, const QList<Action> &actions,
                                bool withActions)
{
    QStringList pairs;
    // The default action has no button; a click on the notification invokes it.
    pairs << defaultAction() << QString();
    if (withActions)
        for (const Action &action : actions)
            pairs << action.key << action.text;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    call << QGuiApplication::applicationDisplayName() << m_id << QStringLiteral("com.morvanta.Morvanta") << summary
         << body << pairs << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, withActions](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCWarning(lcMorvanta) << "The notification was not shown:" << reply.error().message();
            emit failed(reply.error().message());
            return;
        }
        m_id = reply.value();
        m_withActions = withActions;
        emit shown(withActions);
    });
}

void DesktopNotifications::close()
{
    if (m_id == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    call << m_id;
    m_bus.asyncCall(call);
    m_id = 0;
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    if (id == 0 || id != m_id)
        return;
    emit actionInvoked(key);
}

void DesktopNotifications::onClosed(uint id, uint reason)
{
    if (id == 0 || id != m_id)
        return;
    m_id = 0;
    if (!m_withActions && reason == dismissedByUser)
        emit actionInvoked(defaultAction());
}

} // namespace morvanta
