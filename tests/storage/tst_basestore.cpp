#include "storage/BaseStore.h"
#include "storage/StateFolder.h"
#include "support/EnvironmentVariable.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"

#include <QTest>

using morvanta::BaseStore;
using morvanta::Json;
using morvanta::RecordChange;
using morvanta::testing::EnvironmentVariable;
using morvanta::testing::TempStore;
namespace fs = std::filesystem;

class TestBaseStore : public QObject {
    Q_OBJECT
private slots:
    void stateFolder_data();
    void stateFolder();
    void entryRoundTripWithItsBytes();
    void entryBelongsToItsDatabaseFolder();
    void unreadableFileIsNoEntry();
    void namesAreChecked_data();
    void namesAreChecked();
};

void TestBaseStore::stateFolder_data()
{
    QTest::addColumn<QByteArray>("state"); // XDG_STATE_HOME; "-" for unset
    QTest::addColumn<QString>("expected"); // below HOME="/home/ann"

    QTest::newRow("XDG_STATE_HOME") << QByteArray("/var/state") << "/var/state/morvanta";
    QTest::newRow("unset") << QByteArray("-") << "/home/ann/.local/state/morvanta";
    QTest::newRow("empty") << QByteArray("") << "/home/ann/.local/state/morvanta";
    QTest::newRow("relative: ignored") << QByteArray("state") << "/home/ann/.local/state/morvanta";
}

void TestBaseStore::stateFolder()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, expected);
    EnvironmentVariable home("HOME", "/home/ann");
    EnvironmentVariable xdg("XDG_STATE_HOME", state);
    if (state == "-")
        qunsetenv("XDG_STATE_HOME");
    const auto folder = morvanta::stateFolder();
    QVERIFY(folder);
    QCOMPARE(QString::fromStdString(folder->string()), expected);
}

// The entry goes to the state folder, crash-safely and in the record
// format, with the database folder it belongs to; nothing goes to the
// database folder.
void TestBaseStore::entryRoundTripWithItsBytes()
{
    TempStore store;
    store.configure();
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, Json());

    const Json entry = Json::parse(R"({"base": {"tasks": []}, "written": {"notes": "n", "tasks": []}})");
    const auto written = BaseStore::update("days", "2025-03-14", [&entry](const Json &current) {
        return current.is_null() ? RecordChange::write(entry) : RecordChange::refuse("there was one");
    });
    QVERIFY2(written.ok, written.error.c_str());
    QCOMPARE_JSON(written.value["record"], entry);
    QCOMPARE_JSON(written.value["written"], Json(true));

    const fs::path file = store.stateDir() / "base" / "days" / "2025-03-14.json";
    QCOMPARE(TempStore::readFile(file), "{\n  \"database\": \"" + store.database().string() +
                                            "\",\n  \"entry\": {\n    \"base\": {\n      \"tasks\": []\n    },\n"
                                            "    \"written\": {\n      \"notes\": \"n\",\n      \"tasks\": []\n    }\n  }\n}");
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, entry);
    QVERIFY(!fs::exists(store.database() / "days"));

    // The change sees the entry, not the file's wrapping; keeping writes nothing.
    Json seen;
    const auto kept = BaseStore::update("days", "2025-03-14", [&seen](const Json &current) {
        seen = current;
        return RecordChange::keep();
    });
    QVERIFY(kept.ok);
    QCOMPARE_JSON(seen, entry);
    QCOMPARE_JSON(kept.value["written"], Json(false));
    QCOMPARE_JSON(kept.value["record"], entry);
}

// Another database folder's entry for the same id is none, and the next
// write takes its place.
void TestBaseStore::entryBelongsToItsDatabaseFolder()
{
    TempStore store;
    store.configure();
    const auto put = [](const Json &entry) {
        return BaseStore::update("days", "2025-03-14", [entry](const Json &) { return RecordChange::write(entry); });
    };
    QVERIFY(put(Json{{"base", {{"inOffice", true}}}}).ok);

    const fs::path other = store.root() / "other-db";
    fs::create_directories(other);
    store.configureFolder(other);
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, Json());
    Json seen = "untouched";
    QVERIFY(BaseStore::update("days", "2025-03-14", [&seen](const Json &current) {
                seen = current;
                return RecordChange::keep();
            }).ok);
    QCOMPARE_JSON(seen, Json());

    QVERIFY(put(Json{{"base", {{"inOffice", false}}}}).ok);
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, (Json{{"base", {{"inOffice", false}}}}));
    store.configure();
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, Json());
}

// A file cut short (or not JSON at all) only ever helped: it counts as no
// entry and is written over.
void TestBaseStore::unreadableFileIsNoEntry()
{
    TempStore store;
    store.configure();
    const fs::path file = store.stateDir() / "base" / "days" / "2025-03-14.json";
    TempStore::writeFile(file, "{\"database\": \"" + store.database().string() + "\", \"entry\": {\"ba");
    const auto read = BaseStore::get("days", "2025-03-14");
    QVERIFY(read.ok);
    QCOMPARE_JSON(read.value, Json());
    const auto written = BaseStore::update("days", "2025-03-14", [](const Json &current) {
        return current.is_null() ? RecordChange::write(Json{{"base", Json::object()}}) : RecordChange::keep();
    });
    QVERIFY2(written.ok, written.error.c_str());
    QCOMPARE_JSON(BaseStore::get("days", "2025-03-14").value, (Json{{"base", Json::object()}}));
}

void TestBaseStore::namesAreChecked_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("error");

    QTest::newRow("id leaving the folder") << "days" << "../x" << "Invalid id: path traversal not allowed";
    QTest::newRow("schema leaving the folder") << "../days" << "x" << "Invalid schema: path traversal not allowed";
    QTest::newRow("no id") << "days" << "" << "A kept version needs a schema and an id";
}

void TestBaseStore::namesAreChecked()
{
    QFETCH(QString, schema);
    QFETCH(QString, id);
    QFETCH(QString, error);
    TempStore store;
    store.configure();
    const auto read = BaseStore::get(schema.toStdString(), id.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(QString::fromStdString(read.error), error);
    const auto written = BaseStore::update(schema.toStdString(), id.toStdString(),
                                           [](const Json &) { return RecordChange::write(Json::object()); });
    QVERIFY(!written.ok);
    QCOMPARE(QString::fromStdString(written.error), error);
    QVERIFY(!fs::exists(store.stateDir()));
}

QTEST_GUILESS_MAIN(TestBaseStore)
#include "tst_basestore.moc"
