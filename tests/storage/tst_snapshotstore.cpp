// Snapshots in the state folder: what one holds, the bounds that prune
// them, what a restore would change, and the snapshot of the first write
// of each day. XDG_STATE_HOME points at a temporary folder (TempStore).

#include "storage/SnapshotStore.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"

#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

using morvanta::Json;
using morvanta::SnapshotRecord;
using morvanta::SnapshotStore;
using morvanta::testing::TempStore;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// Noon local time of a day: far from any month's edge in every zone.
Clock::time_point noon(int year, int month, int day)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

// The snapshots' local days (manifest "day"), latest first.
QStringList listedDays()
{
    QStringList days;
    const auto listed = SnapshotStore::list();
    for (const Json &snapshot : listed.value)
        days << QString::fromStdString(snapshot.value("day", ""));
    return days;
}

const std::vector<SnapshotRecord> kDay{{"days", "2025-03-14"}};

// Sets the bounds for one test and puts the usual ones back after it.
struct BoundsFor {
    explicit BoundsFor(SnapshotStore::Bounds bounds) { SnapshotStore::setBounds(bounds); }
    ~BoundsFor() { SnapshotStore::setBounds({}); }
};

} // namespace

class TestSnapshotStore : public QObject {
    Q_OBJECT
private slots:
    void defaultBounds();
    void takeCopiesRecordsAndWritesTheManifest();
    void nothingToCopyTakesNothing();
    void settingsFileIsHeldWhenAsked();
    void latestAndOnePerMonthAreKept();
    void sizeBoundDropsTheOldestButNeverTheLatest();
    void previewComparesWithTheFolderNow();
    void readAnswersTheHeldRecords();
    void leftoversAreClearedAndNeverListed();
    void namesOutsideTheFolderAreRefused_data();
    void namesOutsideTheFolderAreRefused();
    void firstWriteOfTheDay();
};

void TestSnapshotStore::defaultBounds()
{
    const SnapshotStore::Bounds bounds = SnapshotStore::bounds();
    QCOMPARE(bounds.latest, std::size_t(30));
    QCOMPARE(bounds.totalBytes, std::uintmax_t(200) * 1024 * 1024);
}

void TestSnapshotStore::takeCopiesRecordsAndWritesTheManifest()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{\n  \"notes\": \"a\"\n}");
    TempStore::writeFile(store.database() / "days" / "2025-03-14 copy.json", "{\"notes\": \"b\"}");
    const auto when = noon(2025, 3, 14);

    const auto taken = SnapshotStore::take(
        "merge", {{"days", "2025-03-14"}, {"days", "2025-03-14 copy"}, {"days", "2025-03-15"}, {"days", "2025-03-14"}},
        false, when);

    QVERIFY2(taken.ok, taken.error.c_str());
    const std::string name = taken.value.value("name", "");
    const fs::path folder = store.snapshots() / name;
    QCOMPARE(TempStore::readFile(folder / "days" / "2025-03-14.json"), std::string("{\n  \"notes\": \"a\"\n}"));
    QCOMPARE(TempStore::readFile(folder / "days" / "2025-03-14 copy.json"), std::string("{\"notes\": \"b\"}"));
    QVERIFY(!fs::exists(folder / "days" / "2025-03-15.json"));
    QVERIFY(!fs::exists(folder / "settings.json"));
    Json manifest = Json::parse(TempStore::readFile(folder / "manifest.json"));
    QCOMPARE(QString::fromStdString(manifest.value("taken", "")).left(10), QStringLiteral("2025-03-14"));
    QVERIFY(QString::fromStdString(manifest.value("taken", "")).endsWith('Z'));
    manifest.erase("taken");
    const long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    Json expected = Json::parse(R"({
        "format": 1, "day": "2025-03-14", "reason": "merge", "bytes": 32,
        "records": [{"schema": "days", "id": "2025-03-14", "bytes": 18},
                    {"schema": "days", "id": "2025-03-14 copy", "bytes": 14}]})");
    expected["takenMs"] = millis;
    expected["database"] = store.database().string();
    QCOMPARE_JSON(manifest, expected);

    const auto listed = SnapshotStore::list();
    QVERIFY(listed.ok);
    QCOMPARE(listed.value.size(), std::size_t(1));
    QCOMPARE(listed.value[0].value("name", ""), name);
    QCOMPARE_JSON(listed.value[0]["records"],
                  Json::parse(R"([{"schema": "days", "id": "2025-03-14"}, {"schema": "days", "id": "2025-03-14 copy"}])"));
    QCOMPARE(listed.value[0].value("settings", true), false);
    // Only the snapshot is in the folder: nothing left from writing it.
    QCOMPARE(std::distance(fs::directory_iterator(store.snapshots()), fs::directory_iterator()), 1);
}

