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
// whether it has been saved. A folder is an absolute path; a chosen one
// starting with "~/" is taken in the home folder and a "file://" URL of this
// computer as its path, anything else is refused. useFolder() makes sure the
// folder can hold the record store (`ensure_database_dir`) before showing
// it (`saved` goes back to false); one refused or not prepared leaves the
// section as it was, with the reason in `problem` until a folder is taken.
// save() writes it through SettingsWriter::saveDatabase (`buildOnStored`
// false in the setup wizard) and refuses a folder that is not an absolute
// path (one stored by hand) the same way.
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
    // The folder is saved: the screen goes on.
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
