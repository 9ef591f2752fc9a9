#include "DatabaseFolder.h"

#include "SettingsWriter.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/StoreClient.h"

#include <QPointer>

namespace morvanta {

DatabaseFolder::DatabaseFolder(QObject *parent) : QObject(parent) {}

void DatabaseFolder::classBegin()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app || m_client)
        return;
    m_client = &app->client();
    m_writer = new SettingsWriter(*m_client, &app->settings(), this);
}

DatabaseFolder::DatabaseFolder(StoreClient &client, SettingsWriter &writer, QObject *parent)
    : QObject(parent), m_client(&client), m_writer(&writer)
{
}

void DatabaseFolder::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit folderChanged();
}

void DatabaseFolder::setBuildOnStored(bool build)
{
    if (build == m_buildOnStored)
        return;
    m_buildOnStored = build;
    emit buildOnStoredChanged();
}

void DatabaseFolder::setSaved(bool saved)
{
    if (saved == m_saved)
        return;
    m_saved = saved;
    emit savedChanged();
}

void DatabaseFolder::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void DatabaseFolder::useFolder(const QString &path)
{
    if (path.isEmpty() || !m_client)
        return;
    m_client->ensureDatabaseDir(path.toStdString(), this, [this, path](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta).noquote() << "Failed to prepare the database folder:"
                                            << QString::fromStdString(outcome.error);
            return;
        }
        setFolder(path);
        setSaved(false);
    });
}

void DatabaseFolder::save()
{
    if (!canSave() || !m_writer)
        return;
    setBusy(true);
    m_writer->saveDatabase(m_folder, m_buildOnStored, [self = QPointer<DatabaseFolder>(this), folder = m_folder](bool ok) {
        if (!self)
            return;
        DatabaseFolder *const form = self.data();
        form->setBusy(false);
        if (!ok)
            return;
        // A folder chosen while the save was under way is not the saved one.
        if (folder == form->m_folder)
            form->setSaved(true);
        emit form->saveSucceeded();
    });
}

} // namespace morvanta
