// Runs the Qt Quick tests (every tst_*.qml file of this folder, or the one
// given with -input) against the real QML modules and the real store on
// temporary folders, with the platform services replaced by test doubles
// (QmlFixture.h).
//
// A QML warning fails the run. Qt Test already sorts the warnings: the ones
// a test announces with ignoreWarning() are swallowed, every other one that
// arrives while it logs is written to the log as a QWARN (or QCRITICAL)
// line naming the test function. The runner therefore writes a second copy
// of the log to a temporary file, and after the run fails when that copy
// holds such a line, listing them. Warnings before Qt Test starts to log
// (while the first file loads) and after it stops reach our own message
// handler and fail the run the same way. A few notices of the headless
// environment itself are let through (harmlessNotice()).
//
// QT_FATAL_WARNINGS is not used: it aborts at the first warning, including
// the ones a test expects and ignores. Hooking failOnWarning() into every
// test function is not possible from here: Qt Test installs its message
// handler only when the first TestCase starts, with no notice to us.

#include "QmlFixture.h"

#include <QFile>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <cstdio>
#include <cstring>
#include <vector>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

namespace {

QStringList g_unexpected;
QtMessageHandler g_defaultHandler = nullptr;

// Notices of the headless test environment, not of our code.
bool harmlessNotice(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "(This plugin does not support .*|QStandardPaths: XDG_RUNTIME_DIR not set.*|"
        "Test '.*' window not active after requestActivate\\(\\)\\.)$"));
    return pattern.match(text).hasMatch();
}

// Sees every message while Qt Test is not logging.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !harmlessNotice(text))
        g_unexpected << text;
    g_defaultHandler(type, context, text);
}

// The QWARN and QCRITICAL lines of a plain-text Qt Test log.
void collectLoggedWarnings(const QString &logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly)) {
        g_unexpected << QStringLiteral("(the copy of the test log could not be read)");
        return;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if ((line.startsWith(QLatin1String("QWARN")) || line.startsWith(QLatin1String("QCRITICAL")))
            && !harmlessNotice(line))
            g_unexpected << line;
    }
}

} // namespace

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { g_defaultHandler = qInstallMessageHandler(&recordWarnings); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // A new world for every test file; it goes with the file's engine.
        engine->addImportPath(QStringLiteral("qrc:/"));
        morvanta::testing::QmlFixture::attach(*engine);
    }
};

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH

    // The log goes where the caller asked (standard output by default) and
    // to a copy that is read afterwards.
    QTemporaryDir logDir;
    const QByteArray logCopy = logDir.filePath(QStringLiteral("log.txt")).toLocal8Bit() + ",txt";
    std::vector<char *> args(argv, argv + argc);
    bool outputChosen = false;
    for (int i = 1; i < argc; ++i)
        outputChosen = outputChosen || std::strcmp(argv[i], "-o") == 0;
    QByteArray toStdout("-,txt");
    QByteArray option("-o");
    if (!outputChosen) {
        args.push_back(option.data());
        args.push_back(toStdout.data());
    }
    QByteArray copyArg = logCopy;
    args.push_back(option.data());
    args.push_back(copyArg.data());
    args.push_back(nullptr);

    Setup setup;
    int result = quick_test_main_with_setup(static_cast<int>(args.size()) - 1, args.data(), "tst_qml",
                                            QUICK_TEST_SOURCE_DIR, &setup);
    collectLoggedWarnings(logDir.filePath(QStringLiteral("log.txt")));
    if (!g_unexpected.isEmpty()) {
        std::fprintf(stderr, "FAIL!  : %lld unexpected warning(s); a QML test must not warn:\n",
                     static_cast<long long>(g_unexpected.size()));
        for (const QString &text : std::as_const(g_unexpected))
            std::fprintf(stderr, "  %s\n", qPrintable(text));
        result = result ? result : 1;
    }
    return result;
}

#include "tst_qml.moc"
