// morvanta-shot: draws the program's real scene in a window of a chosen
// size, for a chosen look, walks a few input steps and saves the window as
// a PNG. Used to look at screens in both looks and both themes without a
// Windows machine: the OS name and the system colour preference come from
// the options, everything else (the stores under $XDG_CONFIG_HOME, the QML
// modules, the command table) is the program's own. Dialogs are answered
// "No"/cancelled and links are not opened.
//
//   morvanta-shot --os windows --path /labels --size 700x600
//       --step click:addLabelEmoji --step wait:300 --out labels.png
//
// --font-size POINTS stands in for a desktop's larger (or smaller) system
// font: the application font is set to that size before the scene is made.
// --buttons LAYOUT stands in for the desktop's window button layout, written
// as GNOME writes it ("close,minimize,maximize:" puts them at the left);
// without it they are at the right. QT_SCALE_FACTOR scales the whole window
// as usual.
//
// Steps, in order:
//   click:NAME   clicks the middle of the first visible item named NAME
//   hover:NAME   moves the pointer onto it
//   focus:NAME   gives it the keyboard focus
//   key:KEY      presses and releases a key (Return, Escape, Down, Tab, ...)
//   text:TEXT    types TEXT (Latin-1 characters)
//   nav:PATH     navigates to PATH
//   wait:MS      lets the event loop run for MS milliseconds
//   folder:PATH  answers the open folder dialog with PATH
//   file:PATH    answers the open open-file dialog with PATH
// Items are searched in the window's visual tree, including pop-ups.

#include "host/CommandRouter.h"
#include "host/FakeButtonLayout.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"
#include "host/StartUp.h"
#include "host/WindowShell.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/Router.h"
#include "ui/frame/StoreClient.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;

namespace {

// Depth-first through the visual tree: the first visible item so named.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void settle(AppContext &ui, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms || ui.client().pendingCount() > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
        if (timer.elapsed() > ms + 10000)
            break;
    }
}

FakeFolderChooser *g_folders = nullptr;
FakeOpenFileChooser *g_openFiles = nullptr;

