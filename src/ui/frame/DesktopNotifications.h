#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace morvanta {

// Desktop notifications over D-Bus (org.freedesktop.Notifications, as the
// freedesktop Desktop Notifications specification has them), written by
// hand on QtDBus. One notification at a time: a new one replaces the one
// shown before. Its buttons are sent only where the service says it has
// "actions" (GetCapabilities); where it has none, the notification closed
// by the person (reason 2, which is what a click does on such services)
// counts as its "default" action, the one a click on the body invokes where
// there are actions. Nothing blocks: every call is asynchronous, and a bus
// without the service gives failed().
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString key;
        QString text;
    };

    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);

    // The key a click on the notification itself invokes.
    static QString defaultAction() { return QStringLiteral("default"); }

    void notify(const QString &summary, const QString &body, const QList<Action> &actions);
    // Takes the notification shown by this object away.
    void close();

signals:
    // The service shows it; `withActions`: with its buttons.
    void shown(bool withActions);
    void failed(const QString &error);
    // A button, or defaultAction() for a click on the notification.
    void actionInvoked(const QString &key);

private slots:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    void send(const QString &summary, const QString &body, const QList<Action> &actions, bool withActions);

    QDBusConnection m_bus;
    uint m_id = 0;
    bool m_withActions = false;
};

} // namespace morvanta
