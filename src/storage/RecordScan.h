#pragma once

#include "FileIo.h"
#include "RecordDoc.h"

#include <memory>
#include <string>
#include <vector>

namespace morvanta {

// One record of a listing: its id (the file name without ".json") and its
// value, the same document for everyone who lists the same unchanged file.
struct ListedRecord {
    std::string id;
    std::shared_ptr<const RecordDoc> record;
};

// What dbScan answers, in the form the listings keep.
struct RecordScan {
    struct Failure {
        std::string file;
        std::string reason;
    };
    struct File {
        std::string file;
        fileio::FileIdentity identity;
    };
    std::vector<ListedRecord> records;
    std::vector<Failure> failures;
    std::vector<File> files; // every listed file whose identity could be taken
};

} // namespace morvanta
