#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvanta {

class SettingsWriter;
class UnsavedWrites;

// The database folder section (DatabaseLocation.qml): the folder shown and
// whether it has been saved.
//
// A database folder is an absolute path. A chosen one that starts with
// "~/" is taken in the home folder, and a "file://" URL of this computer as
// the path it names; anything else that is not an absolute path is refused.
// Choosing a folder makes sure it exists and can hold the record store
// (`ensure_database_dir`); only then is it shown, and `saved` goes back to
// false. A folder that is refused or could not be prepared leaves the
// section as it was and says why in `problem`, until a folder is taken.
// Save writes `database` = {url: folder} into the settings record: built on
// the stored record, read just before (the Settings screen), or, in the
// setup wizard (`buildOnStored` false), as a record holding `database` alone
// where there is no settings file (see SettingsWriter::saveDatabase). Save
// refuses a folder that is not an absolute path (one stored by hand) the
// same way.
//
// QML:
//   DatabaseFolder { id: location; folder: initialPath; buildOnStored: true }
//   location.useFolder(path)     after the folder dialog
//   location.save()              when location.canSave
//   location.folder, .saved, .canSave, .busy
//   location.problem             why the last folder was not taken ("" if it was)
//   onSaveSucceeded: ...         the operation the screen gives
class DatabaseFolder : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY folderChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool buildOnStored READ buildOnStored WRITE setBuildOnStored NOTIFY buildOnStoredChanged)
public:
    // In QML the section takes the application's store client.
    explicit DatabaseFolder(QObject *parent = nullptr);
    DatabaseFolder(UnsavedWrites &writes, SettingsWriter &writer, QObject *parent = nullptr);

    // Made in QML: the store client of its engine, and a writer on it.
    void classBegin() override;
    void componentComplete() override {}

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    bool saved() const { return m_saved; }
    bool canSave() const { return !m_folder.isEmpty(); }
    bool busy() const { return m_busy; }
    QString problem() const { return m_problem; }
    bool buildOnStored() const { return m_buildOnStored; }
    void setBuildOnStored(bool build);

    Q_INVOKABLE void useFolder(const QString &path);
    Q_INVOKABLE void save();

signals:
    void folderChanged();
    void savedChanged();
    void busyChanged();
    void buildOnStoredChanged();
    void problemChanged();
    void saveSucceeded();

private:
    void setSaved(bool saved);
    void setBusy(bool busy);
    void setProblem(const QString &problem);

    UnsavedWrites *m_writes = nullptr;
    SettingsWriter *m_writer = nullptr;
    QString m_folder;
    bool m_saved = false;
    bool m_busy = false;
    QString m_problem;
    bool m_buildOnStored = false;
};

} // namespace morvanta
