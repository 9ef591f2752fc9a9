#pragma once

// The world of one UI logic test: a private settings folder and database
// folder (TempStore), the real command table and a store client on it, the
// record files of the database folder, and the wait for the store's answers.
//
// UI objects are made with their constructors on `client`, or on `writes`
// (the log of unsaved changes) where they write:
//
//   UiFixture f;
//   f.store.configure();
//   f.putRecord("days", "2025-03-14", R"({"inOffice": true})");
//   UseDay day(f.writes, "2025-03-14");
//   f.waitIdle();
//   QCOMPARE(f.recordBytes("days", "2025-03-14"), ...);

#include "host/CommandRouter.h"
#include "storage/Outcome.h"
#include "support/TempStore.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/UnsavedWrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <string>

namespace morvanta::testing {

// Runs the event loop until `client` has answered every request sent through
// it: each answer's callback has run by then, and so has whatever those
// callbacks posted to the event loop, with the requests that sent in turn.
// Fails the running test when the store is not idle within five seconds.
inline void waitIdle(StoreClient &client)
{
    const QDeadlineTimer deadline(5000);
    do {
        if (client.pendingCount() > 0) {
            QSignalSpy idle(&client, &StoreClient::idle);
            QVERIFY2(idle.wait(static_cast<int>(deadline.remainingTime())),
                     qPrintable("still waiting for: " + client.pendingDescriptions().join(", ")));
        }
        QCoreApplication::processEvents();
    } while (client.pendingCount() > 0 && !deadline.hasExpired());
    QCOMPARE(client.pendingCount(), 0);
}

struct UiFixture {
    // The record file of (schema, id) in the database folder.
    std::filesystem::path recordFile(const std::string &schema, const std::string &id) const
    {
        return store.database() / schema / (id + ".json");
    }
    // Its bytes; "<missing>" when there is no such file.
    std::string recordBytes(const std::string &schema, const std::string &id) const
    {
        return TempStore::readFile(recordFile(schema, id));
    }
    // Its JSON.
    Json storedRecord(const std::string &schema, const std::string &id) const
    {
        return Json::parse(recordBytes(schema, id));
    }
    // Writes the file by hand, bytes as given.
    void putRecord(const std::string &schema, const std::string &id, const std::string &bytes) const
    {
        TempStore::writeFile(recordFile(schema, id), bytes);
    }
    // The settings file's JSON.
    Json storedSettings() const { return Json::parse(TempStore::readFile(store.settingsFile())); }

    void waitIdle() { testing::waitIdle(client); }

    TempStore store;
    CommandRouter commands;
    StoreClient client{commands};
    UnsavedWrites writes{client};
};

} // namespace morvanta::testing
