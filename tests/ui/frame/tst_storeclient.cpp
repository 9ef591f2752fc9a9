#include "host/CommandRouter.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"
#include "storage/RecordStore.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/StoreProblems.h"
#include "ui/frame/UnsavedWrites.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <memory>
#include <optional>

using morvanta::CommandRouter;
using morvanta::Json;
using morvanta::Outcome;
using morvanta::StoreClient;
using morvanta::StoreProblems;
using morvanta::UnsavedWrites;
using morvanta::testing::TempStore;

class TestStoreClient : public QObject {
    Q_OBJECT
private slots:
    void answersArriveLaterAndInOrder();
    void queuedRequestsRunWhileAnAnswerIsTaken();
    void answerForDestroyedContextIsDropped();
    void wrappersUseTheCommandKeys();
    void queuedRequestsAreCarriedOutWhenTheClientGoes();
    void failedWriteStaysUnsavedUntilTheFolderIsBack();
    void newerWriteReplacesTheUnsavedOne();
    void readOfAnUnsavedRecordAnswersWhatWaits();
    void failedReadIsAskedAgainForItsCaller();
    void unsavedUpdatesReachTheFileAsItIsWhenTheFolderIsBack();
    void unsavedSettingsUpdatesReachTheFileAsItIsLater();
    void pendingOnAppliesWhatIsNotOnDiskYet();
    void wholeRecordWriteTakesThePlaceOfFailedChanges();
};

namespace {

// The database folder replaced by a file, as when a drive is unplugged and
// its mount point is left behind; restore() puts the folder back.
class VanishedFolder {
public:
    explicit VanishedFolder(const std::filesystem::path &folder) : m_folder(folder), m_away(folder.string() + ".away")
    {
        std::filesystem::create_directories(m_folder);
        std::filesystem::rename(m_folder, m_away);
        TempStore::writeFile(m_folder, "not a folder");
    }
    void restore()
    {
        std::filesystem::remove(m_folder);
        std::filesystem::rename(m_away, m_folder);
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_away;
};

// The notice's rows, as the window lists them.
struct Problem {
    QString what;
    QString error;
    bool unsaved;
};
std::vector<Problem> rows(const StoreProblems &problems)
{
    std::vector<Problem> out;
    for (int row = 0; row < problems.rowCount(); ++row) {
        const QModelIndex at = problems.index(row);
        out.push_back({at.data(StoreProblems::WhatRole).toString(), at.data(StoreProblems::ErrorRole).toString(),
                       at.data(StoreProblems::UnsavedRole).toBool()});
    }
    return out;
}

bool waitIdle(StoreClient &client)
{
    if (client.pendingCount() == 0)
        return true;
    QSignalSpy idle(&client, &StoreClient::idle);
    return idle.wait(5000);
}

} // namespace

void TestStoreClient::answersArriveLaterAndInOrder()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    QStringList log;
    QObject context;

    // A write followed at once by a read: the read sees the write, because
    // requests are handled one at a time in arrival order.
    writes.dbSet("days", "2025-01-01", Json{{"v", 1}}, &context, [&](const Outcome &o) {
        log << QString("set:%1").arg(o.ok);
    });
    writes.dbGet("days", "2025-01-01", &context, [&](const Outcome &o) {
        log << QString("get:%1").arg(QString::fromStdString(o.value.dump()));
    });
    client.invoke("nope", Json::object(), &context, [&](const Outcome &o) {
        log << QString::fromStdString(o.error);
    });
    log << "returned";
    QCOMPARE(client.pendingCount(), 3);

    QSignalSpy idle(&client, &StoreClient::idle);
    QVERIFY(idle.wait(2000));
    QCOMPARE(log, QStringList({"returned", "set:1", "get:{\"v\":1}", "Unknown command: nope"}));
    QCOMPARE(client.pendingCount(), 0);
}