bool runStep(QQuickView &view, AppContext &ui, const QString &step)
{
    const qsizetype colon = step.indexOf(QLatin1Char(':'));
    const QString kind = step.left(colon);
    const QString value = colon < 0 ? QString() : step.mid(colon + 1);
    if (kind == QLatin1String("wait")) {
        settle(ui, value.toInt());
        return true;
    }
    if (kind == QLatin1String("folder")) {
        const bool answered = g_folders && g_folders->answer(value);
        settle(ui, 100);
        return answered;
    }
    if (kind == QLatin1String("file")) {
        const bool answered = g_openFiles && g_openFiles->answer(value);
        settle(ui, 100);
        return answered;
    }
    if (kind == QLatin1String("nav")) {
        ui.router().navigate(value);
        settle(ui, 200);
        return true;
    }
    if (kind == QLatin1String("key")) {
        const QKeySequence sequence = QKeySequence::fromString(value);
        if (sequence.isEmpty())
            return false;
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(&view, combination.key(), combination.keyboardModifiers());
        settle(ui, 50);
        return true;
    }
    if (kind == QLatin1String("text")) {
        for (const QChar character : value)
            QTest::keyClick(&view, character.toLatin1());
        settle(ui, 50);
        return true;
    }
    QQuickItem *item = findItem(view.contentItem(), value);
    if (!item) {
        std::fprintf(stderr, "morvanta-shot: no visible item named %s\n", qPrintable(value));
        return false;
    }
    const QPoint middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (kind == QLatin1String("click"))
        QTest::mouseClick(&view, Qt::LeftButton, {}, middle);
    else if (kind == QLatin1String("hover"))
        QTest::mouseMove(&view, middle);
    else if (kind == QLatin1String("focus"))
        item->forceActiveFocus(Qt::TabFocusReason);
    else
        return false;
    settle(ui, 50);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvanta"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves a picture of a Morvanta screen."));
    parser.addHelpOption();
    const QCommandLineOption osOption(QStringLiteral("os"), QStringLiteral("OS name: linux, windows, macos."),
                                      QStringLiteral("name"), QStringLiteral("linux"));
    const QCommandLineOption darkOption(QStringLiteral("dark"), QStringLiteral("The system prefers dark colours."));
    const QCommandLineOption pathOption(QStringLiteral("path"), QStringLiteral("Path to show."), QStringLiteral("path"),
                                        QStringLiteral("/"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size WxH."),
                                        QStringLiteral("size"), QStringLiteral("700x600"));
    const QCommandLineOption stepOption(QStringLiteral("step"), QStringLiteral("An input step (repeatable)."),
                                        QStringLiteral("step"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG file to write."),
                                       QStringLiteral("file"));
    const QCommandLineOption fontOption(QStringLiteral("font-size"),
                                        QStringLiteral("The system font's size in points (default: Qt's own)."),
                                        QStringLiteral("points"));
    const QCommandLineOption buttonsOption(QStringLiteral("buttons"),
                                           QStringLiteral("The desktop's window button layout, as GNOME writes it."),
                                           QStringLiteral("layout"));
    parser.addOptions({osOption, darkOption, pathOption, sizeOption, stepOption, outOption, fontOption, buttonsOption});
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "morvanta-shot: --out is required\n");
        return 2;
    }
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    if (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0) {
        std::fprintf(stderr, "morvanta-shot: --size must look like 700x600\n");
        return 2;
    }

    if (parser.isSet(fontOption)) {
        const double points = parser.value(fontOption).toDouble();
        if (points <= 0) {
            std::fprintf(stderr, "morvanta-shot: --font-size must be a positive number of points\n");
            return 2;
        }
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }

    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    g_folders = &folders;
    FakeOpenFileChooser openFiles;
    g_openFiles = &openFiles;
    FakeUrlOpener urls;
    FakeOsInfo os(parser.value(osOption));
    FakeColorScheme scheme;
    scheme.setPrefersDark(parser.isSet(darkOption));
    FakeButtonLayout buttonLayout;
    if (parser.isSet(buttonsOption)) {
        const auto layout = decodeButtonLayout(parser.value(buttonsOption));
        if (!layout) {
            std::fprintf(stderr, "morvanta-shot: --buttons names none of minimize, maximize and close\n");
            return 2;
        }
        buttonLayout.setLayout(*layout);
    }
    CommandRouter commands;
    Platform platform({questions, folders, urls, os, scheme, nullptr, &buttonLayout, &openFiles});
    AppContext ui(commands, scheme);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickView view(&engine, nullptr);
    WindowShell shell(&view);
    provideServices(engine, {&ui, &platform, &shell});
    view.setFlag(Qt::FramelessWindowHint);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size[0].toInt(), size[1].toInt());
    // The start scene, as the program makes it: the module's type Main.
    auto *scene = new QQmlComponent(&engine, &view);
    scene->setData(QByteArrayLiteral("import Morvanta\nMain {}\n"), QUrl());
    auto *root = qobject_cast<QQuickItem *>(scene->create());
    if (!root) {
        for (const QQmlError &error : scene->errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.setContent(scene->url(), scene, root);
    view.show();
    ui.start();
    settle(ui, 300);
    if (parser.value(pathOption) != QLatin1String("/"))
        runStep(view, ui, QStringLiteral("nav:") + parser.value(pathOption));
    settle(ui, 300);

    for (const QString &step : parser.values(stepOption)) {
        if (!runStep(view, ui, step)) {
            std::fprintf(stderr, "morvanta-shot: step failed: %s\n", qPrintable(step));
            return 1;
        }
    }
    settle(ui, 400);
    const QImage image = view.grabWindow();
    if (image.isNull() || !image.save(parser.value(outOption))) {
        std::fprintf(stderr, "morvanta-shot: could not write %s\n", qPrintable(parser.value(outOption)));
        return 1;
    }
    return 0;
}
