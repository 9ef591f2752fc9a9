// Morvanta: a day planner and office-attendance tracker.

#include "StartUp.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// The Morvanta QML module is linked in statically.
Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

int main(int argc, char *argv[])
{
    // Widgets, because the question and folder dialogs are QMessageBox and
    // QFileDialog (native where the platform theme provides them).
    QApplication app(argc, argv);

    morvanta::StartUp startUp;
    if (!startUp.run()) {
        std::fprintf(stderr, "%s\n", qPrintable(startUp.fatalReport()));
        return 1;
    }
    return app.exec();
}
