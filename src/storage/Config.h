#pragma once

#include "Outcome.h"

#include <optional>
#include <string>
#include <vector>

namespace morvanta {

struct LegacyTracker {
    std::string id;
    std::string title;
    std::string url;
};

// The settings record. Keys it does not name are dropped on reading and
// never written.
struct Config {
    std::string databaseUrl;
    std::optional<std::vector<LegacyTracker>> trackers;
    std::optional<std::string> theme;
    std::optional<std::string> labelDisplay;
    std::optional<double> inOfficeTargetDays;
    std::optional<double> inOfficeTargetWeekdays;
    // The time of day ("HH:mm") of the reminder to record the day; absent
    // when there is none.
    std::optional<std::string> reminderTime;
    // Closing the window leaves the program running in the background.
    std::optional<bool> keepRunning;

    // Decodes a JSON value as a settings record; null counts as an absent
    // optional key. On failure answers nothing and sets `error` to the cause.
    static std::optional<Config> fromJson(const Json &value, std::string &error);

    // The record as a JSON object with its fields in file order; absent
    // optional fields are left out.
    nlohmann::ordered_json toJson() const;

    // The settings file text: two-space indentation, no newline at the end.
    // Fails on text that is not well-formed UTF-8 or a non-finite target.
    std::optional<std::string> toFileText(std::string &error) const;
};

// Refuses a database folder that is not an absolute path ("", "db", "~/db",
// "file:///db"): the store would take it relative to the folder the program
// was started from, and so find other records from every other folder.
// Answers the refusal text, or nothing when the path can be used.
std::optional<std::string> checkDatabaseFolder(const std::string &path);

} // namespace morvanta
