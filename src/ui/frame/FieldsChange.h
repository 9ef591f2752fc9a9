#pragma once

#include "storage/FileUpdate.h"
#include "storage/Outcome.h"

#include <string>
#include <vector>

namespace morvanta {

// A change of a record's top-level fields as data, for the journal:
// {"op": "fields", "set": {KEY: VALUE, ...}, "remove": [KEY, ...]}, with
// "create": true when a record that is not there is to be made.
Json fieldsChange(Json set, const std::vector<std::string> &removed = {}, bool createWhenNone = false);

// The change applied to the record as it is on disk: refused with
// `whenGone` where there is no record (unless it creates one), kept when it
// changes nothing.
RecordChangeFn applyFieldsChange(const Json &change, std::string whenGone);

} // namespace morvanta