void TestStoreClient::queuedRequestsRunWhileAnAnswerIsTaken()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    QObject context;
    writes.dbSet("days", "2025-01-01", Json{{"v", 1}}, &context, {});
    writes.dbSet("days", "2025-01-02", Json{{"v", 1}}, &context, {});
    QVERIFY(waitIdle(client));

    // The worker does not wait for the client to take an answer: while the
    // first answer is still being taken on this thread, the worker carries
    // out the requests queued behind it. The first answer's callback waits
    // until the worker is past them all (a marker queued on the worker's
    // thread after them) and then changes the second record behind the
    // client's back: the second read has the record as it was, the write
    // went after it, and the read after the write sees the write.
    QThread *worker = client.findChild<QThread *>();
    QVERIFY(worker);
    QSemaphore workerPastThem;
    bool waitedForTheWorker = false;
    QStringList log;
    auto keep = [&log](const char *name) {
        return [&log, name](const Outcome &o) {
            const Json v = o.value.is_object() ? o.value.value("v", Json()) : o.value;
            log << QString("%1:%2").arg(name, QString::fromStdString(o.ok ? v.dump() : o.error));
        };
    };
    writes.dbGet("days", "2025-01-01", &context, [&](const Outcome &o) {
        keep("first")(o);
        waitedForTheWorker = workerPastThem.tryAcquire(1, 60000);
        TempStore::writeFile(store.database() / "days" / "2025-01-02.json", R"({"v": 2})");
    });
    writes.dbGet("days", "2025-01-02", &context, keep("second"));
    writes.dbSet("days", "2025-01-02", Json{{"v", 3}}, &context, keep("write"));
    writes.dbGet("days", "2025-01-02", &context, keep("after"));
    auto *marker = new QObject;
    marker->moveToThread(worker);
    QMetaObject::invokeMethod(
        marker,
        [&workerPastThem, marker] {
            workerPastThem.release();
            delete marker;
        },
        Qt::QueuedConnection);
    QVERIFY(waitIdle(client));
    QVERIFY(waitedForTheWorker);
    QCOMPARE(log, QStringList({"first:1", "second:1", "write:null", "after:3"}));
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-01-02.json"), std::string(R"({"v": 2})"));
}

void TestStoreClient::answerForDestroyedContextIsDropped()
{
    TempStore store;
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    auto context = std::make_unique<QObject>();
    int calls = 0;
    client.settings(context.get(), [&](const Outcome &) { ++calls; });
    client.settings(nullptr, [&](const Outcome &) { ++calls; });
    context.reset();
    QSignalSpy idle(&client, &StoreClient::idle);
    QVERIFY(idle.wait(2000));
    QCOMPARE(calls, 1);
}

void TestStoreClient::wrappersUseTheCommandKeys()
{
    TempStore store;
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    QObject context;
    std::vector<Outcome> answers;
    auto keep = [&](const Outcome &o) { answers.push_back(o); };
    const std::string db = store.database().string();
    client.ensureDatabaseDir(db, &context, keep);
    writes.saveSettings(Json{{"database", {{"url", db}}}}, &context, keep);
    client.settings(&context, keep);
    writes.dbSet("days", "2025-03-13", Json{{"n", 13}}, &context, keep);
    writes.dbSet("days", "2025-03-14", Json{{"n", 14}}, &context, keep);
    client.dbGetPrevious("days", "2025-03-14", &context, keep);
    writes.dbDelete("days", "2025-03-13", &context, keep);
    client.dbList("days", &context, keep);
    client.dbScan("days", &context, keep);
    QSignalSpy idle(&client, &StoreClient::idle);
    QVERIFY(idle.wait(2000));

    QCOMPARE(answers.size(), size_t(9));
    for (const auto &a : answers)
        QVERIFY2(a.ok, a.error.c_str());
    QCOMPARE_JSON(answers[2].value["database"]["url"], db);
    QCOMPARE_JSON(answers[5].value, Json::parse(R"({"id": "2025-03-13", "n": 13})"));
    QCOMPARE_JSON(answers[7].value, Json::parse(R"([{"id": "2025-03-14", "n": 14}])"));
    // The scan answers in the kept form; as JSON it is the command's answer.
    QVERIFY(answers[8].scan);
    QVERIFY(answers[8].value.is_null());
    Json scan = morvanta::RecordStore::scanJson(*answers[8].scan);
    QVERIFY(scan["modified"]["2025-03-14.json"].is_number_integer());
    scan.erase("modified");
    scan.erase("versions");
    QCOMPARE_JSON(scan, Json::parse(R"({"records": [{"id": "2025-03-14", "n": 14}], "failures": []})"));
}

