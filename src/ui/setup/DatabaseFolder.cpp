#include "DatabaseFolder.h"

#include "SettingsWriter.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

#include "storage/Config.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace morvanta {

namespace {

// The folder a choice names: "~/..." in the home folder, a "file://" URL of
// this computer as its path; anything else as it is, to be checked.
QString folderOfChoice(const QString &choice)
{
    if (choice.startsWith(QLatin1String("~/")))
        return QDir::homePath() + choice.mid(1);
    if (choice.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(choice);
        const QString host = url.host();
        if (url.isLocalFile() && (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
            return url.path(QUrl::FullyDecoded);
    }
    return choice;
}

// Why `folder` cannot be a database folder, or "".
QString refusalOf(const QString &folder)
{
    const auto refusal = checkDatabaseFolder(folder.toStdString());
    return refusal ? QString::fromStdString(*refusal) : QString();
}

} // namespace

DatabaseFolder::DatabaseFolder(QObject *parent) : QObject(parent) {}

void DatabaseFolder::classBegin()
{
    AppContext *app = AppContext::ofObject(this);
    if (!app || m_writes)
        return;
    m_writes = &app->writes();
    m_writer = new SettingsWriter(*m_writes, &app->settings(), this);
}

DatabaseFolder::DatabaseFolder(UnsavedWrites &writes, SettingsWriter &writer, QObject *parent)
    : QObject(parent), m_writes(&writes), m_writer(&writer)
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

void DatabaseFolder::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

void DatabaseFolder::useFolder(const QString &choice)
{
    if (choice.isEmpty() || !m_writes)
        return;
    const QString path = folderOfChoice(choice);
    if (const QString refusal = refusalOf(path); !refusal.isEmpty()) {
        qCWarning(lcMorvanta).noquote() << "Refused the database folder:" << refusal;
        setProblem(refusal);
        return;
    }
    m_writes->client().ensureDatabaseDir(path.toStdString(), this, [this, path](const Outcome &outcome) {
        if (!outcome.ok) {
            qCWarning(lcMorvanta).noquote() << "Failed to prepare the database folder:"
                                            << QString::fromStdString(outcome.error);
            setProblem(QString::fromStdString(outcome.error));
            return;
        }
        setFolder(path);
        setSaved(false);
        setProblem({});
    });
}

void DatabaseFolder::save()
{
    if (!canSave() || !m_writer)
        return;
    if (const QString refusal = refusalOf(m_folder); !refusal.isEmpty()) {
        qCWarning(lcMorvanta).noquote() << "Refused the database folder:" << refusal;
        setProblem(refusal);
        return;
    }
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
