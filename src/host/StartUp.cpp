#include "StartUp.h"

#include "OnPoolThread.h"
#include "Platform.h"
#include "PortalButtonLayout.h"
#include "PortalColorScheme.h"
#include "RendererChoice.h"
#include "WindowConfig.h"
#include "host/CommandRouter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSvgRenderer>
#include <QThreadPool>

namespace morvanta {

namespace {

// The window icon, drawn from the favicon's SVG source at the favicon's
// 32 x 32 pixels. Decoding the PNG instead would first load the image format
// plugins, which take longer than the rest of the application's description
// and which nothing on Today's first frame needs.
QImage drawWindowIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/assets/favicon.svg"));
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// Imports the modules of the start scene's files into the engine. A module
// that fails to import is left for the scene's own load to report.
void importSceneModules(QQmlEngine &engine)
{
    QQmlComponent imports(&engine);
    imports.setData(QByteArrayLiteral("import QtQuick\n"
                                      "import QtQuick.Layouts\n"
                                      "import QtQuick.Templates\n"
                                      "import QtQuick.Window\n"
                                      "import Morvanta\n"
                                      "Item {}\n"),
                    QUrl());
}

QString describeErrors(const QList<QQmlError> &errors)
{
    QStringList lines;
    for (const QQmlError &error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

StartUp::StartUp() = default;

StartUp::~StartUp() = default;

bool StartUp::run()
{
    // The file the Morvanta module's qmldir gives for its type Main.
    return start(QStringLiteral("the type Main of the module Morvanta"),
                 QUrl(QStringLiteral("qrc:/Morvanta/app/qml/Main.qml")));
}

bool StartUp::run(const QUrl &scene)
{
    return start(scene.toString(), scene);
}

bool StartUp::start(const QString &sceneName, const QUrl &scene)
{
    // Before any window exists: the software renderer on a machine without
    // a graphics device (see RendererChoice.h).
    applyRendererChoice();
    enableUrlOpener();
    enableDialogs();
    enableOsInfo();
    registerCommands();
    describeApplication();
    return createMainWindow(sceneName, scene);
}

void StartUp::enableUrlOpener()
{
    m_urlOpener = std::make_unique<DesktopUrlOpener>();
}

void StartUp::enableDialogs()
{
    m_questions = std::make_unique<NativeQuestionDialog>();
    m_folders = std::make_unique<NativeFolderChooser>();
    m_saveFiles = std::make_unique<NativeSaveFileChooser>();
    m_openFiles = std::make_unique<NativeOpenFileChooser>();
}

void StartUp::enableOsInfo()
{
    m_osInfo = std::make_unique<SystemOsInfo>();
    // Without a running bus, connecting starts one first (about 15 ms on
    // the test machine); the main thread goes on with the window meanwhile.
    const QFuture<QDBusConnection> bus = onPoolThread([] { return QDBusConnection::sessionBus(); });
    m_colorScheme = std::make_unique<PortalColorScheme>(bus);
    m_buttonLayout = std::make_unique<PortalButtonLayout>(bus);
}

void StartUp::registerCommands()
{
    m_commands = std::make_unique<CommandRouter>();
}

void StartUp::describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Morvanta"));
    QApplication::setOrganizationDomain(QStringLiteral("com.morvanta"));
    // The desktop entry's name, which is also the Wayland app id: the
    // three-part id of the entry, metainfo and icons. The organisation
    // domain above stays as it was.
    QApplication::setDesktopFileName(QStringLiteral("com.morvanta.Morvanta"));
    QApplication::setApplicationVersion(QStringLiteral(MORVANTA_VERSION));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawWindowIcon())));
}

bool StartUp::createMainWindow(const QString &sceneName, const QUrl &scene)
{
    const WindowConfig &config = windowConfig("main");

    m_platform = std::make_unique<Platform>(
        Platform::Services{*m_questions, *m_folders, *m_urlOpener, *m_osInfo, *m_colorScheme, m_saveFiles.get(),
                           m_buttonLayout.get(), m_openFiles.get()});
    m_engine = std::make_unique<QQmlEngine>();
    // The Morvanta module's qmldir lives at qrc:/Morvanta/qmldir.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    if (m_prepareEngine)
        m_prepareEngine(*m_engine);
    // The font list is read on a pool thread while the window is made below,
    // ready for the scene's first text; the font database locks itself.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    // The scene and every type it uses are compiled on the engine's loader
    // thread while this thread makes the window, whose graphics take the
    // longest part of start-up. The loader thread hands the first import of
    // a module with a plugin over to this thread and waits for it, so the
    // modules the scene imports are imported here first; a module missing
    // from this list still loads, only without the overlap.
    importSceneModules(*m_engine);
    auto *component = new QQmlComponent(m_engine.get());
    component->loadUrl(scene, QQmlComponent::Asynchronous);

    m_window = std::make_unique<QQuickView>(m_engine.get(), nullptr);
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    applyWindowConfig(*m_window, config);
    m_windowShell.setWindow(m_window.get());
    m_questions->setParentWindow(m_window.get());
    m_folders->setParentWindow(m_window.get());
    m_saveFiles->setParentWindow(m_window.get());
    m_openFiles->setParentWindow(m_window.get());

    auto fail = [this, &sceneName](const QString &cause) {
        m_fatalReport = QStringLiteral("Morvanta could not start: the main window could not be created from %1.\n%2")
                            .arg(sceneName, cause);
        m_windowShell.setWindow(nullptr);
        m_window.reset();
        return false;
    };

    component->setParent(m_window.get());
    if (component->isLoading()) {
        // Waits for the loader thread, which talks to this one through
        // posted events; input waits for the program's own event loop.
        QEventLoop compiled;
        QObject::connect(component, &QQmlComponent::statusChanged, &compiled, &QEventLoop::quit);
        compiled.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!component->isReady())
        return fail(component->isError() ? describeErrors(component->errors())
                                         : QStringLiteral("The scene did not finish loading."));
    QObject *root = component->create();
    if (!root)
        return fail(describeErrors(component->errors()));
    if (!qobject_cast<QQuickItem *>(root)) {
        delete root;
        return fail(QStringLiteral("The scene's root object is not an Item."));
    }
    m_window->setContent(component->url(), component, root);

    if (!m_startHidden) {
        showWindow(*m_window, config);
        m_everShown = true;
    }
    return true;
}

void StartUp::showMainWindow()
{
    if (!m_window)
        return;
    if (!m_everShown) {
        m_everShown = true;
        showWindow(*m_window, windowConfig("main"));
    } else if (m_window->visibility() == QWindow::Hidden || m_window->visibility() == QWindow::Minimized) {
        m_window->show();
    }
    m_window->raise();
    m_window->requestActivate();
}

} // namespace morvanta