void TestSnapshotStore::nothingToCopyTakesNothing()
{
    TempStore store;
    store.configure();
    const auto taken = SnapshotStore::take("import", kDay, false);
    QVERIFY(taken.ok);
    QVERIFY(taken.value.contains("name") && taken.value["name"].is_null());
    QVERIFY(!fs::exists(store.snapshots()) || fs::is_empty(store.snapshots()));

    // A folder with a record's name is no record either.
    fs::create_directories(store.database() / "days" / "2025-03-14.json");
    const auto folder = SnapshotStore::take("import", kDay, false);
    QVERIFY2(folder.ok, folder.error.c_str());
    QVERIFY(folder.value["name"].is_null());

    const auto refused = SnapshotStore::take("import", {{"days", "../x"}}, false);
    QVERIFY(!refused.ok);
}

void TestSnapshotStore::settingsFileIsHeldWhenAsked()
{
    TempStore store;
    store.configure();
    const std::string settings = TempStore::readFile(store.settingsFile());
    const auto taken = SnapshotStore::take("database", {}, true);
    QVERIFY2(taken.ok, taken.error.c_str());
    const fs::path folder = store.snapshots() / taken.value.value("name", "");
    QCOMPARE(TempStore::readFile(folder / "settings.json"), settings);
    QCOMPARE(SnapshotStore::list().value[0].value("settings", false), true);

    // The settings change, then the preview and the read of the snapshot.
    store.configureFolder(store.root() / "elsewhere");
    const auto preview = SnapshotStore::preview(taken.value.value("name", ""));
    QVERIFY2(preview.ok, preview.error.c_str());
    QCOMPARE_JSON(preview.value, Json::parse(R"({"records": [], "settings": "changed"})"));
    const auto read = SnapshotStore::read(taken.value.value("name", ""));
    QVERIFY(read.ok);
    QCOMPARE_JSON(read.value["settings"], Json::parse(settings));
}

void TestSnapshotStore::latestAndOnePerMonthAreKept()
{
    TempStore store;
    store.configure();
    BoundsFor bounds({3, std::uintmax_t(1) << 30});
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{}");
    for (const auto &[month, day] : std::vector<std::pair<int, int>>{
             {1, 5}, {1, 20}, {2, 3}, {2, 10}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}) {
        const auto taken = SnapshotStore::take("day", kDay, false, noon(2025, month, day));
        QVERIFY2(taken.ok, taken.error.c_str());
    }
    // The latest three, then the latest of February and of January; the
    // other two of March are neither.
    QCOMPARE(listedDays(), QStringList({"2025-03-04", "2025-03-03", "2025-03-02", "2025-02-10", "2025-01-20"}));
    QCOMPARE(std::distance(fs::directory_iterator(store.snapshots()), fs::directory_iterator()), 5);
}

void TestSnapshotStore::sizeBoundDropsTheOldestButNeverTheLatest()
{
    TempStore store;
    store.configure();
    const std::string record(1000, ' ');
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{" + record + "}");
    {
        // Room for two and a half.
        BoundsFor bounds({30, 2500});
        for (int day = 1; day <= 4; ++day)
            QVERIFY(SnapshotStore::take("day", kDay, false, noon(2025, 3, day)).ok);
        QCOMPARE(listedDays(), QStringList({"2025-03-04", "2025-03-03"}));
    }
    {
        // Room for none: the latest stays all the same.
        BoundsFor bounds({30, 10});
        QVERIFY(SnapshotStore::take("day", kDay, false, noon(2025, 3, 5)).ok);
        QCOMPARE(listedDays(), QStringList({"2025-03-05"}));
    }
}

void TestSnapshotStore::previewComparesWithTheFolderNow()
{
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    TempStore::writeFile(days / "a.json", "{\n  \"notes\": \"a\"\n}");
    TempStore::writeFile(days / "b.json", "{}");
    TempStore::writeFile(days / "c.json", "{\n  \"n\": 1,\n  \"m\": 2\n}");
    TempStore::writeFile(days / "d.json", "[]");
    const auto taken = SnapshotStore::take("import", {{"days", "a"}, {"days", "b"}, {"days", "c"}, {"days", "d"}}, false);
    QVERIFY(taken.ok);

    TempStore::writeFile(days / "a.json", "{\n  \"notes\": \"changed\"\n}");
    fs::remove(days / "b.json");
    // The same record in other bytes.
    TempStore::writeFile(days / "c.json", "{\"m\": 2, \"n\": 1}");

    const auto preview = SnapshotStore::preview(taken.value.value("name", ""));
    QVERIFY2(preview.ok, preview.error.c_str());
    QCOMPARE_JSON(preview.value, Json::parse(R"({"settings": null, "records": [
        {"schema": "days", "id": "a", "status": "changed"},
        {"schema": "days", "id": "b", "status": "missing"},
        {"schema": "days", "id": "c", "status": "same"},
        {"schema": "days", "id": "d", "status": "same"}]})"));

    QVERIFY(!SnapshotStore::preview("20250101T000000.000Z").ok);
}

