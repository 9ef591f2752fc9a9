#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"
#include "support/NestedJson.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <filesystem>
#include <utility>
#include <vector>

using morvanta::testing::Nest;
using morvanta::testing::TempStore;

class TestInvoke : public QObject {
    Q_OBJECT
private slots:
    void oneAnswerLinePerRequest();
    void listingIsTheCommandsAnswer_data();
    void listingIsTheCommandsAnswer();
    void deepRecordFilesAreAnswered();
    void deepRequestLines_data();
    void deepRequestLines();
};

namespace {

// What the tool answers to each line of `input`, read from a pipe or, when
// `outputFile` is given, from the file its output was sent to.
QStringList runTool(const QByteArray &input, const QString &outputFile = {})
{
    QProcess tool;
    if (!outputFile.isEmpty())
        tool.setStandardOutputFile(outputFile, QIODevice::Truncate);
    tool.start(QStringLiteral(MORVANTA_INVOKE), {});
    if (!tool.waitForStarted())
        return {};
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    QByteArray output = tool.readAllStandardOutput();
    if (!outputFile.isEmpty()) {
        QFile file(outputFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        output = file.readAll();
    }
    return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

// The line the tool answers with for what the command table answers.
QString answerLine(const morvanta::Outcome &outcome)
{
    const morvanta::Json answer =
        outcome.ok ? morvanta::Json{{"ok", outcome.value}} : morvanta::Json{{"error", outcome.error}};
    return QString::fromStdString(answer.dump(-1, ' ', false, morvanta::Json::error_handler_t::replace));
}

} // namespace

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

// A listing's line is the command's JSON answer, byte for byte, whatever
// the records hold and however many there are.
void TestInvoke::listingIsTheCommandsAnswer_data()
{
    QTest::addColumn<QStringList>("files"); // "name=content"
    QTest::newRow("records of every shape")
        << QStringList{"a.json={\"z\": 1, \"id\": \"own\", \"b\": [true, null, -1, 2.5, 1e300]}",
                       "b.json=[1, {\"id\": 2}]",
                       "c.json=\"text with \\\"quotes\\\", \\u0001 and \\u00e9\"",
                       "d.json={\"icon\": \"\\ud83d\\ude00\", \"idx\": {}, \"i\": []}",
                       "e.json={\"a\": 1, \"a\": 2}",
                       "f.json=18446744073709551616",
                       "g.json={}"};
    QTest::newRow("no records") << QStringList{};
    QTest::newRow("a damaged record") << QStringList{"a.json={\"n\": 1}", "b.json={\"n\": "};
    QTest::newRow("a damaged record between good ones")
        << QStringList{"a.json={\"n\": 1}", "b.json=[", "c.json={\"n\": 3}"};
    // One line of many megabytes.
    QStringList large;
    for (const char name : {'a', 'b', 'c', 'd', 'e'})
        large << QString("%1.json={\"text\": \"%2\", \"n\": 1}").arg(name).arg(QString(3'000'001, QChar('x')));
    QTest::newRow("a listing of many megabytes") << large;
    // More records than the store reads in one batch: they are read on two
    // threads and must come out in the listing's order.
    const QStringList shapes{"{\"z\": %1, \"id\": \"own\", \"b\": [true, null, -1, 2.5]}", "[%1, {\"id\": 2}]",
                             "\"text %1 with \\\"quotes\\\" and \\u00e9\"", "{\"icon\": \"\\ud83d\\ude00\", \"n\": %1}"};
    QStringList many;
    for (int i = 0; i < 1100; ++i)
        many << QString("r%1.json=%2").arg(i, 5, 10, QChar('0')).arg(shapes[i % shapes.size()].arg(i));
    QTest::newRow("more records than a batch") << many;
    many[1000] = "r01000.json={\"n\": ";
    QTest::newRow("more records than a batch, one damaged") << many;
}

void TestInvoke::listingIsTheCommandsAnswer()
{
    QFETCH(QStringList, files);
    TempStore store;
    store.configure();
    for (const QString &file : files) {
        const qsizetype at = file.indexOf('=');
        TempStore::writeFile(store.database() / "days" / file.left(at).toStdString(), file.mid(at + 1).toStdString());
    }
    const morvanta::CommandRouter router;
    const auto expected = [&](const morvanta::Json &args) {
        const morvanta::Outcome outcome = router.handle("db_list", args);
        const morvanta::Json answer = outcome.ok ? morvanta::Json{{"ok", outcome.value}}
                                                 : morvanta::Json{{"error", outcome.error}};
        return QString::fromStdString(answer.dump(-1, ' ', false, morvanta::Json::error_handler_t::replace));
    };

    const QByteArray requests = "{\"command\": \"db_list\", \"args\": {\"schema\": \"days\"}}\n"
                                "{\"command\": \"db_list\", \"args\": {\"schema\": \"../days\"}}\n"
                                "{\"command\": \"db_list\", \"args\": {\"schema\": 3}}\n"
                                "{\"command\": \"db_list\", \"args\": {\"schema\": \"days\"}}\n";
    // Read from a pipe, as the tool is mostly driven, and from a file.
    const QString outputFile = QDir(QString::fromStdString(store.root().string())).filePath("answer.txt");
    for (const QString &output : {QString(), outputFile}) {
        const QStringList lines = runTool(requests, output);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], expected(morvanta::Json{{"schema", "days"}}));
        QCOMPARE(lines[1], expected(morvanta::Json{{"schema", "../days"}}));
        QCOMPARE(lines[2], expected(morvanta::Json{{"schema", 3}}));
        QCOMPARE(lines[3], lines[0]);
    }
}