void TestStoreClient::queuedRequestsAreCarriedOutWhenTheClientGoes()
{
    // The program ends while writes wait behind a listing: every one of them
    // still reaches the disk, in order, although no callback can run any more.
    TempStore store;
    store.configure();
    CommandRouter router;
    QObject context;
    int callbacks = 0;
    {
        StoreClient client(router);
        UnsavedWrites writes(client);
        StoreProblems problems(client, writes);
        client.dbList("days", &context, [&](const Outcome &) { ++callbacks; });
        for (int i = 1; i <= 20; ++i)
            writes.dbSet("days", "2025-01-01", Json{{"n", i}}, &context, [&](const Outcome &) { ++callbacks; });
        writes.dbSet("days", "2025-01-02", Json{{"n", 2}}, nullptr, {});
        QVERIFY(client.pendingCount() > 0);
    }
    QCOMPARE(callbacks, 0);
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-01-01.json"), std::string("{\n  \"n\": 20\n}"));
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-01-02.json"), std::string("{\n  \"n\": 2\n}"));
}

void TestStoreClient::failedWriteStaysUnsavedUntilTheFolderIsBack()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    writes.setRetryInterval(50);
    VanishedFolder gone(store.database());
    QSignalSpy changes(&writes, &UnsavedWrites::changed);

    std::optional<bool> answered;
    writes.dbSet("days", "2025-03-14", Json{{"notes", "typed"}}, nullptr,
                 [&](const Outcome &o) { answered = o.ok; });
    QVERIFY(waitIdle(client));
    QCOMPARE(answered, std::optional<bool>(false));
    QVERIFY(writes.hasUnsaved());
    QVERIFY(writes.isUnsaved("days", "2025-03-14"));
    QVERIFY(!writes.isUnsaved("days", "2025-03-15"));
    const auto listed = rows(problems);
    QCOMPARE(listed.size(), size_t(1));
    QCOMPARE(listed[0].what, QString("Save the day 2025-03-14"));
    QVERIFY2(listed[0].error.startsWith("Failed to create directory: "), qPrintable(listed[0].error));
    QVERIFY(listed[0].unsaved);
    QCOMPARE(problems.unsavedDescriptions(), QStringList{"Save the day 2025-03-14"});

    // Still failing: retried by itself, still unsaved, nothing written.
    QTest::qWait(200);
    QVERIFY(writes.hasUnsaved());

    gone.restore();
    QTRY_VERIFY_WITH_TIMEOUT(!writes.hasUnsaved(), 3000);
    QVERIFY(rows(problems).empty());
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-03-14.json"),
             std::string("{\n  \"notes\": \"typed\"\n}"));
    QVERIFY(changes.count() >= 2);
}

void TestStoreClient::newerWriteReplacesTheUnsavedOne()
{
    // Every write carries the whole record: the second change is written
    // with the first, and an old retry never lands after a newer write.
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    writes.setRetryInterval(60 * 60 * 1000);
    VanishedFolder gone(store.database());

    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"a"}}}, nullptr, {});
    QVERIFY(waitIdle(client));
    QVERIFY(writes.isUnsaved("days", "2025-03-14"));
    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"a", "b"}}}, nullptr, {});
    QVERIFY(waitIdle(client));
    QCOMPARE(rows(problems).size(), size_t(1));

    gone.restore();
    // A retry and a newer write queued behind it: the newer one is what stays.
    problems.retry();
    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"a", "b", "c"}}}, nullptr, {});
    QVERIFY(waitIdle(client));
    QVERIFY(!writes.hasUnsaved());
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
             Json::parse(R"({"tasks": ["a", "b", "c"]})"));

    // A write that succeeds while an older failed one would be retried.
    gone = VanishedFolder(store.database());
    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"x"}}}, nullptr, {});
    QVERIFY(waitIdle(client));
    QVERIFY(writes.hasUnsaved());
    gone.restore();
    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"x", "y"}}}, nullptr, {});
    problems.retry(); // the unsaved write is in flight again: nothing more is sent
    QVERIFY(waitIdle(client));
    QVERIFY(!writes.hasUnsaved());
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
             Json::parse(R"({"tasks": ["x", "y"]})"));
}

