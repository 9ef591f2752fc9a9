#include "host/CommandRouter.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"
#include "ui/frame/StoreClient.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using morvanta::CommandRouter;
using morvanta::Json;
using morvanta::Outcome;
using morvanta::StoreClient;
using morvanta::testing::TempStore;

class TestStoreClient : public QObject {
    Q_OBJECT
private slots:
    void answersArriveLaterAndInOrder();
    void answerForDestroyedContextIsDropped();
    void wrappersUseTheCommandKeys();
};

void TestStoreClient::answersArriveLaterAndInOrder()
{
    TempStore store;
    store.configure();
    CommandRouter router;
    StoreClient client(router);
    QStringList log;
    QObject context;

    // A write followed at once by a read: the read sees the write, because
    // requests are handled one at a time in arrival order.
    client.dbSet("days", "2025-01-01", Json{{"v", 1}}, &context, [&](const Outcome &o) {
        log << QString("set:%1").arg(o.ok);
    });
    client.dbGet("days", "2025-01-01", &context, [&](const Outcome &o) {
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

void TestStoreClient::answerForDestroyedContextIsDropped()
{
    TempStore store;
    CommandRouter router;
    StoreClient client(router);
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
    QObject context;
    std::vector<Outcome> answers;
    auto keep = [&](const Outcome &o) { answers.push_back(o); };
    const std::string db = store.database().string();
    client.ensureDatabaseDir(db, &context, keep);
    client.saveSettings(Json{{"database", {{"url", db}}}}, &context, keep);
    client.settings(&context, keep);
    client.dbSet("days", "2025-03-13", Json{{"n", 13}}, &context, keep);
    client.dbSet("days", "2025-03-14", Json{{"n", 14}}, &context, keep);
    client.dbGetPrevious("days", "2025-03-14", &context, keep);
    client.dbDelete("days", "2025-03-13", &context, keep);
    client.dbList("days", &context, keep);
    QSignalSpy idle(&client, &StoreClient::idle);
    QVERIFY(idle.wait(2000));

    QCOMPARE(answers.size(), size_t(8));
    for (const auto &a : answers)
        QVERIFY2(a.ok, a.error.c_str());
    QCOMPARE_JSON(answers[2].value["database"]["url"], db);
    QCOMPARE_JSON(answers[5].value, Json::parse(R"({"id": "2025-03-13", "n": 13})"));
    QCOMPARE_JSON(answers[7].value, Json::parse(R"([{"id": "2025-03-14", "n": 14}])"));
}

QTEST_GUILESS_MAIN(TestStoreClient)
#include "tst_storeclient.moc"
