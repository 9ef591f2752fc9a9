#include "SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>

#include <utility>

namespace morvanta {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "morvanta.instance", QtInfoMsg)

// How long a second start waits for the running program's answer. The
// answer comes from its event loop, which a program still starting (making
// its window, reading its records) may take a few seconds to reach.
constexpr int callTimeoutMs = 20000;

std::optional<QString> callRunning(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    if (!bus.isConnected())
        return QStringLiteral("there is no session bus");
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                                       SingleInstance::interfaceName, method);
    call.setArguments(arguments);
    // The desktop's service file would start the window for a name nobody
    // owns; these calls are only for a program that runs.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("the running Morvanta did not take %1: %2").arg(method, reply.errorMessage());
    return std::nullopt;
}

} // namespace

// The object on the bus: org.freedesktop.Application, handing each call
// to its SingleInstance.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationInterface(SingleInstance &owner) : QObject(&owner), m_owner(owner) {}

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData)
    {
        qCDebug(lcInstance) << "Activate";
        m_owner.receive({true, {}, platformData});
    }
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        // The program opens no files; what it is given is only noted.
        qCDebug(lcInstance) << "Open" << uris;
        m_owner.receive({true, {}, platformData});
    }
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData)
    {
        Q_UNUSED(parameter);
        if (!SingleInstance::actionNames().contains(actionName)) {
            qCDebug(lcInstance) << "ActivateAction refused:" << actionName;
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("There is no action '%1'.").arg(actionName));
            return;
        }
        qCDebug(lcInstance).noquote() << "ActivateAction" << actionName;
        m_owner.receive({false, actionName, platformData});
    }

private:
    SingleInstance &m_owner;
};

const QString SingleInstance::serviceName = QStringLiteral("com.morvanta.Morvanta");
const QString SingleInstance::objectPath = QStringLiteral("/com/morvanta/Morvanta");
const QString SingleInstance::interfaceName = QStringLiteral("org.freedesktop.Application");

const QStringList &SingleInstance::actionNames()
{
    static const QStringList names{QStringLiteral("record-office"), QStringLiteral("record-remote")};
    return names;
}

SingleInstance::SingleInstance(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {}

SingleInstance::~SingleInstance()
{
    relinquish();
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_bus.isConnected()) {
        qCInfo(lcInstance) << "No session bus: a second start of the program will open a second window";
        return Claim::NoBus;
    }
    // The object first, so that a call made the moment the name is ours
    // finds it.
    auto *interface = new ApplicationInterface(*this);
    if (!m_bus.registerObject(objectPath, interfaceName, interface, QDBusConnection::ExportScriptableSlots)) {
        delete interface;
        qCInfo(lcInstance).noquote() << "The object" << objectPath << "could not be put on the session bus";
        return Claim::NoBus;
    }
    m_interface = interface;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owner = true;
        return Claim::Owner;
    }
    m_bus.unregisterObject(objectPath);
    delete m_interface;
    m_interface = nullptr;
    if (reply.isValid())
        return Claim::TakenByOther;
    qCInfo(lcInstance).noquote() << "The session bus refused the name" << serviceName << ":"
                                 << reply.error().message();
    return Claim::NoBus;
}

void SingleInstance::relinquish()
{
    if (m_owner) {
        m_bus.interface()->unregisterService(serviceName);
        m_owner = false;
    }
    if (m_interface) {
        m_bus.unregisterObject(objectPath);
        delete m_interface;
        m_interface = nullptr;
    }
    m_held.clear();
}

void SingleInstance::release()
{
    m_released = true;
    const std::vector<Request> held = std::exchange(m_held, {});
    for (const Request &request : held)
        deliver(request);
}

void SingleInstance::receive(Request request)
{
    if (m_released)
        deliver(request);
    else
        m_held.push_back(std::move(request));
}

void SingleInstance::deliver(const Request &request)
{
    if (request.activate)
        emit activateRequested(request.platformData);
    else
        emit actionRequested(request.action);
}

std::optional<QString> SingleInstance::activateRunning(const QDBusConnection &bus, const QVariantMap &platformData)
{
    return callRunning(bus, QStringLiteral("Activate"), {platformData});
}

std::optional<QString> SingleInstance::activateActionOfRunning(const QDBusConnection &bus, const QString &action,
                                                               const QVariantMap &platformData)
{
    return callRunning(bus, QStringLiteral("ActivateAction"), {action, QVariantList(), platformData});
}

bool SingleInstance::isRunning(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(serviceName);
    return owned.isValid() && owned.value();
}

QVariantMap SingleInstance::platformDataFromEnvironment()
{
    QVariantMap data;
    for (const auto &[variable, key] : {std::pair{"DESKTOP_STARTUP_ID", "desktop-startup-id"},
                                        std::pair{"XDG_ACTIVATION_TOKEN", "activation-token"}}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            data.insert(QString::fromLatin1(key), value);
    }
    return data;
}

void bringToFront(QWindow &window, const QVariantMap &platformData)
{
    // Qt's Wayland plugin hands this token to the compositor's activation
    // protocol on the next requestActivate().
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    Qt::WindowStates states = window.windowStates();
    if (window.isVisible() && !window.isExposed() && !(states & Qt::WindowMinimized)) {
        // Shown as far as Qt knows, yet not on the screen: another client
        // unmapped it, or it is on another workspace. Mapped anew, it comes
        // up here.
        window.setVisible(false);
    }
    if (states & Qt::WindowMinimized)
        window.setWindowStates(states & ~Qt::WindowMinimized);
    if (!window.isVisible())
        window.setVisible(true);
    window.raise();
    window.requestActivate();
}

} // namespace morvanta

#include "SingleInstance.moc"
