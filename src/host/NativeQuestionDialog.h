#pragma once

#include "QuestionDialog.h"

#include <QPointer>
#include <QWindow>

namespace morvanta {

// Yes/No questions in a QMessageBox, which Qt shows as the platform's own
// dialog where the platform theme provides one. The box opens without
// blocking (QDialog::open) and answers through its finished signal. No is
// the default button (the one Enter presses) of a warning or an error,
// which are the questions before something that cannot be undone; Yes that
// of an information. Escape answers No.
class NativeQuestionDialog : public QuestionDialog {
public:
    // The window the boxes stay on top of; none means a free-standing box.
    void setParentWindow(QWindow *window) { m_parent = window; }

    void ask(const QString &title, const QString &message, Kind kind, Answer answer) override;

private:
    QPointer<QWindow> m_parent;
};

} // namespace morvanta
