#pragma once

#include "storage/Outcome.h"

#include <string_view>

namespace morvanta::jsonformat {

// A quicker reader for well-formed record files, used by parse() before the full reader.
//
// Builds the same value the store's reader builds (jsonformat::parse): non-
// negative integers up to 2^63-1 as unsigned, negative ones that fit as
// signed, everything else as double; the last of duplicate keys wins. It
// answers false, leaving `out` unspecified, on anything it does not take on
// itself: malformed text, a byte-order mark, numbers out of double range,
// lone surrogates, nesting deeper than 256. The caller then runs the full
// reader, which also gives the error text with line and column.
//
// `text` must be well-formed UTF-8 (the store checks every file first).
bool fastParse(std::string_view text, Json &out);

} // namespace morvanta::jsonformat
