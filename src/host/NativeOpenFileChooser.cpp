#include "NativeOpenFileChooser.h"

#include <QFileDialog>
#include <QStandardPaths>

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
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, result = std::move(result)](int code) {
        const QStringList chosen = dialog->selectedFiles();
        if (code != QDialog::Accepted || chosen.isEmpty())
            result(std::nullopt);
        else
            result(chosen.first());
    });
    dialog->open();
}

} // namespace morvanta
