#include "host/CommandRouter.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "support/JsonCompare.h"
#include "support/NestedJson.h"
#include "support/TempStore.h"

#include <QTest>

#include <filesystem>

using morvanta::CommandRouter;
using morvanta::Json;
using morvanta::Outcome;
using morvanta::RecordChange;
using morvanta::RecordChangeFn;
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
    void updateAnswersAsTheStore_data();
    void updateAnswersAsTheStore();
    void updateSettingsAnswersAsTheStore_data();
    void updateSettingsAnswersAsTheStore();
    void scanAnswersAsTheStore_data();
    void scanAnswersAsTheStore();
};

namespace {

// The change operations of the typed-entry tables: "write" works the new
// record out from the stored one, `made` from nothing.
RecordChangeFn changeNamed(const QString &name, const Json &made, const char *key, const Json &value)
{
    if (name == "write")
        return [=](const Json &current) {
            Json next = current.is_null() ? made : current;
            next[key] = value;
            return RecordChange::write(next);
        };
    if (name == "write as is")
        return [=](const Json &) { return RecordChange::write(made); };
    if (name == "keep")
        return [](const Json &) { return RecordChange::keep(); };
    return [](const Json &) { return RecordChange::refuse("the day moved on"); };
}

// Two answers of an update, the same but for the version when the file was
// written twice (each write puts a new file in place).
void compareUpdateAnswers(const Outcome &got, const Outcome &expected, bool rewritten)
{
    QCOMPARE(got.ok, expected.ok);
    QCOMPARE(QString::fromStdString(got.error), QString::fromStdString(expected.error));
    Json gotValue = got.value;
    Json expectedValue = expected.value;
    if (rewritten) {
        QCOMPARE(gotValue.at("version").is_string(), expectedValue.at("version").is_string());
        gotValue.erase("version");
        expectedValue.erase("version");
    }
    QCOMPARE_JSON(gotValue, expectedValue);
}

bool wrote(const Outcome &outcome)
{
    return outcome.ok && outcome.value.at("written").get<bool>();
}

} // namespace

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

// The typed entries answer what the stores answer: each row runs the
// store's own function on a fixture, lays the fixture again when that wrote
// it, and runs the router's entry on it.
void TestCommandRouter::updateAnswersAsTheStore_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("stored"); // the record file's text; empty: no file
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fails");
    QTest::newRow("a new record") << "2025-03-14" << "" << "write" << false;
    QTest::newRow("a record changed") << "2025-03-14" << R"({"n": 1, "id": "x"})" << "write" << false;
    QTest::newRow("a record kept") << "2025-03-14" << R"({"n": 1})" << "keep" << false;
    QTest::newRow("a change refused") << "2025-03-14" << R"({"n": 1})" << "refuse" << false;
    QTest::newRow("a damaged record") << "2025-03-14" << R"({"n": )" << "write" << true;
    QTest::newRow("an id out of the folder") << "../2025-03-14" << "" << "write" << true;
}

void TestCommandRouter::updateAnswersAsTheStore()
{
    QFETCH(QString, id);
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(bool, fails);
    TempStore store;
    store.configure();
    const std::filesystem::path file = store.database() / "days" / (id.toStdString() + ".json");
    const auto lay = [&] {
        std::filesystem::remove_all(store.database() / "days");
        if (!stored.isEmpty())
            TempStore::writeFile(file, stored.toStdString());
    };
    const RecordChangeFn fn = changeNamed(change, Json{{"n", 0}}, "done", true);

    lay();
    const Outcome expected = morvanta::RecordStore::dbUpdate("days", id.toStdString(), fn);
    QCOMPARE(expected.ok, !fails);
    QCOMPARE(expected.error.empty(), !fails);
    const std::string expectedBytes = TempStore::readFile(file);
    const bool rewritten = wrote(expected);
    if (rewritten)
        lay();
    const Outcome got = CommandRouter().update("days", id.toStdString(), fn);
    compareUpdateAnswers(got, expected, rewritten);
    QCOMPARE(TempStore::readFile(file), expectedBytes);
}

void TestCommandRouter::updateSettingsAnswersAsTheStore_data()
{
    QTest::addColumn<QString>("stored"); // "none", "configured" or the file's text
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("fails");
    QTest::newRow("the first settings") << "none" << "write" << false;
    QTest::newRow("settings changed") << "configured" << "write" << false;
    QTest::newRow("settings kept") << "configured" << "keep" << false;
    QTest::newRow("a change refused") << "configured" << "refuse" << false;
    QTest::newRow("not a settings record") << "configured" << "write as is" << true;
    QTest::newRow("a damaged settings file") << R"({"database": )" << "keep" << true;
}

void TestCommandRouter::updateSettingsAnswersAsTheStore()
{
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(bool, fails);
    TempStore store;
    const CommandRouter router;
    QCOMPARE(router.settingsFilePath().value_or(std::filesystem::path()), store.settingsFile());
    const auto lay = [&] {
        std::filesystem::remove_all(store.configDir());
        if (stored == "configured")
            store.configure();
        else if (stored != "none")
            store.writeSettings(stored.toStdString());
    };
    // "write as is" stores a record without its database folder.
    const Json made = change == "write as is" ? Json{{"theme", "light"}}
                                              : Json{{"database", {{"url", store.database().string()}}}};
    const RecordChangeFn fn = changeNamed(change, made, "theme", "dark");

    lay();
    const Outcome expected = morvanta::SettingsStore::updateSettings(fn);
    QCOMPARE(expected.ok, !fails);
    QCOMPARE(expected.error.empty(), !fails);
    const std::string expectedBytes = TempStore::readFile(store.settingsFile());
    const bool rewritten = wrote(expected);
    if (rewritten)
        lay();
    const Outcome got = router.updateSettings(fn);
    compareUpdateAnswers(got, expected, rewritten);
    QCOMPARE(TempStore::readFile(store.settingsFile()), expectedBytes);
}

void TestCommandRouter::scanAnswersAsTheStore_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QStringList>("files"); // "name=content" in the days folder
    QTest::newRow("records and a damaged one")
        << "days" << QStringList{"a.json={\"n\": 1}", "b.json={\"n\": ", "c.json=[1, {\"id\": 2}]"};
    QTest::newRow("no folder") << "labels" << QStringList{"a.json={}"};
    QTest::newRow("a schema out of the database") << "../days" << QStringList{"a.json={}"};
}

void TestCommandRouter::scanAnswersAsTheStore()
{
    QFETCH(QString, schema);
    QFETCH(QStringList, files);
    TempStore store;
    store.configure();
    for (const QString &file : files) {
        const qsizetype at = file.indexOf('=');
        TempStore::writeFile(store.database() / "days" / file.left(at).toStdString(), file.mid(at + 1).toStdString());
    }

    const Outcome expected = morvanta::RecordStore::dbScan(schema.toStdString());
    const Outcome got = CommandRouter().scan(schema.toStdString());
    QCOMPARE(got.ok, expected.ok);
    QCOMPARE(QString::fromStdString(got.error), QString::fromStdString(expected.error));
    // The records come as the store keeps them, not copied into `value`.
    QCOMPARE_JSON(got.value, nullptr);
    QCOMPARE(bool(got.scan), got.ok);
    if (got.scan)
        QCOMPARE_JSON(morvanta::RecordStore::scanJson(*got.scan), expected.value);
}

QTEST_GUILESS_MAIN(TestCommandRouter)
#include "tst_commandrouter.moc"
