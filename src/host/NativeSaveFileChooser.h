#pragma once

#include "SaveFileChooser.h"

#include <QPointer>
#include <QWindow>

namespace morvanta {

// Save-file picking through QFileDialog in save mode, which Qt shows as the
// platform's own dialog where the platform theme provides one. The dialog
// opens without blocking (QDialog::open), asks before replacing a file and
// adds the chosen type's suffix to a name typed without one.
class NativeSaveFileChooser : public SaveFileChooser {
public:
    void setParentWindow(QWindow *window) { m_parent = window; }

    void choose(const QString &title, const QString &suggestedName, const QStringList &filters,
                Result result) override;

private:
    QPointer<QWindow> m_parent;
};

} // namespace morvanta
