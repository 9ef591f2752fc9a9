#include "DayExportAction.h"

#include "host/Platform.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/Log.h"
#include "ui/frame/StoreClient.h"
#include "ui/records/DayExport.h"

#include <QDateTime>
#include <QFileInfo>

namespace morvanta {

namespace {

QString suggestedName(const QString &fromId, const QString &toId, const QString &suffix)
{
    QString name = QStringLiteral("morvanta-days");
    if (!fromId.isEmpty() && !toId.isEmpty())
        name += QStringLiteral("-%1-to-%2").arg(fromId, toId);
    else if (!fromId.isEmpty())
        name += QStringLiteral("-from-%1").arg(fromId);
    else if (!toId.isEmpty())
        name += QStringLiteral("-to-%1").arg(toId);
    return name + QLatin1Char('.') + suffix;
}

} // namespace

DayExportAction::DayExportAction(QObject *parent) : QObject(parent) {}

DayExportAction::DayExportAction(StoreClient &client, Platform &platform, QObject *parent)
    : QObject(parent), m_client(&client), m_platform(&platform)
{
}

void DayExportAction::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_client)
        m_client = &app->client();
    if (!m_platform)
        m_platform = servicesOfObject(this).platform;
}

QStringList DayExportAction::fileTypes()
{
    return {QStringLiteral("CSV spreadsheet (*.csv)"), QStringLiteral("iCalendar (*.ics)")};
}

void DayExportAction::run(const QString &fromText, const QString &toText)
{
    if (m_busy || !m_client || !m_platform)
        return;
    // Anything but a Date id leaves its end open.
    const QString fromId = parseDateId(fromText).isValid() ? fromText : QString();
    const QString toId = parseDateId(toText).isValid() ? toText : QString();
    m_busy = true;
    emit busyChanged();
    QPointer<DayExportAction> self(this);
    m_platform->chooseSaveFile(QStringLiteral("Export days"), suggestedName(fromId, toId, QStringLiteral("csv")),
                               fileTypes(), [self, fromId, toId](std::optional<SaveFileChooser::Choice> choice) {
                                   if (!self)
                                       return;
                                   if (!choice || choice->path.isEmpty()) {
                                       self->finish(QString(), false);
                                       return;
                                   }
                                   QString path = choice->path;
                                   const QString suffix = QFileInfo(path).suffix().toLower();
                                   bool csv = choice->filter != 1;
                                   if (const auto format = exportFormatNamed(suffix))
                                       csv = *format == ExportFormat::Csv;
                                   else
                                       path += csv ? QStringLiteral(".csv") : QStringLiteral(".ics");
                                   self->write(path, csv, fromId, toId);
                               });
}

void DayExportAction::write(const QString &path, bool csv, const QString &fromId, const QString &toId)
{
    m_client->dbList(daysSchema, this, [this, path, csv, fromId, toId](const Outcome &listed) {
        if (!listed.ok) {
            finish(QStringLiteral("Could not export: %1").arg(QString::fromStdString(listed.error)), true);
            return;
        }
        const std::vector<DayRecord> days = daysInRange(listed.value, parseDateId(fromId), parseDateId(toId));
        const std::string text = exportDays(csv ? ExportFormat::Csv : ExportFormat::ICalendar, days,
                                            QDateTime::currentDateTimeUtc());
        const int count = static_cast<int>(days.size());
        m_client->invoke("export_file", Json{{"path", path.toStdString()}, {"text", text}}, this,
                         [this, path, count](const Outcome &written) {
                             if (!written.ok) {
                                 qCWarning(lcMorvanta) << "Failed to export days:" << written.error.c_str();
                                 finish(QStringLiteral("Could not export: %1")
                                            .arg(QString::fromStdString(written.error)),
                                        true);
                                 return;
                             }
                             const QString name = QFileInfo(path).fileName();
                             finish(count == 1 ? QStringLiteral("Exported 1 day to %1").arg(name)
                                               : QStringLiteral("Exported %1 days to %2").arg(QString::number(count), name),
                                    false);
                             emit exported(path, count);
                         });
    });
}

void DayExportAction::finish(const QString &message, bool failed)
{
    m_busy = false;
    emit busyChanged();
    if (message != m_message || failed != m_failed) {
        m_message = message;
        m_failed = failed;
        emit messageChanged();
    }
}

} // namespace morvanta
