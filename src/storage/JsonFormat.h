#pragma once

#include "Outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvanta::jsonformat {

// Parses one JSON value, which only JSON white space (space, tab, LF, CR)
// may follow: a NUL byte, a second value or anything else after it fails.
// Integers without fraction or exponent stay integers
// when they fit a signed 64-bit value; every other number becomes a double.
// On failure returns nothing and sets `error` to the reader's description
// (what it expected, with line and column).
// Well-formed record files take a quick direct reader; anything it does not
// take on itself goes to the full reader, which also words the errors.
std::optional<Json> parse(std::string_view text, std::string &error);

// The full reader alone (nlohmann), giving the same values and errors as
// parse().
std::optional<Json> parseFull(std::string_view text, std::string &error);

// Writes a record file: two-space indentation, members of every object in
// ascending byte order of their keys, "{}" and "[]" for empty containers,
// shortest round-trip doubles that always carry a "." or an exponent, only
// '"', '\\' and U+0000..U+001F escaped, no newline at the end.
// Fails (returns nothing, sets `error`) on invalid UTF-8 or a non-finite number.
std::optional<std::string> writeRecord(const Json &value, std::string &error);

// Brings numbers in line with the record rules: unsigned integers above the
// signed 64-bit range become doubles.
void normalizeNumbers(Json &value);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

} // namespace morvanta::jsonformat
