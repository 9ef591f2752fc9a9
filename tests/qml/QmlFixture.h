#pragma once

// The world of one QML test file: temporary settings and database folders,
// the real command table and UI objects (AppContext), and the platform
// services backed by test doubles. QML tests reach the doubles through the
// singleton `Fixture` of `import Morvanta.Test`. One fixture per engine: it
// lives as the engine's child and goes with it.

#include "host/CommandRouter.h"
#include "host/FakeButtonLayout.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"
#include "host/WindowShell.h"
#include "support/TempStore.h"
#include "ui/frame/AppContext.h"

#include <QAbstractItemModel>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace morvanta::testing {

// What a QML test may do to the world around the components:
//
//   Fixture.database                  the temporary database folder
//   Fixture.writeSettings(record)     replaces the settings file with the
//                                     record (a JS object), as JSON
//   Fixture.readSettings()            the settings file as a JS object, or
//                                     null when there is none
//   Fixture.storeIdle                 no command waits for its answer
//   Fixture.pendingWrites()           the writes not answered yet ("db_update days/2025-03-14");
//                                     reads of the screens that follow the folder may be on their way
//                                     at any moment, so "nothing is written" is this list being empty
//   Fixture.setPrefersDark(dark)      the system's colour-scheme preference
//   Fixture.questionTitles()          titles of the Yes/No questions asked
//   Fixture.answerQuestion(yes)       answers the oldest open question
//   Fixture.chooseFolder(path)        answers the oldest folder request
//                                     ("" means cancelled)
//   Fixture.saveFileRequests()        the save dialogs asked for, oldest
//                                     first: {title, suggestedName, filters}
//   Fixture.chooseSaveFile(path, type)
//                                     answers the oldest save dialog with a
//                                     path and the index of the file type
//                                     ("" means cancelled)
//   Fixture.fileText(path)            a file's text, or null when there is
//                                     none
//   Fixture.openedUrls()              addresses handed to the browser
//   Fixture.hideDatabase()            replaces the database folder by a
//                                     file: a folder that cannot be used
//   Fixture.unplugDatabase()          takes the database folder away and
//                                     leaves nothing in its place, as a drive
//                                     that is not plugged in leaves it
//   Fixture.restoreDatabase()         puts the folder back (after either)
//   Fixture.removeSettings()          removes the settings file: a first run
//   Fixture.recordFile(schema, id)    the record file's text on disk, or
//                                     null when there is none
//   Fixture.writeRecordFile(schema, id, text)
//                                     writes a record file's bytes by hand
//   Fixture.replaceRecordFile(schema, id, text)
//                                     the same as a sync client does it: a
//                                     temporary file renamed over the record
//   Fixture.removeRecordFile(schema, id)
//                                     deletes a record file by hand
//   Fixture.setRetryInterval(ms)      how often unsaved writes are retried
//   Fixture.clipboard(format)         the clipboard's data in that MIME type
//                                     ("text/plain"), as UTF-8 text; "" when
//                                     it holds none
//   Fixture.setClipboardText(text)    puts plain text on the clipboard
//   Fixture.setFontPointSize(points)  the application font's size, as a
//                                     desktop's font setting gives it (0:
//                                     back to the size the test began with)
//   Fixture.attachWindow(window)      the window WindowShell acts on (null:
//                                     none, the start state)
//   Fixture.setWindowButtons(left, right)
//                                     the desktop's window button layout:
//                                     the names on each side, left to right
//                                     (["close"], ["minimize", "maximize"]);
//                                     setWindowButtons() gives the layout of
//                                     a desktop without the setting again
//   Fixture.accessibleTree(item)      what a screen reader is given of an item:
//                                     {role, name, description, invisible, disabled,
//                                     children} where
//                                     role is the QAccessible::Role's key
//                                     ("Table", "Cell", ...); items with nothing
//                                     for a screen reader are passed through.
//                                     Turns accessibility on first: create the
//                                     items after the first call.
//   Fixture.takeSnapshot(reason, ids) takes a snapshot of the day records
//                                     `ids` as they are on disk now, straight
//                                     through the snapshot store; answers its
//                                     name ("" when none was taken)
//   Fixture.clearSnapshots()          removes every snapshot
//   Fixture.modelRows(model)          a list model's rows as a JS array of
//                                     {roleName: value} (roles without a
//                                     value left out), as a view reads them
class QmlFixture : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fixture)
    QML_SINGLETON
    Q_PROPERTY(QString database READ database CONSTANT)
    Q_PROPERTY(bool storeIdle READ storeIdle)
