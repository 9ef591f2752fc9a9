// Morvanta: a day planner and office-attendance tracker.

#include "SignalWatcher.h"
#include "StartUp.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/ExitGuard.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <csignal>
#include <cstdio>
#include <memory>

// The QML modules are linked in statically.
Q_IMPORT_QML_PLUGIN(MorvantaPlugin)
Q_IMPORT_QML_PLUGIN(Morvanta_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Morvanta_DayPlugin)
Q_IMPORT_QML_PLUGIN(Morvanta_HistoryPlugin)

int main(int argc, char *argv[])
{
    // Widgets, because the question and folder dialogs are QMessageBox and
    // QFileDialog (native where the platform theme provides them).
    QApplication app(argc, argv);
    // A logout, a closed terminal or Ctrl+C end the program the same orderly
    // way as closing its window; the signals wait in the event loop until
    // the window exists.
    morvanta::SignalWatcher endSignals{SIGTERM, SIGINT, SIGHUP};

    // Declared first so that it outlives the engine whose QML uses it: its
    // store client carries out what the QML still asks while it goes.
    std::unique_ptr<morvanta::AppContext> ui;
    morvanta::StartUp startUp;
    startUp.setEnginePreparation([&](QQmlEngine &engine) {
        ui = std::make_unique<morvanta::AppContext>(*startUp.commands(), *startUp.colorScheme());
        ui->exposeTo(engine);
    });
    if (!startUp.run()) {
        std::fprintf(stderr, "%s\n", qPrintable(startUp.fatalReport()));
        return 1;
    }
    morvanta::ExitGuard exitGuard(*startUp.mainWindow(), ui->client(), *startUp.questions());
    QObject::connect(&endSignals, &morvanta::SignalWatcher::received, &exitGuard,
                     &morvanta::ExitGuard::quitBySignal);
    // The first frame is on its way: now the stored settings and theme are read.
    ui->start();
    return app.exec();
}
