#include "AppContext.h"

#include "EngineServices.h"

#include "Router.h"
#include "SettingsContext.h"
#include "StoreClient.h"
#include "StoreProblems.h"
#include "UnsavedWrites.h"
#include "Journal.h"
#include "Log.h"
#include "ThemeHolder.h"

#include <QQmlEngine>

namespace morvanta {

AppContext::AppContext(const CommandRouter &commands, ColorSchemeSource &scheme, QObject *parent)
    : QObject(parent),
      m_journal(std::make_unique<Journal>(Journal::defaultFolder())),
      m_client(new StoreClient(commands, this)),
      m_writes(new UnsavedWrites(*m_client, this)),
      m_router(new Router(this)),
      m_settings(new SettingsContext(*m_writes, *m_router, this)),
      m_theme(new ThemeHolder(*m_writes, scheme, this)),
      m_problems(new StoreProblems(*m_client, *m_writes, this))
{
    m_writes->setJournal(m_journal.get());
    for (const QString &problem : m_journal->problems())
        qCWarning(lcMorvanta).noquote() << problem;
}

AppContext::~AppContext() = default;

AppContext *AppContext::of(const QQmlEngine *engine)
{
    return servicesOf(engine).ui;
}

AppContext *AppContext::ofObject(const QObject *qmlObject)
{
    return servicesOfObject(qmlObject).ui;
}

void AppContext::start()
{
    m_theme->start();
    m_settings->start();
}

} // namespace morvanta
