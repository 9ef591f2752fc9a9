// Morvanta: a day planner and office-attendance tracker.

#include "ui/frame/Program.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// The QML module is linked in statically.
Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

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
