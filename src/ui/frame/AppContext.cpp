#include "AppContext.h"

#include "Router.h"
#include "SettingsContext.h"
#include "StoreClient.h"
#include "StoreProblems.h"
#include "ThemeHolder.h"

#include <QQmlEngine>

namespace morvanta {

namespace {
AppContext *g_current = nullptr;
}

AppContext::AppContext(const CommandRouter &commands, ColorSchemeSource &scheme, QObject *parent)
    : QObject(parent),
      m_client(new StoreClient(commands, this)),
      m_router(new Router(this)),
      m_settings(new SettingsContext(*m_client, *m_router, this)),
      m_theme(new ThemeHolder(*m_client, scheme, this)),
      m_problems(new StoreProblems(*m_client, this))
{
    g_current = this;
}

AppContext::~AppContext()
{
    if (g_current == this)
        g_current = nullptr;
}

AppContext *AppContext::current()
{
    return g_current;
}

void AppContext::exposeTo(QQmlEngine &engine)
{
    Q_UNUSED(engine);
    qmlRegisterSingletonInstance("Morvanta.App", 1, 0, "Router", m_router);
    qmlRegisterSingletonInstance("Morvanta.App", 1, 0, "Settings", m_settings);
    qmlRegisterSingletonInstance("Morvanta.App", 1, 0, "Theme", m_theme);
    qmlRegisterSingletonInstance("Morvanta.App", 1, 0, "StoreProblems", m_problems);
}

void AppContext::start()
{
    m_theme->start();
    m_settings->start();
}

} // namespace morvanta
