#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QQuickWindow;

namespace morvanta {

class QuestionDialog;
class StoreClient;
class UnsavedWrites;

// Ends the program without losing what was typed. However the end is asked
// for (the window closed by the window manager or the title bar, Ctrl+Q, a
// SIGTERM, SIGINT or SIGHUP passed in by quitBySignal()), the order is:
//  1. the field being edited gives up its focus, so it writes its text the
//     way it always does when it loses focus (the notes box, a target);
//  2. every queued and running store request is carried out;
//  3. when a write failed and is still unsaved, a person who closed the
//     window is asked whether to quit anyway, naming what would be lost
//     (No keeps the program running); a signal cannot be answered, so the
//     loss is logged instead;
//  4. the event loop ends with status 0, or 1 when a signal ended it with
//     changes unsaved (they stay in the journal for the next start).
// Steps 1 to 3 are bounded by finishBoundMs: past it what is still pending
// is logged as abandoned and the loop ends anyway; deadline() then tells
// how long the store may still take before the process ends without it.
class ExitGuard : public QObject {
    Q_OBJECT
public:
    ExitGuard(QQuickWindow &window, StoreClient &client, UnsavedWrites &writes, QuestionDialog &questions,
              QObject *parent = nullptr);

    // How long the program waits for the store when it ends.
    static constexpr int finishBoundMs = 10000;

    // A person asked to quit (closing the window does the same).
    void quit();
    // A signal asked the program to end.
    void quitBySignal(int signalNumber);

    bool isQuitting() const { return m_quitting; }
    int exitStatus() const { return m_status; }
    // Until when the store may finish what it was asked once the loop has
    // ended: the bound from the moment the end was asked for (or confirmed).
    QDeadlineTimer deadline() const { return m_deadline; }
    void setBoundMs(int milliseconds) { m_boundMs = milliseconds; }
    // What ends the event loop (by default QCoreApplication::exit() with
    // exitStatus()); tests that go on running replace it.
    void setEndLoop(std::function<void()> endLoop) { m_endLoop = std::move(endLoop); }
    // Closing the window hides it and the program keeps running (quit()
    // still ends it); off by default, when closing ends the program.
    void setCloseHides(bool hides) { m_closeHides = hides; }
    bool closeHides() const { return m_closeHides; }

    // Takes the focus from the item that has it, so that it commits its text.
    static void commitFocusedField(QQuickWindow &window);

signals:
    // Emitted just before the event loop is told to end.
    void leaving();
    // The window was closed and hidden; the program runs on.
    void hidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(bool askFirst);
    void storeIdle();
    void leave();

    QPointer<QQuickWindow> m_window;
    StoreClient &m_client;
    UnsavedWrites &m_writes;
    QuestionDialog &m_questions;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    bool m_quitting = false;
    bool m_askFirst = false;
    bool m_waiting = false;
    bool m_closeHides = false;
    int m_status = 0;
    int m_boundMs;
    QTimer m_bound;
    std::function<void()> m_endLoop;
};

} // namespace morvanta
