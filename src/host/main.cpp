// Morvanta: a day planner and office-attendance tracker.

#include "ui/frame/Program.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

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
    morvanta::Program program;
    if (!program.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(program.fatalReport()));
        return 1;
    }
    return app.exec();
}
