#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

class QWindow;

namespace morvanta {

// One program per user session. The program that runs owns the name
// com.morvanta.Morvanta on the session bus (the name of its desktop entry)
// and answers org.freedesktop.Application at /com/morvanta/Morvanta, the
// interface a desktop uses to start an entry with DBusActivatable=true:
//
//   Activate(a{sv} platform_data)                 show and raise the window
//   Open(as uris, a{sv} platform_data)            the same: no files to open
//   ActivateAction(s name, av parameter, a{sv})   one of actionNames()
//
// A second start finds the name taken and asks the running program instead
// (activateRunning(), activateActionOfRunning()). Requests that come before
// the running program is ready to carry them out (its window is still being
// made) wait until release().
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static const QString serviceName;   // com.morvanta.Morvanta
    static const QString objectPath;    // /com/morvanta/Morvanta
    static const QString interfaceName; // org.freedesktop.Application

    // The actions ActivateAction carries out; any other name is refused
    // with org.freedesktop.DBus.Error.InvalidArgs.
    static const QStringList &actionNames(); // record-office, record-remote

    enum class Claim {
        // This process owns the name now and answers the interface.
        Owner,
        // Another process owns it: the caller asks that one.
        TakenByOther,
        // No session bus, or the bus refused the name: the program runs
        // without being found by a second start.
        NoBus,
    };

    // `bus` is usually QDBusConnection::sessionBus(); it may be one that is
    // not connected.
    explicit SingleInstance(const QDBusConnection &bus, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Puts the object on the bus, then asks for the name (never queued
    // behind another owner). Answers what became of it.
    Claim claim();
    bool ownsName() const { return m_owner; }
    // Gives the name and the object up: a program that is on its way out
    // is not found by the next start, which then starts a window of its own.
    void relinquish();

    // From here on requests are signalled as they come; the ones that came
    // before are signalled now, in their order.
    void release();

    // The client side, for a second start: the running program's Activate
    // and ActivateAction. Nothing on success, else why the call failed. A
    // program that does not run is never started by these calls.
    static std::optional<QString> activateRunning(const QDBusConnection &bus, const QVariantMap &platformData);
    static std::optional<QString> activateActionOfRunning(const QDBusConnection &bus, const QString &action,
                                                          const QVariantMap &platformData);
    // Whether a program owns the name on `bus` (false without a bus).
    static bool isRunning(const QDBusConnection &bus);
    // What this process passes on of its own start, read before the
    // QGuiApplication takes it out of the environment: the X11 startup
    // notification id (DESKTOP_STARTUP_ID as "desktop-startup-id") and the
    // Wayland activation token (XDG_ACTIVATION_TOKEN as "activation-token").
    static QVariantMap platformDataFromEnvironment();

signals:
    // Activate or Open: the window is to be shown and raised. The platform
    // data is that of the caller's start (see platformDataFromEnvironment).
    void activateRequested(const QVariantMap &platformData);
    // ActivateAction with one of actionNames().
    void actionRequested(const QString &name);

private:
    friend class ApplicationInterface;
    struct Request {
        bool activate = true;
        QString action;
        QVariantMap platformData;
    };
    void receive(Request request);
    void deliver(const Request &request);

    QDBusConnection m_bus;
    QObject *m_interface = nullptr;
    bool m_owner = false;
    bool m_released = false;
    std::vector<Request> m_held;
};

// Shows the window and brings it to the front with the keyboard focus: a
// hidden window is shown, a minimised one restored, one that another
// client unmapped behind Qt's back mapped again, then raised and activated.
// On Wayland the caller's activation token lets the compositor give it the
// focus.
void bringToFront(QWindow &window, const QVariantMap &platformData = {});

} // namespace morvanta
