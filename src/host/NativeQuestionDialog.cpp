#include "NativeQuestionDialog.h"

#include <QMessageBox>
#include <QWindow>

namespace morvanta {

namespace {

QMessageBox::Icon iconFor(QuestionDialog::Kind kind)
{
    switch (kind) {
    case QuestionDialog::Kind::Warning:
        return QMessageBox::Warning;
    case QuestionDialog::Kind::Error:
        return QMessageBox::Critical;
    case QuestionDialog::Kind::Info:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void NativeQuestionDialog::ask(const QString &title, const QString &message, Kind kind, Answer answer)
{
    auto *box = new QMessageBox(iconFor(kind), title, message, QMessageBox::Yes | QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setEscapeButton(QMessageBox::No);
    // A warning or an error asks before something that cannot be undone
    // (deleting a day, overwriting one, quitting with unsaved changes):
    // Enter must not be the way to say yes.
    box->setDefaultButton(kind == Kind::Info ? QMessageBox::Yes : QMessageBox::No);
    if (m_parent) {
        // A widget cannot have a QWindow as parent; the native window handle
        // can, so the box stays above the main window.
        box->winId();
        box->windowHandle()->setTransientParent(m_parent);
    }
    QObject::connect(box, &QMessageBox::finished, box, [parent = m_parent, answer = std::move(answer)](int result) {
        // The keyboard goes back to the main window, also where no window
        // manager hands it back.
        if (parent)
            parent->requestActivate();
        answer(result == QMessageBox::Yes);
    });
    box->open();
}

} // namespace morvanta