void TestStoreClient::readOfAnUnsavedRecordAnswersWhatWaits()
{
    // Today is left and opened again while the folder is away: it shows the
    // day as typed, not the older file, nor nothing.
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    writes.setRetryInterval(60 * 60 * 1000);
    writes.dbSet("days", "2025-03-14", Json{{"notes", "old"}}, nullptr, {});
    QVERIFY(waitIdle(client));

    VanishedFolder gone(store.database());
    writes.dbSet("days", "2025-03-14", Json{{"notes", "new"}}, nullptr, {});
    std::optional<Outcome> read;
    writes.dbGet("days", "2025-03-14", nullptr, [&](const Outcome &o) { read = o; });
    QVERIFY(waitIdle(client));
    QVERIFY(writes.isUnsaved("days", "2025-03-14"));
    QVERIFY(read.has_value());
    QVERIFY(read->ok);
    QCOMPARE_JSON(read->value, Json::parse(R"({"notes": "new"})"));
    // Only the unsaved write is a problem, not the read it answered.
    QCOMPARE(rows(problems).size(), size_t(1));

    // Once written, reads come from the disk again.
    gone.restore();
    problems.retry();
    writes.dbGet("days", "2025-03-14", nullptr, [&](const Outcome &o) { read = o; });
    QVERIFY(waitIdle(client));
    QVERIFY(!writes.hasUnsaved());
    QCOMPARE_JSON(read->value, Json::parse(R"({"notes": "new"})"));
}

void TestStoreClient::failedReadIsAskedAgainForItsCaller()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{\"notes\": ");
    auto screen = std::make_unique<QObject>();
    QList<Outcome> answers;
    writes.dbGet("days", "2025-03-14", screen.get(), [&](const Outcome &o) { answers << o; });
    QVERIFY(waitIdle(client));
    QCOMPARE(answers.size(), 1);
    QVERIFY(!answers[0].ok);
    auto listed = rows(problems);
    QCOMPARE(listed.size(), size_t(1));
    QCOMPARE(listed[0].what, QString("Read the day 2025-03-14"));
    QVERIFY(!listed[0].unsaved);
    QVERIFY(!writes.hasUnsaved());

    // Mended: "Try again" hands the record to the screen that asked.
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "{\"notes\": \"x\"}");
    problems.retry();
    QVERIFY(waitIdle(client));
    QCOMPARE(answers.size(), 2);
    QVERIFY(answers[1].ok);
    QCOMPARE_JSON(answers[1].value, Json::parse(R"({"notes": "x"})"));
    QVERIFY(rows(problems).empty());

    // A failed read whose screen has gone is no problem any more.
    TempStore::writeFile(store.database() / "days" / "2025-03-14.json", "[");
    writes.dbGet("days", "2025-03-14", screen.get(), [&](const Outcome &o) { answers << o; });
    QVERIFY(waitIdle(client));
    QCOMPARE(rows(problems).size(), size_t(1));
    screen.reset();
    QTRY_VERIFY(rows(problems).empty());

    // No folder chosen yet is the setup wizard's business, not a problem.
    TempStore unconfigured;
    client.dbList("days", nullptr, [&](const Outcome &o) { answers << o; });
    QVERIFY(waitIdle(client));
    QVERIFY(!answers.last().ok);
    QVERIFY(rows(problems).empty());
}

QTEST_GUILESS_MAIN(TestStoreClient)
#include "tst_storeclient.moc"

namespace {

// A change that appends `item` to the array "tasks" of the record.
morvanta::RecordChangeFn appendTask(const std::string &item)
{
    return [item](const Json &current) {
        Json next = current.is_object() ? current : Json{{"tasks", Json::array()}};
        next["tasks"].push_back(item);
        return morvanta::RecordChange::write(next);
    };
}

} // namespace

