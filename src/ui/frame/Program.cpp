#include "Program.h"

#include "AppContext.h"
#include "EngineServices.h"
#include "ExitGuard.h"
#include "Log.h"
#include "StoreClient.h"

#include <QCoreApplication>
#include <QQuickView>

#include <csignal>

namespace morvanta {

Program::Program() : m_endSignals{SIGTERM, SIGINT, SIGHUP}, m_startUp(std::make_unique<StartUp>())
{
    m_startUp->setEnginePreparation([this](QQmlEngine &engine) {
        m_ui = std::make_unique<AppContext>(*m_startUp->commands(), *m_startUp->colorScheme());
        provideServices(engine, {m_ui.get(), m_startUp->platform(), &m_startUp->windowShell()});
    });
}

Program::~Program() = default;

bool Program::start()
{
    // The start-up runs a short event loop while the scene compiles; a
    // request to end that comes meanwhile waits for the exit guard.
    m_endSignals.setHeld(true);
    if (!m_startUp->run())
        return false;
    m_exitGuard = std::make_unique<ExitGuard>(*m_startUp->mainWindow(), m_ui->client(), m_ui->writes(),
                                              *m_startUp->questions());
    QObject::connect(&m_endSignals, &SignalWatcher::received, m_exitGuard.get(), &ExitGuard::quitBySignal);
    QObject::connect(&m_startUp->windowShell(), &WindowShell::quitRequested, m_exitGuard.get(), &ExitGuard::quit);
    m_endSignals.setHeld(false);
    // The first frame is on its way: now the stored settings and theme are read.
    m_ui->start();
    return true;
}

QQuickWindow *Program::window() const
{
    return m_startUp ? m_startUp->mainWindow() : nullptr;
}

void Program::setStartHidden(bool hidden)
{
    m_startUp->setStartHidden(hidden);
}

void Program::showWindow()
{
    if (m_startUp)
        m_startUp->showMainWindow();
}

bool Program::finish()
{
    QDeadlineTimer deadline = m_exitGuard ? m_exitGuard->deadline() : QDeadlineTimer(QDeadlineTimer::Forever);
    if (deadline.isForever())
        deadline = QDeadlineTimer(ExitGuard::finishBoundMs);
    m_exitGuard.reset();
    // The scene may still write as it goes (a field that commits its text).
    m_startUp.reset();
    if (!m_ui)
        return true;
    const QStringList left = m_ui->client().pendingDescriptions();
    if (m_ui->client().finish(deadline)) {
        // The answers of what was carried out meanwhile: the log and the
        // journal learn that it is on disk.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return true;
    }
    qCCritical(lcMorvanta).noquote() << "The store did not finish in time; abandoned:"
                                     << (left.isEmpty() ? QStringLiteral("nothing queued") : left.join(", "));
    return false;
}

} // namespace morvanta
