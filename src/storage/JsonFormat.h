#pragma once

#include "Outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvanta::jsonformat {

// How many levels arrays and objects may nest, one inside another, in the
// JSON the program reads and writes: record files, the settings file and
// the values that commands take. "[]" is one level, "[[]]" two. Reading,
// writing, copying and comparing a value recurse, one call per level, here
// and in the library; with this bound no text and no value can run a
// thread's stack out. A deeper text is refused as ill-formed, a deeper value
// as unwritable, a deeper argument before its command runs. The records
// themselves nest four levels (a day, its tasks, a task, its labels).
inline constexpr int maxNesting = 256;

// Why a text or value nested deeper than `limit` levels is refused.
std::string nestedTooDeep(int limit = maxNesting);

// Whether `value` nests deeper than `limit` levels. Looks without
// recursing, so it is safe on any value, however deep.
bool nestsDeeper(const Json &value, int limit = maxNesting);

// Parses one JSON value, which only JSON white space (space, tab, LF, CR)
// may follow: a NUL byte, a second value or anything else after it fails.
// Integers without fraction or exponent stay integers
// when they fit a signed 64-bit value; every other number becomes a double.
// On failure returns nothing and sets `error` to the reader's description
// (what it expected, with line and column). Arrays and objects nested
// deeper than `nestingLimit` fail at the bracket that opens the level past
// it ("parse error at line L, column C: " and nestedTooDeep); only a text
// that wraps a value in levels of its own (a request line around a record)
// allows for those.
std::optional<Json> parse(std::string_view text, std::string &error, int nestingLimit = maxNesting);

// Writes a record file: two-space indentation, members of every object in
// ascending byte order of their keys, "{}" and "[]" for empty containers,
// shortest round-trip doubles that always carry a "." or an exponent, only
// '"', '\\' and U+0000..U+001F escaped, no newline at the end.
// Fails (returns nothing, sets `error`) on invalid UTF-8, a non-finite
// number or nesting deeper than maxNesting.
std::optional<std::string> writeRecord(const Json &value, std::string &error);

// Brings numbers in line with the record rules: unsigned integers above the
// signed 64-bit range become doubles.
void normalizeNumbers(Json &value);

// True when `bytes` is well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

} // namespace morvanta::jsonformat
