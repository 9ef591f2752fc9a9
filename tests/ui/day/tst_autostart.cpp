// "Start at login": the autostart entry written where the desktop looks for
// it, valid for desktop-file-validate, and removed again.

#include "support/TempStore.h"
#include "ui/setup/AutostartEntry.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace morvanta;
using morvanta::testing::TempStore;

class TestAutostart : public QObject {
    Q_OBJECT
private slots:
    void entryIsWrittenValidAndRemoved_data();
    void entryIsWrittenValidAndRemoved();
};

namespace {

// desktop-file-validate's complaints ("" when there are none).
QString validate(const QString &file)
{
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {file});
    if (!validator.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(validator.readAll()).trimmed();
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("failed") : output;
    return output;
}

} // namespace

void TestAutostart::entryIsWrittenValidAndRemoved_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("exec");
    QTest::newRow("installed") << "/usr/bin/morvanta" << false << "Exec=/usr/bin/morvanta";
    QTest::newRow("in the background") << "/usr/bin/morvanta" << true << "Exec=/usr/bin/morvanta --background";
    QTest::newRow("a path with a space and a dollar")
        << "/home/u/My Apps/$morvanta" << true << R"(Exec="/home/u/My Apps/\\$morvanta" --background)";
}

void TestAutostart::entryIsWrittenValidAndRemoved()
{
    QFETCH(QString, program);
    QFETCH(bool, background);
    QFETCH(QString, exec);
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    TempStore store;
    const QString file = QString::fromStdString((store.root() / "config" / "autostart").string()) +
                         QStringLiteral("/com.morvanta.Morvanta.desktop");
    QCOMPARE(AutostartEntry::path(), file);

    AutostartEntry entry;
    entry.setProgram(program);
    QVERIFY(!entry.enabled());
    QSignalSpy changed(&entry, &AutostartEntry::changed);
    entry.setBackground(background);
    QVERIFY(!QFile::exists(file)); // nothing written while off
    entry.setEnabled(true);
    QVERIFY(entry.enabled());
    QVERIFY(QFile::exists(file));
    QCOMPARE(validate(file), QString());
    QFile text(file);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));

    // Another look at the disk (another Settings screen) finds it as written.
    AutostartEntry other;
    QVERIFY(other.enabled());
    QCOMPARE(other.background(), background);

    // The other choice of background rewrites the entry at once.
    entry.setBackground(!background);
    QCOMPARE(validate(file), QString());
    other.reload();
    QCOMPARE(other.background(), !background);

    entry.setEnabled(false);
    QVERIFY(!entry.enabled());
    QVERIFY(!QFile::exists(file));
    QVERIFY(entry.problem().isEmpty());
    other.reload();
    QVERIFY(!other.enabled());
    QVERIFY(changed.size() >= 3);
}

QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
