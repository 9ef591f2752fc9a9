#pragma once

#include "OpenFileChooser.h"

#include <QPointer>
#include <QWindow>

namespace morvanta {

// Open-file picking through QFileDialog, which Qt shows as the platform's
// own dialog where the platform theme provides one; it opens without
// blocking (QDialog::open).
class NativeOpenFileChooser : public OpenFileChooser {
public:
    void setParentWindow(QWindow *window) { m_parent = window; }

    void choose(const QString &title, const QStringList &filters, Result result) override;

private:
    QPointer<QWindow> m_parent;
};

} // namespace morvanta
