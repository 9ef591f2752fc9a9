#include "ExitGuard.h"

#include "Log.h"
#include "StoreClient.h"
#include "StoreProblems.h"
#include "UnsavedWrites.h"
#include "host/QuestionDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace morvanta {

ExitGuard::ExitGuard(QQuickWindow &window, StoreClient &client, UnsavedWrites &writes, QuestionDialog &questions,
                     QObject *parent)
    : QObject(parent), m_window(&window), m_client(client), m_writes(writes), m_questions(questions),
      m_boundMs(finishBoundMs), m_endLoop([this] { QCoreApplication::exit(m_status); })
{
    window.installEventFilter(this);
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, [this] {
        qCCritical(lcMorvanta).noquote() << "The store did not finish within" << m_boundMs / 1000
                                         << "s; abandoned:" << m_client.pendingDescriptions().join(", ");
        leave();
    });
    connect(&m_client, &StoreClient::idle, this, [this] {
        if (m_waiting)
            storeIdle();
    });
    // Whatever else ends the loop, the field being edited still commits: the
    // store client carries out its write before the process ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_quitting && m_window)
            commitFocusedField(*m_window);
    });
}

bool ExitGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // The window stays until the writes are done; quit() closes it.
        event->ignore();
        if (m_closeHides && !m_quitting) {
            // The field being edited writes its text as it would on leaving.
            commitFocusedField(*m_window);
            m_window->hide();
            emit hidden();
            return true;
        }
        quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ExitGuard::quit()
{
    begin(true);
}

void ExitGuard::quitBySignal(int signalNumber)
{
    Q_UNUSED(signalNumber);
    begin(false);
}

void ExitGuard::commitFocusedField(QQuickWindow &window)
{
    // Focus given to an enclosing scope would pass straight back to the
    // field, so the field itself lets go of it.
    if (QQuickItem *focused = window.activeFocusItem(); focused && focused != window.contentItem())
        focused->setFocus(false, Qt::OtherFocusReason);
}

void ExitGuard::begin(bool askFirst)
{
    if (m_quitting) {
        // Already ending; a person who closes again while a question is
        // open gets the same question, not a second one.
        return;
    }
    m_quitting = true;
    m_askFirst = askFirst;
    m_deadline = QDeadlineTimer(m_boundMs);
    m_bound.start(m_boundMs);
    if (m_window)
        commitFocusedField(*m_window);
    m_waiting = true;
    if (m_client.pendingCount() == 0)
        QMetaObject::invokeMethod(this, [this] { if (m_waiting && m_client.pendingCount() == 0) storeIdle(); },
                                  Qt::QueuedConnection);
}

void ExitGuard::storeIdle()
{
    m_waiting = false;
    if (!m_writes.hasUnsaved()) {
        leave();
        return;
    }
    QStringList lost;
    for (const UnsavedWrites::Unsaved &u : m_writes.unsaved())
        lost << StoreProblems::describe(u.command, u.args);
    if (!m_askFirst) {
        // They stay in the journal and are offered at the next start; the
        // status says that the program did not end with everything saved.
        qCCritical(lcMorvanta).noquote() << "Ending with changes that could not be saved:" << lost.join(", ");
        m_status = 1;
        leave();
        return;
    }
    // A person is there to decide; the bound is for the store, not for them.
    m_bound.stop();
    const QString message = tr("These changes could not be saved and will be lost if you quit now:\n\n%1\n\n"
                               "Quit anyway?")
                                .arg(QStringLiteral("• ") + lost.join(QStringLiteral("\n• ")));
    m_questions.ask(tr("Quit Morvanta"), message, QuestionDialog::Kind::Warning, [this](bool yes) {
        if (yes) {
            m_deadline = QDeadlineTimer(m_boundMs);
            leave();
            return;
        }
        m_quitting = false;
        m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    });
}

void ExitGuard::leave()
{
    m_bound.stop();
    m_waiting = false;
    emit leaving();
    if (m_window)
        m_window->hide();
    m_endLoop();
}

} // namespace morvanta
