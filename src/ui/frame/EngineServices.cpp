#include "EngineServices.h"

#include "UnsavedWrites.h"


#include <QPointer>
#include <QQmlEngine>

namespace morvanta {

namespace {

// Rides on the engine as its child, so it lives and goes with the engine.
class ServicesHolder : public QObject {
public:
    ServicesHolder(QQmlEngine &engine, const EngineServices &services)
        : QObject(&engine), ui(services.ui), platform(services.platform), windowShell(services.windowShell)
    {
    }

    QPointer<AppContext> ui;
    QPointer<Platform> platform;
    QPointer<WindowShell> windowShell;
};

ServicesHolder *holderOf(const QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // By its C++ type: the holder has no meta-object of its own.
    for (QObject *child : engine->children()) {
        if (auto *holder = dynamic_cast<ServicesHolder *>(child))
            return holder;
    }
    return nullptr;
}

template <typename T>
T *keptByCpp(T *object, const char *what)
{
    if (!object)
        qWarning("%s: no object for this engine; provide the engine's services first", what);
    else
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

void provideServices(QQmlEngine &engine, const EngineServices &services)
{
    delete holderOf(&engine);
    new ServicesHolder(engine, services);
}

EngineServices servicesOf(const QQmlEngine *engine)
{
    const ServicesHolder *holder = holderOf(engine);
    if (!holder)
        return {};
    return {holder->ui.data(), holder->platform.data(), holder->windowShell.data()};
}

EngineServices servicesOfObject(const QObject *qmlObject)
{
    return servicesOf(qmlObject ? qmlEngine(qmlObject) : nullptr);
}

Router *RouterForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ui = servicesOf(engine).ui;
    return keptByCpp(ui ? &ui->router() : nullptr, "Router");
}

SettingsContext *SettingsForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ui = servicesOf(engine).ui;
    return keptByCpp(ui ? &ui->settings() : nullptr, "Settings");
}

ThemeHolder *ThemeForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ui = servicesOf(engine).ui;
    return keptByCpp(ui ? &ui->theme() : nullptr, "Theme");
}

StoreProblems *StoreProblemsForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ui = servicesOf(engine).ui;
    return keptByCpp(ui ? &ui->problems() : nullptr, "StoreProblems");
}

RecentDeletion *RecentDeletionForeign::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ui = servicesOf(engine).ui;
    return keptByCpp(ui ? &RecentDeletion::of(ui->writes()) : nullptr, "RecentDeletion");
}

Platform *PlatformForeign::create(QQmlEngine *engine, QJSEngine *)
{
    return keptByCpp(servicesOf(engine).platform, "Platform");
}

WindowShell *WindowShellForeign::create(QQmlEngine *engine, QJSEngine *)
{
    return keptByCpp(servicesOf(engine).windowShell, "WindowShell");
}

} // namespace morvanta
