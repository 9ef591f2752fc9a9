/*
 * Carries signals from an async handler to the event loop through a non-blocking socket pair: the
 * handler writes one byte per signal, a notifier wakes the reader, and each byte is emitted as a
 * number. The pair is shared by the whole process and doubles as the mark that a watcher exists.
 */
#include "SignalWatcher.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morvanta {

namespace {

// Global because a signal handler receives no object pointer; -1 means no watcher is active.
int g_sockets[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // Nothing to do when the pipe is full: a request to end is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent) : QObject(parent)
{
    if (g_sockets[0] != -1) {
        qWarning("Only one signal watcher can exist at a time");
        return;
    }
    // Non-blocking matters at both ends: the handler cannot hang on a full buffer, and the read
    // loop stops once it is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0) {
        qWarning("Cannot watch for signals: %s", strerror(errno));
        g_sockets[0] = g_sockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignals);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_signals.assign(signalNumbers.begin(), signalNumbers.end());
    for (int signalNumber : m_signals)
        ::sigaction(signalNumber, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    // A watcher that failed to start owns neither sockets nor handlers, so it must leave those of
    // an active one alone.
    if (!m_notifier)
        return;
    // Back to the default handling before the sockets close.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : m_signals)
        ::sigaction(signalNumber, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

void SignalWatcher::setHeld(bool held)
{
    if (m_notifier)
        m_notifier->setEnabled(!held);
}

void SignalWatcher::readSignals()
{
    char bytes[16];
    ssize_t count;
    while ((count = ::read(g_sockets[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(static_cast<unsigned char>(bytes[i]));
    }
}

} // namespace morvanta
