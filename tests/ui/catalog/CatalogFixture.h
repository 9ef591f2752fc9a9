#pragma once

// Shared helpers of the catalog tests: a configured temporary store, the
// real command table and store client, and file helpers for one schema.

#include "host/CommandRouter.h"
#include "support/TempStore.h"
#include "ui/frame/StoreClient.h"

#include <QTest>

#include <filesystem>
#include <string>

namespace morvanta::testing {

// Runs the event loop until every queued request has been answered.
inline void settle(StoreClient &client)
{
    for (int i = 0; i < 2000 && client.pendingCount() > 0; ++i)
        QTest::qWait(1);
    QCoreApplication::processEvents();
    QVERIFY(client.pendingCount() == 0);
}

struct CatalogFixture {
    explicit CatalogFixture(std::string schemaName) : schema(std::move(schemaName)) { store.configure(); }

    std::filesystem::path file(const std::string &id) const { return store.database() / schema / (id + ".json"); }
    std::string bytes(const std::string &id) const { return TempStore::readFile(file(id)); }
    // Seeds a record in compact form: a rewrite by the store is pretty-printed,
    // so a file whose bytes are still compact was not written again.
    void seed(const std::string &id, const Json &data) const { TempStore::writeFile(file(id), data.dump()); }
    Json stored(const std::string &id) const { return Json::parse(bytes(id)); }
    bool rewritten(const std::string &id) const { return bytes(id).find('\n') != std::string::npos; }

    TempStore store;
    std::string schema;
    CommandRouter commands;
    StoreClient client{commands};
};

} // namespace morvanta::testing
