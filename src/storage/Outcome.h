#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>

namespace morvanta {

using Json = nlohmann::json;

struct RecordScan;

// The answer of a command: a JSON value, or one error text.
struct Outcome {
    bool ok = true;
    Json value;
    std::string error;
    // The program's own scans of a folder answer in the form the store keeps
    // them (shared, never copied) instead of `value`.
    std::shared_ptr<const RecordScan> scan;

    static Outcome success(Json v = nullptr) { return {true, std::move(v), {}, nullptr}; }
    static Outcome failure(std::string text) { return {false, nullptr, std::move(text), nullptr}; }
};

} // namespace morvanta
