#pragma once

#include "host/SignalWatcher.h"
#include "host/StartUp.h"

#include <QString>

#include <memory>

class QQuickWindow;

namespace morvanta {

class AppContext;
class ExitGuard;

// The program as it runs, for main.cpp and the start-up benchmark alike:
// the host's start-up with the UI's shared objects exposed to its engine,
// and the orderly end (ExitGuard) for the window's close, Ctrl+Q and the
// signals SIGTERM, SIGINT and SIGHUP. A QApplication must exist first; one
// Program per process.
class Program {
public:
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and starts the first reads. Returns false when
    // the window could not be created; fatalReport() says why.
    bool start();
    QString fatalReport() const { return m_startUp ? m_startUp->fatalReport() : QString(); }

    QQuickWindow *window() const;
    // The window is made hidden; showWindow() shows it (a start in the
    // background). Before start().
    void setStartHidden(bool hidden);
    // Shows the window (made hidden, closed into the background or
    // minimised) and raises it.
    void showWindow();
    ExitGuard *exitGuard() const { return m_exitGuard.get(); }

    // Ends the program once its event loop has: the window and its scene
    // go, then the store carries out what they asked for. False when the
    // store did not finish in time (a file system that hangs); the process
    // must then end at once, without waiting for it.
    bool finish();
    AppContext &ui() { return *m_ui; }

private:
    // The signals wait in the event loop until the window exists.
    SignalWatcher m_endSignals;
    // Declared before the start-up so that it outlives the engine whose QML
    // uses it: its store client carries out what the QML still asks while
    // it goes.
    std::unique_ptr<AppContext> m_ui;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<ExitGuard> m_exitGuard;
};

} // namespace morvanta