void TestStoreClient::unsavedUpdatesReachTheFileAsItIsWhenTheFolderIsBack()
{
    // Two changes fail while the folder is away; meanwhile the other
    // computer's version arrives. Both changes land on that version, in
    // order, and neither is lost to a later update or to the end of the
    // program.
    TempStore store;
    store.configure();
    CommandRouter router;
    const auto file = store.database() / "days" / "2025-03-14.json";
    TempStore::writeFile(file, R"({"tasks": ["mine"]})");
    {
        StoreClient client(router);
        UnsavedWrites writes(client);
        StoreProblems problems(client, writes);
        writes.setRetryInterval(60 * 60 * 1000);
        VanishedFolder gone(store.database());
        std::vector<bool> answers;
        const auto note = [&](const Outcome &o) { answers.push_back(o.ok); };
        writes.dbUpdate("days", "2025-03-14", appendTask("a"), Json{{"tasks", {"mine", "a"}}}, nullptr, note);
        writes.dbUpdate("days", "2025-03-14", appendTask("b"), Json{{"tasks", {"mine", "a", "b"}}}, nullptr, note);
        QVERIFY(waitIdle(client));
        QCOMPARE(answers, std::vector<bool>({false, false}));
        QVERIFY(writes.isUnsaved("days", "2025-03-14"));
        QCOMPARE(problems.unsavedDescriptions(), QStringList{"Save the day 2025-03-14"});

        // While away, a read answers the record as last shown.
        std::optional<Outcome> read;
        writes.dbGet("days", "2025-03-14", nullptr, [&](const Outcome &o) { read = o; });
        QVERIFY(waitIdle(client));
        QVERIFY(read && read->ok);
        QCOMPARE_JSON(read->value, Json::parse(R"({"tasks": ["mine", "a", "b"]})"));

        gone.restore();
        TempStore::writeFile(file, R"({"tasks": ["mine", "laptop"]})");
        // Back, but not retried yet: a read answers the file with the
        // unsaved changes on it.
        writes.dbGet("days", "2025-03-14", nullptr, [&](const Outcome &o) { read = o; });
        QVERIFY(waitIdle(client));
        QCOMPARE_JSON(read->value, Json::parse(R"({"tasks": ["mine", "laptop", "a", "b"]})"));

        // The next update carries the unsaved ones along, first.
        writes.dbUpdate("days", "2025-03-14", appendTask("c"), Json(), nullptr, note);
        QVERIFY(waitIdle(client));
        QCOMPARE(answers.back(), true);
        QVERIFY(!writes.hasUnsaved());
        QCOMPARE_JSON(Json::parse(TempStore::readFile(file)),
                      Json::parse(R"({"tasks": ["mine", "laptop", "a", "b", "c"]})"));

        // Failing again, then the program ends: the queued retry still
        // applies the change to the file as it is then.
        VanishedFolder again(store.database());
        writes.dbUpdate("days", "2025-03-14", appendTask("d"), Json(), nullptr, note);
        QVERIFY(waitIdle(client));
        QVERIFY(writes.hasUnsaved());
        again.restore();
        TempStore::writeFile(file, R"({"tasks": ["laptop 2"]})");
        problems.retry();
    }
    QCOMPARE_JSON(Json::parse(TempStore::readFile(file)), Json::parse(R"({"tasks": ["laptop 2", "d"]})"));
}

namespace {

// A change that sets `key` of the settings record.
morvanta::RecordChangeFn setKey(const std::string &key, Json value)
{
    return [key, value](const Json &current) {
        if (!current.is_object())
            return morvanta::RecordChange::refuse("no settings");
        Json next = current;
        next[key] = value;
        return morvanta::RecordChange::write(next);
    };
}

} // namespace

