// Morvanta: a day planner and office-attendance tracker.

#include "StartUp.h"
#include "ui/frame/AppContext.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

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

    // Declared first so that it outlives the engine whose QML uses it.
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
    // The first frame is on its way: now the stored settings and theme are read.
    ui->start();
    return app.exec();
}
