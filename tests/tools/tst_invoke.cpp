#include "support/TempStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using morvanta::testing::TempStore;

class TestInvoke : public QObject {
    Q_OBJECT
private slots:
    void oneAnswerLinePerRequest();
};

void TestInvoke::oneAnswerLinePerRequest()
{
    TempStore store; // sets XDG_CONFIG_HOME, which the child inherits
    const QString db = QString::fromStdString(store.database().string());
    const QByteArray input = QStringLiteral(
        "{\"command\": \"greet\", \"args\": {\"name\": \"Ann\"}}\n"
        "not json\n"
        "[1, 2]\n"
        "\n"
        "{\"command\": \"settings\"}\n"
        "{\"command\": \"save_settings\", \"args\": {\"config\": {\"database\": {\"url\": \"%1\"}}}}\n"
        "{\"command\": \"db_set\", \"args\": {\"schema\": \"days\", \"id\": \"2025-01-01\", \"data\": {\"t\": \"\u00e9\"}}}\n"
        "{\"command\": \"db_list\", \"args\": {\"schema\": \"days\"}}\n"
        "{\"command\": \"db_get\", \"args\": {\"schema\": \"days\"}}\n"
        "{\"command\": \"db_scan\", \"args\": {\"schema\": \"misc\"}}").arg(db).toUtf8();
    TempStore::writeFile(store.database() / "misc" / "half.json", "[1, ");

    QProcess tool;
    tool.start(QStringLiteral(MORVANTA_INVOKE), {});
    QVERIFY(tool.waitForStarted());
    tool.write(input);
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);

    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("{\"ok\":\"Hello, Ann! You've been greeted from C++!\"}"));
    QVERIFY2(lines[1].startsWith("{\"error\":\"Invalid request: parse error at line 1, column 2"), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("{\"error\":\"Invalid request:"), qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral("{\"ok\":null}"));
    QCOMPARE(lines[4], QStringLiteral("{\"ok\":null}"));
    QCOMPARE(lines[5], QStringLiteral("{\"ok\":null}"));
    QCOMPARE(lines[6], QString::fromUtf8("{\"ok\":[{\"id\":\"2025-01-01\",\"t\":\"\u00e9\"}]}"));
    QCOMPARE(lines[7], QStringLiteral("{\"error\":\"Invalid arguments for command db_get: key `id` is missing\"}"));
    // The scan also says when each file was last written.
    QJsonObject scan = QJsonDocument::fromJson(lines[8].toUtf8()).object();
    QJsonObject scanAnswer = scan.value("ok").toObject();
    QVERIFY2(scanAnswer.value("modified").toObject().value("half.json").toDouble() > 0, qPrintable(lines[8]));
    scanAnswer.remove("modified");
    QVERIFY2(scanAnswer.value("versions").toObject().value("half.json").isString(), qPrintable(lines[8]));
    scanAnswer.remove("versions");
    scan.insert("ok", scanAnswer);
    QCOMPARE(QString::fromUtf8(QJsonDocument(scan).toJson(QJsonDocument::Compact)), QStringLiteral("{\"ok\":{\"failures\":[{\"file\":\"half.json\",\"reason\":\"Failed to parse JSON: "
                                      "parse error at line 1, column 5: syntax error while parsing value - "
                                      "unexpected end of input; expected '[', '{', or a literal\"}],\"records\":[]}}"));
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-01-01.json"),
             std::string("{\n  \"t\": \"\xc3\xa9\"\n}"));
}

QTEST_GUILESS_MAIN(TestInvoke)
#include "tst_invoke.moc"
