#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace morvanta {

// Turns the Unix signals that ask a program to end (a logout sends SIGTERM,
// a closed terminal SIGHUP, Ctrl+C SIGINT) into a Qt signal on the thread
// that made the watcher. The signal handler only writes the signal's number
// into a socket pair; the event loop reads it there, so no work is ever done
// inside the handler. One watcher per process.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~SignalWatcher() override;

    bool isActive() const { return m_notifier != nullptr; }

    // While held, the signals that come wait in the socket pair; released,
    // the event loop reads them and `received` follows. For a time when
    // events are processed but nobody is there yet to act on a request to
    // end (a short event loop during start-up).
    void setHeld(bool held);

signals:
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    std::vector<int> m_signals;
};

} // namespace morvanta