void TestSnapshotStore::readAnswersTheHeldRecords()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{\"tasks\": [{\"id\": \"t\"}]}");
    const auto taken = SnapshotStore::take("import", kDay, false);
    const std::string name = taken.value.value("name", "");
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{}");

    const auto read = SnapshotStore::read(name);
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE_JSON(read.value, Json::parse(R"({"settings": null, "records": [
        {"schema": "days", "id": "2025-03-14", "data": {"tasks": [{"id": "t"}]}}]})"));

    // A held copy that was damaged since is refused, naming it.
    TempStore::writeFile(store.snapshots() / name / "days" / "2025-03-14.json", "{\"tasks\": ");
    const auto damaged = SnapshotStore::read(name);
    QVERIFY(!damaged.ok);
    QVERIFY2(damaged.error.find("days/2025-03-14 cannot be read") != std::string::npos, damaged.error.c_str());
}

void TestSnapshotStore::leftoversAreClearedAndNeverListed()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{}");
    // A take that died long ago, one under way in another run of the
    // program, and a folder that is not a snapshot.
    const fs::path dead = store.snapshots() / ".taking-20250101T000000.000Z-1";
    const fs::path underWay = store.snapshots() / ".taking-20250101T000000.000Z-2";
    const fs::path stranger = store.snapshots() / "notes";
    TempStore::writeFile(dead / "days" / "x.json", "{}");
    TempStore::writeFile(underWay / "days" / "x.json", "{}");
    TempStore::writeFile(stranger / "a.txt", "");
    const utimbuf old{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    QCOMPARE(::utime(dead.c_str(), &old), 0);

    QVERIFY(SnapshotStore::take("day", kDay, false).ok);

    QVERIFY(!fs::exists(dead));
    QVERIFY(fs::exists(underWay));
    QVERIFY(fs::exists(stranger / "a.txt"));
    QCOMPARE(SnapshotStore::list().value.size(), std::size_t(1));
}

void TestSnapshotStore::namesOutsideTheFolderAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "..";
    QTest::newRow("path") << "../../config/morvanta";
    QTest::newRow("leftover") << ".taking-x";
    QTest::newRow("empty") << "";
}

void TestSnapshotStore::namesOutsideTheFolderAreRefused()
{
    QFETCH(QString, name);
    TempStore store;
    store.configure();
    QVERIFY(!SnapshotStore::preview(name.toStdString()).ok);
    QVERIFY(!SnapshotStore::read(name.toStdString()).ok);
}

void TestSnapshotStore::firstWriteOfTheDay()
{
    TempStore store;
    store.configure();
    SnapshotStore::forgetDayOfUse();
    auto forget = qScopeGuard([] { SnapshotStore::forgetDayOfUse(); });
    const fs::path days = store.database() / "days";

    // A record that is not there yet gives nothing to copy: the day waits.
    SnapshotStore::beforeWrite("days", "2025-03-14");
    QCOMPARE(SnapshotStore::list().value.size(), std::size_t(0));

    TempStore::writeFile(days / "2025-03-14.json", "{\"notes\": \"morning\"}");
    SnapshotStore::beforeWrite("days", "2025-03-14");
    TempStore::writeFile(days / "2025-03-14.json", "{\"notes\": \"noon\"}");
    SnapshotStore::beforeWrite("days", "2025-03-14");
    const auto listed = SnapshotStore::list();
    QCOMPARE(listed.value.size(), std::size_t(1));
    QCOMPARE(listed.value[0].value("reason", ""), "day");
    const fs::path held = store.snapshots() / listed.value[0].value("name", "") / "days" / "2025-03-14.json";
    QCOMPARE(TempStore::readFile(held), std::string("{\"notes\": \"morning\"}"));

    // Another run of the program the same day finds it taken.
    SnapshotStore::forgetDayOfUse();
    SnapshotStore::beforeWrite("days", "2025-03-14");
    QCOMPARE(SnapshotStore::list().value.size(), std::size_t(1));

    // The settings are a record like any other here.
    TempStore fresh;
    fresh.configure();
    SnapshotStore::forgetDayOfUse();
    SnapshotStore::beforeWrite({}, {});
    QCOMPARE(SnapshotStore::list().value.size(), std::size_t(1));
    QCOMPARE(SnapshotStore::list().value[0].value("settings", false), true);
}

QTEST_GUILESS_MAIN(TestSnapshotStore)
#include "tst_snapshotstore.moc"