void TestStoreClient::unsavedSettingsUpdatesReachTheFileAsItIsLater()
{
    // The settings cannot be read for a while (a folder stands in the
    // file's place); two changes wait as "Save the settings" and then land,
    // in order, on the file as the other computer left it.
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    writes.setRetryInterval(60 * 60 * 1000);
    std::filesystem::remove(store.settingsFile());
    std::filesystem::create_directories(store.settingsFile());

    std::vector<bool> answers;
    const auto note = [&](const Outcome &o) { answers.push_back(o.ok); };
    writes.updateSettings(setKey("theme", "dark"), nullptr, note);
    writes.updateSettings(setKey("labelDisplay", "text"), nullptr, note);
    QVERIFY(waitIdle(client));
    QCOMPARE(answers, std::vector<bool>({false, false}));
    const auto listed = rows(problems);
    QCOMPARE(listed.size(), size_t(1));
    QCOMPARE(listed[0].what, QString("Save the settings"));
    QVERIFY2(listed[0].error.startsWith("Failed to read settings file: "), qPrintable(listed[0].error));
    QVERIFY(listed[0].unsaved);

    std::filesystem::remove(store.settingsFile());
    store.writeSettings(R"({"database": {"url": "/laptop"}, "inOfficeTargetDays": 55})");
    problems.retry();
    QVERIFY(waitIdle(client));
    QVERIFY(!writes.hasUnsaved());
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.settingsFile())),
                  Json::parse(R"({"database": {"url": "/laptop"}, "theme": "dark", "labelDisplay": "text",
                                  "inOfficeTargetDays": 55.0})"));
}

void TestStoreClient::pendingOnAppliesWhatIsNotOnDiskYet()
{
    // A screen that rebuilds its record from the file sees every change not
    // written yet, and none twice once it is.
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    const Json onDisk = Json{{"tasks", {"mine"}}};
    writes.dbUpdate("days", "2025-03-14", appendTask("a"), Json(), nullptr, {});
    writes.dbUpdate("days", "2025-03-14", appendTask("b"), Json(), nullptr, {});
    QCOMPARE_JSON(writes.pendingOn("days", "2025-03-14", onDisk), Json::parse(R"({"tasks": ["mine", "a", "b"]})"));
    QCOMPARE_JSON(writes.pendingOn("days", "2025-03-15", onDisk), onDisk);
    QVERIFY(waitIdle(client));
    QCOMPARE_JSON(writes.pendingOn("days", "2025-03-14", onDisk), onDisk);
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
                  Json::parse(R"({"tasks": ["a", "b"]})"));
}

void TestStoreClient::wholeRecordWriteTakesThePlaceOfFailedChanges()
{
    // Changes that failed, then a whole record written over them (a conflict
    // resolved by keeping one version): the record is what lands, and the
    // older changes are never applied on top of it later.
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    UnsavedWrites writes(client);
    StoreProblems problems(client, writes);
    writes.setRetryInterval(60 * 60 * 1000);
    VanishedFolder gone(store.database());
    writes.dbUpdate("days", "2025-03-14", appendTask("a"), Json(), nullptr, {});
    QVERIFY(waitIdle(client));
    QVERIFY(writes.isUnsaved("days", "2025-03-14"));

    writes.dbSet("days", "2025-03-14", Json{{"tasks", {"kept"}}}, nullptr, {});
    QVERIFY(waitIdle(client));
    QCOMPARE(problems.unsavedDescriptions(), QStringList{"Save the day 2025-03-14"});
    gone.restore();
    problems.retry();
    QVERIFY(waitIdle(client));
    QVERIFY(!writes.hasUnsaved());
    QCOMPARE_JSON(Json::parse(TempStore::readFile(store.database() / "days" / "2025-03-14.json")),
                  Json::parse(R"({"tasks": ["kept"]})"));

    // A deletion likewise; the log is empty after it.
    writes.dbUpdate("days", "2025-03-14", appendTask("b"), Json(), nullptr, {});
    writes.dbDelete("days", "2025-03-14", nullptr, {});
    QVERIFY(waitIdle(client));
    QVERIFY(!std::filesystem::exists(store.database() / "days" / "2025-03-14.json"));
    QCOMPARE_JSON(writes.pendingOn("days", "2025-03-14", Json()), Json());
}
