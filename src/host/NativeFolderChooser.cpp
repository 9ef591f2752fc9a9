#include "NativeFolderChooser.h"

#include <QFileDialog>
#include <QWindow>

namespace morvanta {

void NativeFolderChooser::choose(const QString &title, Result result)
{
    auto *dialog = new QFileDialog(nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (m_parent) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(m_parent);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, parent = m_parent, result = std::move(result)](int code) {
        // The keyboard goes back to the main window, also where no window
        // manager hands it back.
        if (parent)
            parent->requestActivate();
        const QStringList chosen = dialog->selectedFiles();
        if (code == QDialog::Accepted && !chosen.isEmpty())
            result(chosen.first());
        else
            result(std::nullopt);
    });
    dialog->open();
}

} // namespace morvanta
