#include "NativeOpenFileChooser.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QWindow>

namespace morvanta {

void NativeOpenFileChooser::choose(const QString &title, const QStringList &filters, Result result)
{
    auto *dialog = new QFileDialog(nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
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
        if (code != QDialog::Accepted || chosen.isEmpty())
            result(std::nullopt);
        else
            result(chosen.first());
    });
    dialog->open();
}

} // namespace morvanta