public:
    ~QmlFixture() override;

    // Makes a fixture for `engine`, its child, whose objects are the
    // engine's services; then starts the first reads.
    static void attach(QQmlEngine &engine);
    // The engine's fixture, as the QML singleton.
    static QmlFixture *create(QQmlEngine *engine, QJSEngine *);

    QString database() const;
    bool storeIdle();
    Q_INVOKABLE QStringList pendingWrites();

    Q_INVOKABLE void writeSettings(const QJSValue &record);
    Q_INVOKABLE QVariant readSettings() const;
    Q_INVOKABLE void setPrefersDark(bool dark) { m_scheme.setPrefersDark(dark); }
    Q_INVOKABLE QStringList questionTitles() const;
    Q_INVOKABLE QStringList questionMessages() const;
    Q_INVOKABLE bool answerQuestion(bool yes) { return m_questions.answer(yes); }
    Q_INVOKABLE bool chooseFolder(const QString &path);
    Q_INVOKABLE QVariantList saveFileRequests() const;
    Q_INVOKABLE bool chooseSaveFile(const QString &path, int fileType);
    // The open-file picker's requests ({title, filters}) and its answer
    // ("" cancels).
    Q_INVOKABLE QVariantList openFileRequests() const;
    Q_INVOKABLE bool chooseOpenFile(const QString &path);
    Q_INVOKABLE QVariant fileText(const QString &path) const;
    Q_INVOKABLE QStringList openedUrls() const;
    Q_INVOKABLE void attachWindow(QWindow *window) { m_shell.setWindow(window); }
    Q_INVOKABLE void setWindowButtons(const QStringList &left = {}, const QStringList &right = {});
    Q_INVOKABLE void hideDatabase();
    Q_INVOKABLE void unplugDatabase();
    Q_INVOKABLE void removeSettings();
    Q_INVOKABLE void restoreDatabase();
    Q_INVOKABLE QVariant recordFile(const QString &schema, const QString &id) const;
    Q_INVOKABLE void setRetryInterval(int milliseconds);
    Q_INVOKABLE void writeRecordFile(const QString &schema, const QString &id, const QString &text);
    Q_INVOKABLE void replaceRecordFile(const QString &schema, const QString &id, const QString &text);
    Q_INVOKABLE void removeRecordFile(const QString &schema, const QString &id);
    Q_INVOKABLE QVariant accessibleTree(QObject *item) const;
    Q_INVOKABLE QVariantList modelRows(QAbstractItemModel *model) const;
    Q_INVOKABLE QString takeSnapshot(const QString &reason, const QStringList &dayIds);
    Q_INVOKABLE void clearSnapshots();
    Q_INVOKABLE QString clipboard(const QString &format) const;
    Q_INVOKABLE void setClipboardText(const QString &text);
    Q_INVOKABLE void setFontPointSize(qreal points);

private:
    explicit QmlFixture(QQmlEngine &engine);

    TempStore m_store;
    FakeQuestionDialog m_questions;
    FakeFolderChooser m_folders;
    FakeSaveFileChooser m_saveFiles;
    FakeOpenFileChooser m_openFiles;
    FakeUrlOpener m_urls;
    FakeOsInfo m_os{QStringLiteral("linux")};
    FakeColorScheme m_scheme;
    FakeButtonLayout m_buttonLayout;
    CommandRouter m_commands;
    Platform m_platform{{m_questions, m_folders, m_urls, m_os, m_scheme, &m_saveFiles, &m_buttonLayout, &m_openFiles}};
    WindowShell m_shell{nullptr};
    AppContext m_context{m_commands, m_scheme};
};

} // namespace morvanta::testing
