#pragma once

#include "storage/JsonFormat.h"
#include "storage/Outcome.h"
#include "storage/RecordDoc.h"

#include <memory>
#include <string_view>

namespace morvanta::jsonformat {

// A quicker reader for well-formed record files, building the compact
// documents the listings keep; RecordDoc::parse tries it before the full
// reader. A first listing of thousands of day records (what History waits
// for right after start) takes a fraction of the full reader's time.
//
// Builds the same value the store's reader builds (jsonformat::parse): non-
// negative integers up to 2^63-1 as unsigned, negative ones that fit as
// signed, everything else as double. It gives nothing for anything it does
// not take on itself: malformed text, a byte-order mark, numbers out of
// double range, lone surrogates, nesting deeper than `nestingLimit`, an
// object whose keys are not in ascending byte order or repeat (record files
// never have those; the full reader sorts them and keeps the last of a
// repeated key). The caller then runs the full reader, which also gives the
// error text with line and column.
//
// `text` must be well-formed UTF-8 (the store checks every file first).
std::shared_ptr<RecordDoc> fastRead(std::string_view text, int nestingLimit = maxNesting);

} // namespace morvanta::jsonformat
