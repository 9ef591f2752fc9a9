#include "JsonFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace morvanta::jsonformat {

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ";
// the cause alone reads better after our own prefix.
std::string stripExceptionTag(const char *what)
{
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos)
            text.erase(0, close + 2);
    }
    return text;
}

// "line L, column C" of the byte at `offset`, counted as nlohmann counts
// them in its messages: lines end at LF, columns are bytes from 1.
std::string lineAndColumn(std::string_view text, std::size_t offset)
{
    const std::string_view before = text.substr(0, offset);
    std::size_t line = 1;
    for (const char c : before)
        if (c == '\n')
            ++line;
    const auto lastBreak = before.rfind('\n');
    const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Thrown from the full reader's callback at the bracket that opens a level
// past the bound, to stop the reading there.
struct NestedTooDeep {};

// The offset of the bracket that opens level `level` of `text`, or the end.
// Only asked of a text the reader read as JSON up to that bracket, so the
// strings, which may hold brackets, are where it found them.
std::size_t openingOfLevel(std::string_view text, int level)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == level)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

bool allFinite(const Json &value, std::string &error)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>())) {
            error = "number is not finite";
            return false;
        }
        return true;
    case Json::value_t::object:
        for (const auto &item : value.items())
            if (!allFinite(item.value(), error))
                return false;
        return true;
    case Json::value_t::array:
        for (const auto &item : value)
            if (!allFinite(item, error))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace

std::string nestedTooDeep(int limit)
{
    return "arrays and objects nested deeper than " + std::to_string(limit) + " levels";
}

bool nestsDeeper(const Json &value, int limit)
{
    // The arrays and objects still to look into, each with its level.
    std::vector<std::pair<const Json *, int>> pending;
    if (value.is_structured())
        pending.emplace_back(&value, 1);
    while (!pending.empty()) {
        const auto [container, level] = pending.back();
        pending.pop_back();
        if (level > limit)
            return true;
        for (const Json &item : *container) // the members' values, for an object
            if (item.is_structured())
                pending.emplace_back(&item, level + 1);
    }
    return false;
}

void normalizeNumbers(Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            value = static_cast<double>(u);
        break;
    }
    case Json::value_t::object:
    case Json::value_t::array:
        for (auto &item : value)
            normalizeNumbers(item);
        break;
    default:
        break;
    }
}

std::optional<Json> parse(std::string_view text, std::string &error, int nestingLimit)
{
    // nlohmann's reader keeps the open arrays and objects on a stack of its
    // own, but everything done with the value afterwards recurses: the
    // reader is stopped at the first bracket that opens a level too many
    // (its callback is told how many are open around it).
    const Json::parser_callback_t bound = [nestingLimit](int depth, Json::parse_event_t event, Json &) {
        if (depth >= nestingLimit &&
            (event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start))
            throw NestedTooDeep{};
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), bound);
        // nlohmann's reader takes a NUL byte outside a string for the end of
        // the input (as at the end of a C string), so "123\0garbage" would
        // read as 123: the zero-filled tail a power cut can leave would go
        // unnoticed. A NUL is never part of JSON text (inside a string it
        // must be escaped, and nlohmann refuses it there), so when the
        // reader took a text holding one, the first NUL came right after the
        // value and its white space: refused like any other byte there.
        if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
            error = "parse error at " + lineAndColumn(text, nul) +
                    ": syntax error while parsing value - unexpected NUL byte (U+0000); expected end of input";
            return std::nullopt;
        }
        normalizeNumbers(value);
        return value;
    } catch (const NestedTooDeep &) {
        error = "parse error at " + lineAndColumn(text, openingOfLevel(text, nestingLimit + 1)) + ": " +
                nestedTooDeep(nestingLimit);
        return std::nullopt;
    } catch (const Json::exception &e) {
        error = stripExceptionTag(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> writeRecord(const Json &value, std::string &error)
{
    // Before anything that recurses: the checks, the copy and the writing.
    if (nestsDeeper(value)) {
        error = nestedTooDeep();
        return std::nullopt;
    }
    if (!allFinite(value, error))
        return std::nullopt;
    Json copy;
    const Json *toWrite = &value;
    if (value.is_structured() || value.is_number_unsigned()) {
        // Only copy when some number needs bringing in line.
        copy = value;
        normalizeNumbers(copy);
        toWrite = &copy;
    }
    try {
        return toWrite->dump(2, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception &e) {
        error = stripExceptionTag(e.what());
        return std::nullopt;
    }
}

bool isValidUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace morvanta::jsonformat