// Record files nested near and far past the bound: the tool's listings and
// its other answers are the command table's, and a file too deep is a
// damaged record, not a crash.
void TestInvoke::deepRecordFilesAreAnswered()
{
    TempStore store;
    store.configure();
    const int bound = morvanta::jsonformat::maxNesting;
    const std::vector<std::pair<const char *, int>> schemas{
        {"below", bound - 1}, {"at", bound}, {"above", bound + 1}, {"deep", 30'000}, {"far", 100'000}};
    QByteArray requests;
    for (const auto &[schema, depth] : schemas) {
        TempStore::writeFile(store.database() / schema / "r.json",
                             morvanta::testing::nestedText(depth, depth % 2 ? Nest::Arrays : Nest::Objects));
        requests += QStringLiteral("{\"command\": \"db_list\", \"args\": {\"schema\": \"%1\"}}\n"
                                   "{\"command\": \"db_get\", \"args\": {\"schema\": \"%1\", \"id\": \"r\"}}\n")
                        .arg(schema)
                        .toUtf8();
    }
    const QStringList lines = runTool(requests);
    QCOMPARE(lines.size(), 2 * static_cast<qsizetype>(schemas.size()));
    const morvanta::CommandRouter router;
    for (std::size_t i = 0; i < schemas.size(); ++i) {
        const char *schema = schemas[i].first;
        const auto list = router.handle("db_list", morvanta::Json{{"schema", schema}});
        const auto get = router.handle("db_get", morvanta::Json{{"schema", schema}, {"id", "r"}});
        QCOMPARE(list.ok, schemas[i].second <= bound);
        QCOMPARE(lines[2 * i], answerLine(list));
        QCOMPARE(lines[2 * i + 1], answerLine(get));
    }
}

// A request carries its record two levels down ({"args": {"data": ...}}):
// a db_set line takes any record the store takes, the record comes back
// alike, and a line nested deeper is refused where it goes too deep.
void TestInvoke::deepRequestLines_data()
{
    QTest::addColumn<int>("depth"); // of the record sent
    QTest::addColumn<bool>("taken");
    const int bound = morvanta::jsonformat::maxNesting;
    QTest::newRow("just below the bound") << bound - 1 << true;
    QTest::newRow("at the bound") << bound << true;
    QTest::newRow("just above the bound") << bound + 1 << false;
    QTest::newRow("100000 levels") << 100'000 << false;
}

void TestInvoke::deepRequestLines()
{
    QFETCH(int, depth);
    QFETCH(bool, taken);
    const int bound = morvanta::jsonformat::maxNesting;
    TempStore store;
    store.configure();
    const QByteArray prefix = R"({"command": "db_set", "args": {"schema": "days", "id": "r", "data": )";
    const QByteArray request =
        prefix + QByteArray::fromStdString(morvanta::testing::nestedText(depth, Nest::Objects)) + "}}\n";
    const QByteArray get = R"({"command": "db_get", "args": {"schema": "days", "id": "r"}})" "\n";
    const QStringList lines = runTool(request + get);
    QCOMPARE(lines.size(), 2);
    if (!taken) {
        // The bracket of the record's level bound + 1 is the line's bound + 3.
        const int lineBound = bound + 2;
        const qsizetype column =
            prefix.size() + static_cast<qsizetype>(morvanta::testing::openingOfLevel(bound + 1, Nest::Objects)) + 1;
        QCOMPARE(lines[0], QStringLiteral("{\"error\":\"Invalid request: parse error at line 1, column %1: arrays and "
                                          "objects nested deeper than %2 levels\"}")
                               .arg(column)
                               .arg(lineBound));
        QCOMPARE(lines[1], QStringLiteral("{\"ok\":null}"));
        QVERIFY(!std::filesystem::exists(store.database() / "days"));
        return;
    }
    QCOMPARE(lines[0], QStringLiteral("{\"ok\":null}"));
    const morvanta::Json sent = morvanta::testing::nestedValue(depth, Nest::Objects);
    QCOMPARE(lines[1], answerLine(morvanta::Outcome::success(sent)));
}

QTEST_GUILESS_MAIN(TestInvoke)
#include "tst_invoke.moc"
