#pragma once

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

// The platform services as QML sees them: the QML singleton `Platform` of
// the Morvanta module (the UI gives the object its QML name).
//
//   Platform.os            "windows", "macos" or "linux" (constant)
//   Platform.prefersDark   true when the system asks for dark colours;
//                          bindable, changes are notified
//   Platform.windowButtonsLeft, Platform.windowButtonsRight
//                          the window buttons the desktop shows on each side
//                          of a title bar, left to right: "minimize",
//                          "maximize", "close" (WindowButtonLayout.h);
//                          bindable, changes are notified
//   Platform.openUrl(url)  opens an http/https address in the browser;
//                          the text is read tolerantly (a space, a lone '%',
//                          '"', '<', '|', '{' ... are percent-encoded, as a
//                          browser's address bar does); returns "" on
//                          success, else the error text:
//                            const error = Platform.openUrl(link)
//                            if (error) showError(error)
//   Platform.showFile(path)
//                          shows a file selected in the system's file
//                          manager (never opens it); the path must be an
//                          absolute path of an existing file; returns ""
//                          on success, else the error text
//   Platform.askQuestion(title, message, kind, callback)
//                          Yes/No question; kind is "info", "warning" or
//                          "error"; callback(yes) runs later with a bool:
//                            Platform.askQuestion("Delete label", text,
//                                "warning", yes => { if (yes) remove() })
//                          any other kind, or a callback that is not a
//                          function, is refused with a warning and nothing
//                          is asked
//   Platform.chooseFolder(title, callback)
//                          folder picker; callback(path) runs later with the
//                          chosen folder, or "" when the person cancelled.
//
// Answers of the dialogs always arrive after the call has returned. The
// services are borrowed and must outlive this object; tests pass the
// doubles from FakeDialogs.h, FakeUrlOpener.h, FakeOsInfo.h and
// FakeColorScheme.h.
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
    };

    explicit Platform(Services services, QObject *parent = nullptr);

    QString os() const;
    bool prefersDark() const;
    QStringList windowButtonsLeft() const;
    QStringList windowButtonsRight() const;

    Q_INVOKABLE QString openUrl(const QString &url);
    Q_INVOKABLE QString showFile(const QString &path);
    Q_INVOKABLE void askQuestion(const QString &title, const QString &message, const QString &kind,
                                 const QJSValue &callback);
    Q_INVOKABLE void chooseFolder(const QString &title, const QJSValue &callback);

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
