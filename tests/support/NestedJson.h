#pragma once

// JSON nested a given number of levels deep, for tests of how deep a text
// or a value may nest: arrays "[[[]]]" or objects {"a":{"a":{}}}, with an
// empty container innermost. `[]` and `{}` are one level.
//
//   nestedText(257, Nest::Objects)   the text
//   nestedValue(257, Nest::Objects)  the same value, built without recursing

#include <nlohmann/json.hpp>

#include <string>

namespace morvanta::testing {

enum class Nest { Arrays, Objects };

inline std::string nestedText(int depth, Nest kind)
{
    const std::string open = kind == Nest::Arrays ? "[" : "{\"a\":";
    const std::string innermost = kind == Nest::Arrays ? "[]" : "{}";
    const char close = kind == Nest::Arrays ? ']' : '}';
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + 1));
    for (int level = 1; level < depth; ++level)
        text += open;
    text += innermost;
    text.append(static_cast<std::size_t>(depth - 1), close);
    return text;
}

// The byte offset in nestedText(depth, kind) of the bracket that opens
// level `level`.
inline std::size_t openingOfLevel(int level, Nest kind)
{
    return static_cast<std::size_t>(level - 1) * (kind == Nest::Arrays ? 1 : 5);
}

inline nlohmann::json nestedValue(int depth, Nest kind)
{
    nlohmann::json root = kind == Nest::Arrays ? nlohmann::json::array() : nlohmann::json::object();
    nlohmann::json *at = &root;
    for (int level = 1; level < depth; ++level) {
        if (kind == Nest::Arrays) {
            at->push_back(nlohmann::json::array());
            at = &at->back();
        } else {
            at = &((*at)["a"] = nlohmann::json::object());
        }
    }
    return root;
}

} // namespace morvanta::testing
