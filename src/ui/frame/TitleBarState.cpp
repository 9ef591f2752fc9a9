#include "TitleBarState.h"

#include "AppContext.h"
#include "Log.h"
#include "StoreClient.h"
#include "EngineServices.h"
#include "host/WindowShell.h"

namespace morvanta {

TitleBarState::TitleBarState(QObject *parent) : QObject(parent) {}

void TitleBarState::componentComplete()
{
    m_complete = true;
    start();
}

void TitleBarState::setWindowsLook(bool windowsLook)
{
    if (windowsLook == m_windowsLook)
        return;
    m_windowsLook = windowsLook;
    emit windowsLookChanged();
    // A change of look while shown makes the bar again in the other shape.
    if (m_complete)
        start();
}

void TitleBarState::setWindowButtons(bool windowButtons)
{
    if (windowButtons == m_windowButtons)
        return;
    m_windowButtons = windowButtons;
    emit windowButtonsChanged();
    if (m_complete)
        followWindowWhileButtonsShow();
}

void TitleBarState::start()
{
    followWindowWhileButtonsShow();
    if (!m_windowsLook)
        requestRoundedCorners();
}

void TitleBarState::followWindowWhileButtonsShow()
{
    if (m_windowsLook || m_windowButtons) {
        followWindow();
    } else {
        stopFollowingWindow();
        setMaximized(false);
    }
}

void TitleBarState::followWindow()
{
    if (!m_resized) {
        m_shell = servicesOfObject(this).windowShell;
        if (!m_shell) {
            qCWarning(lcMorvanta) << "Cannot follow the window's maximised state: no window shell";
            return;
        }
        m_resized = connect(m_shell, &WindowShell::resized, this, &TitleBarState::readMaximized);
    }
    readMaximized();
}

void TitleBarState::stopFollowingWindow()
{
    if (m_resized)
        disconnect(m_resized);
    m_resized = {};
    m_shell = nullptr;
}

void TitleBarState::readMaximized()
{
    if (m_shell)
        setMaximized(m_shell->isMaximized());
}

void TitleBarState::setMaximized(bool maximized)
{
    if (maximized == m_maximized)
        return;
    m_maximized = maximized;
    emit maximizedChanged();
}

void TitleBarState::requestRoundedCorners()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app) {
        qCWarning(lcMorvanta).noquote() << "Rounded corners plugin not available: no store client";
        return;
    }
    const Json args = {{"window", "main"}, {"cornerRadius", 12}, {"offsetX", 0}, {"offsetY", 0}};
    // No context object: the answer is only logged, and it is logged even
    // when the bar has gone in the meantime.
    app->client().invoke("enable_modern_window_style", args, nullptr, [](const Outcome &outcome) {
        if (!outcome.ok)
            qCWarning(lcMorvanta).noquote()
                << "Rounded corners plugin not available:" << QString::fromStdString(outcome.error);
    });
}

} // namespace morvanta
