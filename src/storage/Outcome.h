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
    // What a failure means for the caller, where that is more than its text.
    enum class ErrorKind {
        Other,
        // No settings file yet: the setup wizard's business.
        NotConfigured,
    };

    bool ok = true;
    Json value;
    std::string error;
    ErrorKind errorKind = ErrorKind::Other;
    // The program's own scans of a folder answer in the form the store keeps
    // them (shared, never copied) instead of `value`.
    std::shared_ptr<const RecordScan> scan;

    static Outcome success(Json v = nullptr) { return {true, std::move(v), {}, ErrorKind::Other, nullptr}; }
    static Outcome failure(std::string text, ErrorKind kind = ErrorKind::Other)
    {
        return {false, nullptr, std::move(text), kind, nullptr};
    }
};

// A failure on its way to becoming an answer.
struct Failure {
    std::string text;
    Outcome::ErrorKind kind = Outcome::ErrorKind::Other;

    Outcome outcome() const { return Outcome::failure(text, kind); }
};

} // namespace morvanta
