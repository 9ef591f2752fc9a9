#include "WindowShell.h"

namespace morvanta {

WindowShell::WindowShell(QObject *parent) : QObject(parent) {}

void WindowShell::setWindow(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    m_lastSize = window->size();
    // A new geometry sets width and height together, then announces each;
    // comparing with the last size keeps it to one notice per change.
    connect(window, &QWindow::widthChanged, this, &WindowShell::onSizeChanged);
    connect(window, &QWindow::heightChanged, this, &WindowShell::onSizeChanged);
    connect(window, &QWindow::windowStateChanged, this, &WindowShell::resized);
}

bool WindowShell::startMove()
{
    return m_window && m_window->startSystemMove();
}

bool WindowShell::isMaximized() const
{
    return m_window && (m_window->windowStates() & Qt::WindowMaximized);
}

bool WindowShell::isFullScreen() const
{
    return m_window && (m_window->windowStates() & Qt::WindowFullScreen);
}

void WindowShell::minimize()
{
    if (m_window)
        m_window->showMinimized();
}

void WindowShell::maximize()
{
    if (m_window)
        m_window->showMaximized();
}

void WindowShell::toggleMaximize()
{
    if (!m_window)
        return;
    if (isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void WindowShell::close()
{
    if (m_window)
        m_window->close();
}

void WindowShell::quit()
{
    emit quitRequested();
}

void WindowShell::onSizeChanged()
{
    const QSize size = m_window->size();
    if (size == m_lastSize)
        return;
    m_lastSize = size;
    emit resized();
}

} // namespace morvanta
