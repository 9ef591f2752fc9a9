#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace morvanta {

using Json = nlohmann::json;

// The answer of a command: a JSON value, or one error text.
struct Outcome {
    bool ok = true;
    Json value;
    std::string error;

    static Outcome success(Json v = nullptr) { return {true, std::move(v), {}}; }
    static Outcome failure(std::string text) { return {false, nullptr, std::move(text)}; }
};

} // namespace morvanta
