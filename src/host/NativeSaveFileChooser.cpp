#include "NativeSaveFileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace morvanta {

namespace {

// "csv" of "CSV spreadsheet (*.csv)".
QString suffixOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)"));
    return pattern.match(filter).captured(1);
}

} // namespace

void NativeSaveFileChooser::choose(const QString &title, const QString &suggestedName, const QStringList &filters,
                                   Result result)
{
    auto *dialog = new QFileDialog(nullptr, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    if (!filters.isEmpty())
        dialog->setDefaultSuffix(suffixOf(filters.first()));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(suggestedName);
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString &filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
    if (m_parent) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(m_parent);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, filters, result = std::move(result)](int code) {
                         const QStringList chosen = dialog->selectedFiles();
                         if (code != QDialog::Accepted || chosen.isEmpty()) {
                             result(std::nullopt);
                             return;
                         }
                         const int filter = static_cast<int>(filters.indexOf(dialog->selectedNameFilter()));
                         result(Choice{chosen.first(), filter < 0 ? 0 : filter});
                     });
    dialog->open();
}

} // namespace morvanta
