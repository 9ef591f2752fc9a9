#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"
#include "support/JsonCompare.h"
#include "support/NestedJson.h"
#include "support/TempStore.h"

#include <QTest>

using morvanta::CommandRouter;
using morvanta::Json;
using morvanta::testing::Nest;
using morvanta::testing::TempStore;

class TestCommandRouter : public QObject {
    Q_OBJECT
private slots:
    void greet();
    void badArgumentsAreRefusedBeforeTheHandler_data();
    void badArgumentsAreRefusedBeforeTheHandler();
    void extraKeysAreIgnored();
    void deepArgumentsAreRefused_data();
    void deepArgumentsAreRefused();
    void wholeRoundTrip();
    void exportFileReplacesWhole();
};

void TestCommandRouter::greet()
{
    const auto outcome = CommandRouter().handle("greet", Json{{"name", "Ada"}});
    QVERIFY(outcome.ok);
    QCOMPARE_JSON(outcome.value, "Hello, Ada! You've been greeted from C++!");
}

void TestCommandRouter::badArgumentsAreRefusedBeforeTheHandler_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unknown command") << "enable_modern_window_style"
                                     << R"({"window": "main", "cornerRadius": 12, "offsetX": 0, "offsetY": 0})"
                                     << "Unknown command: enable_modern_window_style";
    QTest::newRow("db_get without id") << "db_get" << R"({"schema": "days"})"
                                       << "Invalid arguments for command db_get: key `id` is missing";
    QTest::newRow("snake_case key is not currentId")
        << "db_get_previous" << R"({"schema": "days", "current_id": "2025-01-01"})"
        << "Invalid arguments for command db_get_previous: key `currentId` is missing";
    QTest::newRow("number for a string") << "db_set" << R"({"schema": "days", "id": 5, "data": {}})"
                                         << "Invalid arguments for command db_set: key `id` must be a string";
    QTest::newRow("null for a string") << "db_list" << R"({"schema": null})"
                                       << "Invalid arguments for command db_list: key `schema` must be a string";
    QTest::newRow("db_scan without schema") << "db_scan" << R"({"schem": "days"})"
                                            << "Invalid arguments for command db_scan: key `schema` is missing";
    QTest::newRow("db_set without data") << "db_set" << R"({"schema": "days", "id": "x"})"
                                         << "Invalid arguments for command db_set: key `data` is missing";
    QTest::newRow("greet without name") << "greet" << "{}"
                                        << "Invalid arguments for command greet: key `name` is missing";
    QTest::newRow("ensure_database_dir with array")
        << "ensure_database_dir" << R"({"path": ["/tmp/x"]})"
        << "Invalid arguments for command ensure_database_dir: key `path` must be a string";
    QTest::newRow("config without database")
        << "save_settings" << R"({"config": {"theme": "dark"}})"
        << "Invalid arguments for command save_settings: key `config` is not a settings record: missing field `database`";
    QTest::newRow("config with wrong target type")
        << "save_settings" << R"({"config": {"database": {"url": "/d"}, "inOfficeTargetDays": "60"}})"
        << "Invalid arguments for command save_settings: key `config` is not a settings record: "
           "invalid type for `inOfficeTargetDays`: expected a number, found a string";
    QTest::newRow("arguments not an object") << "settings" << "[]"
                                             << "Invalid arguments for command settings: arguments must be a JSON object";
}

void TestCommandRouter::badArgumentsAreRefusedBeforeTheHandler()
{
    QFETCH(QString, command);
    QFETCH(QString, args);
    QFETCH(QString, expected);
    TempStore store;
    store.configure();
    const QStringList before = store.allEntries();

    const auto outcome = CommandRouter().handle(command.toStdString(), Json::parse(args.toStdString()));
    QVERIFY(!outcome.ok);
    QCOMPARE(QString::fromStdString(outcome.error), expected);
    QCOMPARE(store.allEntries(), before); // nothing read into being or written
}

void TestCommandRouter::extraKeysAreIgnored()
{
    TempStore store;
    store.configure();
    const CommandRouter router;
    auto outcome = router.handle("db_set", Json::parse(R"({"schema": "days", "id": "a", "data": 1, "extra": true})"));
    QVERIFY2(outcome.ok, outcome.error.c_str());
    outcome = router.handle("db_get", Json::parse(R"({"schema": "days", "id": "a", "currentId": 3})"));
    QCOMPARE_JSON(outcome.value, 1);
}

// A JSON argument nests at most as deep as a record file may: a record or
// settings record deeper than that is refused before its command runs, as
// everything that reads, writes or walks it would recurse that deep.
void TestCommandRouter::deepArgumentsAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("depth"); // of the argument's value
    QTest::addColumn<bool>("refused");
    const int bound = morvanta::jsonformat::maxNesting;
    for (const char *command : {"db_set", "save_settings"}) {
        QTest::addRow("%s just below the bound", command) << command << bound - 1 << false;
        QTest::addRow("%s at the bound", command) << command << bound << false;
        QTest::addRow("%s just above the bound", command) << command << bound + 1 << true;
        QTest::addRow("%s, 20000 levels", command) << command << 20'000 << true;
    }
}

