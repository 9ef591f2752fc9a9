#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariant>

namespace morvanta {

// One setting of the desktop's settings portal (org.freedesktop.portal.Settings
// on the session bus): read once, then followed through the portal's
// SettingChanged signal. Every call to the portal is asynchronous, and so is
// connecting to the bus when the bus is given as a future (connecting can
// mean starting a bus daemon first): the main thread never waits for either.
// Without a portal, or without the setting, `valueChanged` never comes.
class PortalSetting : public QObject {
    Q_OBJECT
public:
    PortalSetting(QString nameSpace, QString key, QDBusConnection bus, QObject *parent);
    // The portal is followed once the bus has connected.
    PortalSetting(QString nameSpace, QString key, QFuture<QDBusConnection> bus, QObject *parent);

signals:
    // The setting's value as the portal sent it, perhaps wrapped in D-Bus
    // variants (Read answers with a variant holding a variant,
    // SettingChanged with one).
    void valueChanged(const QVariant &value);

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void follow(QDBusConnection bus);

    QString m_namespace;
    QString m_key;
    QDBusConnection m_bus{QString()};
};

} // namespace morvanta
