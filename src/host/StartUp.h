#pragma once

#include "DesktopUrlOpener.h"
#include "NativeFolderChooser.h"
#include "NativeQuestionDialog.h"
#include "NativeOpenFileChooser.h"
#include "NativeSaveFileChooser.h"
#include "SystemOsInfo.h"
#include "WindowShell.h"

#include <QQuickView>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;

namespace morvanta {

class ColorSchemeSource;
class CommandRouter;
class Platform;
class WindowButtonLayoutSource;

// The program's start-up, in this order: the renderer (RendererChoice.h),
// the URL opener, the native dialogs, the OS information (OS name,
// colour-scheme preference and window button layout), the command table,
// the application's name, version and icon, and finally the main window
// from the "main" row of the window table with the QML start scene in it. The QApplication must exist
// before run() is called.
class StartUp {
public:
    StartUp();
    ~StartUp();
    StartUp(const StartUp &) = delete;
    StartUp &operator=(const StartUp &) = delete;

    // Runs every step and shows the main window with the start scene in it:
    // the type `Main` of the QML module `Morvanta`, compiled into the
    // program. Returns false when the window could not be created;
    // fatalReport() says why.
    bool run();
    // The same with the scene read from a QML file.
    bool run(const QUrl &scene);

    // Why run() failed, with the QML errors, one per line.
    QString fatalReport() const { return m_fatalReport; }

    QQuickView *mainWindow() const { return m_window.get(); }
    WindowShell &windowShell() { return m_windowShell; }
    Platform *platform() const { return m_platform.get(); }
    const CommandRouter *commands() const { return m_commands.get(); }
    ColorSchemeSource *colorScheme() const { return m_colorScheme.get(); }
    WindowButtonLayoutSource *buttonLayout() const { return m_buttonLayout.get(); }
    QuestionDialog *questions() const { return m_questions.get(); }

    // Called with the QML engine before the start scene loads: the UI layer
    // gives the engine its services (the host's platform and window shell
    // among them).
    // The main window is made but not shown (a start in the background);
    // showMainWindow() shows it later.
    void setStartHidden(bool hidden) { m_startHidden = hidden; }
    // Shows the main window as the window table asks, and raises it.
    void showMainWindow();

    void setEnginePreparation(std::function<void(QQmlEngine &)> prepare) { m_prepareEngine = std::move(prepare); }

private:
    void enableUrlOpener();
    void enableDialogs();
    void enableOsInfo();
    void registerCommands();
    static void describeApplication();
    bool start(const QString &sceneName, const QUrl &scene);
    bool createMainWindow(const QString &sceneName, const QUrl &scene);

    // Declared in the order they may be torn down last: the window goes
    // first, then the engine, then what the engine's QML borrowed.
    std::unique_ptr<DesktopUrlOpener> m_urlOpener;
    std::unique_ptr<NativeQuestionDialog> m_questions;
    std::unique_ptr<NativeFolderChooser> m_folders;
    std::unique_ptr<NativeSaveFileChooser> m_saveFiles;
    std::unique_ptr<NativeOpenFileChooser> m_openFiles;
    std::unique_ptr<SystemOsInfo> m_osInfo;
    std::unique_ptr<ColorSchemeSource> m_colorScheme;
    std::unique_ptr<WindowButtonLayoutSource> m_buttonLayout;
    std::unique_ptr<CommandRouter> m_commands;
    std::unique_ptr<Platform> m_platform;
    WindowShell m_windowShell{nullptr};
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickView> m_window;
    QString m_fatalReport;
    std::function<void(QQmlEngine &)> m_prepareEngine;
    bool m_startHidden = false;
    bool m_everShown = false;
};

} // namespace morvanta