void TestCommandRouter::deepArgumentsAreRefused()
{
    QFETCH(QString, command);
    QFETCH(int, depth);
    QFETCH(bool, refused);
    TempStore store;
    store.configure();
    const std::string settingsBefore = TempStore::readFile(store.settingsFile());
    const CommandRouter router;

    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        Json args = Json::object();
        const char *key = nullptr;
        if (command == "db_set") {
            key = "data";
            args = Json{{"schema", "days"}, {"id", "deep"}};
            args["data"] = morvanta::testing::nestedValue(depth, kind);
        } else {
            // A settings record whose unknown key holds the deep part.
            key = "config";
            Json config = Json{{"database", {{"url", store.database().string()}}}};
            config["deep"] = morvanta::testing::nestedValue(depth - 1, kind);
            args["config"] = std::move(config);
        }
        const QStringList before = store.allEntries();
        const auto outcome = router.handle(command.toStdString(), args);
        if (refused) {
            QVERIFY(!outcome.ok);
            QCOMPARE(QString::fromStdString(outcome.error),
                     QStringLiteral("Invalid arguments for command %1: key `%2` holds arrays and objects nested "
                                    "deeper than %3 levels")
                         .arg(command, key)
                         .arg(morvanta::jsonformat::maxNesting));
            QCOMPARE(store.allEntries(), before);
            QCOMPARE(TempStore::readFile(store.settingsFile()), settingsBefore);
            continue;
        }
        QVERIFY2(outcome.ok, outcome.error.c_str());
        if (command == "db_set")
            QCOMPARE_JSON(router.handle("db_get", Json{{"schema", "days"}, {"id", "deep"}}).value, args["data"]);
        else
            QCOMPARE_JSON(router.handle("settings", Json::object()).value["database"], args["config"]["database"]);
    }
}

void TestCommandRouter::wholeRoundTrip()
{
    TempStore store;
    const CommandRouter router;
    QCOMPARE_JSON(router.handle("settings", Json::object()).value, nullptr);
    const std::string db = store.database().string();
    QVERIFY(router.handle("ensure_database_dir", Json{{"path", db}}).ok);
    QVERIFY(router.handle("save_settings", Json{{"config", {{"database", {{"url", db}}}, {"theme", "dark"}}}}).ok);
    QCOMPARE_JSON(router.handle("settings", Json::object()).value, Json::parse(R"({"database": {"url": ")" + db +
                                                                               R"("}, "theme": "dark"})"));
    QVERIFY(router.handle("db_set", Json{{"schema", "labels"}, {"id", "x"}, {"data", {{"name", "X"}}}}).ok);
    QCOMPARE_JSON(router.handle("db_list", Json{{"schema", "labels"}}).value,
                  Json::parse(R"([{"id": "x", "name": "X"}])"));
    Json scan = router.handle("db_scan", Json{{"schema", "labels"}}).value;
    QVERIFY(scan["modified"]["x.json"].is_number_integer());
    scan.erase("modified");
    QVERIFY(scan["versions"]["x.json"].is_string());
    scan.erase("versions");
    QCOMPARE_JSON(scan, Json::parse(R"({"records": [{"id": "x", "name": "X"}], "failures": []})"));
    QVERIFY(router.handle("db_delete", Json{{"schema", "labels"}, {"id", "x"}}).ok);
    QCOMPARE_JSON(router.handle("db_get", Json{{"schema", "labels"}, {"id", "x"}}).value, nullptr);
    QCOMPARE_JSON(router.handle("db_get_previous", Json{{"schema", "labels"}, {"currentId", "x"}}).value, nullptr);
}

void TestCommandRouter::exportFileReplacesWhole()
{
    TempStore store; // no settings needed: the path is the person's choice
    const std::filesystem::path folder = store.root() / "exports";
    const std::string path = (folder / "days.csv").string();
    CommandRouter router;

    // No folder there: fails and leaves nothing behind.
    auto outcome = router.handle("export_file", Json{{"path", path}, {"text", "a"}});
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.error.rfind("Could not write " + path + ": ", 0) == 0, outcome.error.c_str());
    QVERIFY(!std::filesystem::exists(folder));

    std::filesystem::create_directories(folder);
    TempStore::writeFile(folder / "days.csv", std::string(100, 'x'));
    outcome = router.handle("export_file", Json{{"path", path}, {"text", "Date\r\n2025-03-14 \u00e9\r\n"}});
    QVERIFY2(outcome.ok, outcome.error.c_str());
    QCOMPARE(TempStore::readFile(folder / "days.csv"), std::string("Date\r\n2025-03-14 \u00e9\r\n"));
    QCOMPARE(store.allEntries(), QStringList({"exports", "exports/days.csv"}));

    outcome = router.handle("export_file", Json{{"path", path}});
    QCOMPARE(outcome.error, std::string("Invalid arguments for command export_file: key `text` is missing"));
}

QTEST_GUILESS_MAIN(TestCommandRouter)
#include "tst_commandrouter.moc"
