#pragma once

// The UI test fixture with a configured store and file helpers for one
// schema of the catalog (labels, trackers).

#include "support/UiFixture.h"

#include <filesystem>
#include <string>

namespace morvanta::testing {

struct CatalogFixture : UiFixture {
    explicit CatalogFixture(std::string schemaName) : schema(std::move(schemaName)) { store.configure(); }

    std::filesystem::path file(const std::string &id) const { return recordFile(schema, id); }
    std::string bytes(const std::string &id) const { return recordBytes(schema, id); }
    // Seeds a record in compact form: a rewrite by the store is pretty-printed,
    // so a file whose bytes are still compact was not written again.
    void seed(const std::string &id, const Json &data) const { putRecord(schema, id, data.dump()); }
    Json stored(const std::string &id) const { return storedRecord(schema, id); }
    bool rewritten(const std::string &id) const { return bytes(id).find('\n') != std::string::npos; }

    std::string schema;
};

} // namespace morvanta::testing
