#pragma once

#include "FolderChooser.h"

#include <QPointer>
#include <QWindow>

namespace morvanta {

// Folder picking through QFileDialog in directory mode, which Qt shows as the
// platform's own dialog where the platform theme provides one. The dialog
// opens without blocking (QDialog::open).
class NativeFolderChooser : public FolderChooser {
public:
    void setParentWindow(QWindow *window) { m_parent = window; }

    void choose(const QString &title, Result result) override;

private:
    QPointer<QWindow> m_parent;
};

} // namespace morvanta
