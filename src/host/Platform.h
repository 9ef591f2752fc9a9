#pragma once

#include "OpenFileChooser.h"
#include "SaveFileChooser.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>

class QQmlEngine;

namespace morvanta {

class ColorSchemeSource;
class FolderChooser;
class OsInfo;
class QuestionDialog;
class UrlOpener;
class WindowButtonLayoutSource;

// The platform services as QML sees them, the singleton `Platform` (the UI
// gives the object its QML name). The services are borrowed and must
// outlive it; tests pass the doubles of FakeDialogs.h, FakeUrlOpener.h,
// FakeOsInfo.h and FakeColorScheme.h. Answers of the dialogs always arrive
// after the call has returned.
class Platform : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString os READ os CONSTANT)
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY prefersDarkChanged)
    Q_PROPERTY(QStringList windowButtonsLeft READ windowButtonsLeft NOTIFY windowButtonsChanged)
    Q_PROPERTY(QStringList windowButtonsRight READ windowButtonsRight NOTIFY windowButtonsChanged)
public:
    struct Services {
        QuestionDialog &questions;
        FolderChooser &folders;
        UrlOpener &urls;
        const OsInfo &os;
        ColorSchemeSource &colorScheme;
        // Where a file is saved; without one, every request is answered
        // as cancelled.
        SaveFileChooser *saveFiles = nullptr;
        // Where the desktop puts the window buttons; without one, all three
        // at the right.
        WindowButtonLayoutSource *buttonLayout = nullptr;
        // Where a file to read is chosen; without one, every request is
        // answered as cancelled.
        OpenFileChooser *openFiles = nullptr;
    };

    explicit Platform(Services services, QObject *parent = nullptr);

    // "windows", "macos" or "linux".
    QString os() const;
    bool prefersDark() const;
    // The buttons the desktop shows on each side of a title bar, left to
    // right (WindowButtonLayout.h).
    QStringList windowButtonsLeft() const;
    QStringList windowButtonsRight() const;

    // Opens an http or https address in the browser. The text is read
    // tolerantly: a space, a lone '%', '"', '<', '|', '{' ... are
    // percent-encoded, as a browser's address bar does. Answers "" on
    // success, else the error text.
    Q_INVOKABLE QString openUrl(const QString &url);
    // Shows a file selected in the system's file manager (never opens it);
    // `path` must be the absolute path of an existing file. Answers "" on
    // success, else the error text.
    Q_INVOKABLE QString showFile(const QString &path);
    // A Yes/No question of `kind` "info", "warning" or "error";
    // `callback(yes)` runs later. Another kind, or a callback that is not a
    // function, is refused with a warning and nothing is asked.
    Q_INVOKABLE void askQuestion(const QString &title, const QString &message, const QString &kind,
                                 const QJSValue &callback);
    // The folder picker; `callback(path)` runs later with the chosen folder,
    // or "" when the person cancelled.
    Q_INVOKABLE void chooseFolder(const QString &title, const QJSValue &callback);
    // The picker of a file to read, offering `filters` ("iCalendar files
    // (*.ics)"); `callback(path)` runs later with the chosen file, or ""
    // when the person cancelled.
    Q_INVOKABLE void chooseOpenFile(const QString &title, const QStringList &filters, const QJSValue &callback);

    // For the UI's C++: asks where to save a file (SaveFileChooser); the
    // result arrives later, also when there is no chooser (as cancelled).
    void chooseSaveFile(const QString &title, const QString &suggestedName, const QStringList &filters,
                        SaveFileChooser::Result result);

signals:
    void prefersDarkChanged();
    void windowButtonsChanged();

private:
    Services m_services;
};

} // namespace morvanta
