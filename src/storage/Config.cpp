#include "Config.h"

#include <cmath>

namespace morvanta {

namespace {

const char *typeName(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

std::string wrongType(const std::string &where, const char *expected, const Json &got)
{
    return "invalid type for `" + where + "`: expected " + expected + ", found " + typeName(got);
}

bool readString(const Json &obj, const char *key, const std::string &where, std::optional<std::string> &out,
                bool required, std::string &error)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) {
            error = "missing field `" + where + "`";
            return false;
        }
        out.reset();
        return true;
    }
    if (!it->is_string()) {
        error = wrongType(where, "a string", *it);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool readNumber(const Json &obj, const char *key, std::optional<double> &out, std::string &error)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_number()) {
        error = wrongType(key, "a number", *it);
        return false;
    }
    out = it->get<double>();
    return true;
}

bool readBool(const Json &obj, const char *key, std::optional<bool> &out, std::string &error)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_boolean()) {
        error = wrongType(key, "a boolean", *it);
        return false;
    }
    out = it->get<bool>();
    return true;
}

} // namespace

std::optional<Config> Config::fromJson(const Json &value, std::string &error)
{
    if (!value.is_object()) {
        error = std::string("invalid type: expected a settings object, found ") + typeName(value);
        return std::nullopt;
    }
    Config config;

    const auto db = value.find("database");
    if (db == value.end() || db->is_null()) {
        error = "missing field `database`";
        return std::nullopt;
    }
    if (!db->is_object()) {
        error = wrongType("database", "an object", *db);
        return std::nullopt;
    }
    std::optional<std::string> url;
    if (!readString(*db, "url", "database.url", url, true, error))
        return std::nullopt;
    config.databaseUrl = *url;

    const auto trackers = value.find("trackers");
    if (trackers != value.end() && !trackers->is_null()) {
        if (!trackers->is_array()) {
            error = wrongType("trackers", "an array", *trackers);
            return std::nullopt;
        }
        std::vector<LegacyTracker> list;
        for (size_t i = 0; i < trackers->size(); ++i) {
            const Json &entry = (*trackers)[i];
            const std::string where = "trackers[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                error = wrongType(where, "an object", entry);
                return std::nullopt;
            }
            std::optional<std::string> id, title, trackerUrl;
            if (!readString(entry, "id", where + ".id", id, true, error) ||
                !readString(entry, "title", where + ".title", title, true, error) ||
                !readString(entry, "url", where + ".url", trackerUrl, true, error))
                return std::nullopt;
            list.push_back({*id, *title, *trackerUrl});
        }
        config.trackers = std::move(list);
    }

    if (!readString(value, "theme", "theme", config.theme, false, error) ||
        !readString(value, "labelDisplay", "labelDisplay", config.labelDisplay, false, error) ||
        !readNumber(value, "inOfficeTargetDays", config.inOfficeTargetDays, error) ||
        !readNumber(value, "inOfficeTargetWeekdays", config.inOfficeTargetWeekdays, error) ||
        !readString(value, "reminderTime", "reminderTime", config.reminderTime, false, error) ||
        !readBool(value, "keepRunning", config.keepRunning, error))
        return std::nullopt;
    return config;
}

nlohmann::ordered_json Config::toJson() const
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["database"] = nlohmann::ordered_json{{"url", databaseUrl}};
    if (trackers) {
        auto list = nlohmann::ordered_json::array();
        for (const auto &t : *trackers)
            list.push_back(nlohmann::ordered_json{{"id", t.id}, {"title", t.title}, {"url", t.url}});
        out["trackers"] = std::move(list);
    }
    if (theme)
        out["theme"] = *theme;
    if (labelDisplay)
        out["labelDisplay"] = *labelDisplay;
    // Targets are floating point: a whole number is written with ".0".
    if (inOfficeTargetDays)
        out["inOfficeTargetDays"] = *inOfficeTargetDays;
    if (inOfficeTargetWeekdays)
        out["inOfficeTargetWeekdays"] = *inOfficeTargetWeekdays;
    if (reminderTime)
        out["reminderTime"] = *reminderTime;
    if (keepRunning)
        out["keepRunning"] = *keepRunning;
    return out;
}

std::optional<std::string> Config::toFileText(std::string &error) const
{
    for (const auto *target : {&inOfficeTargetDays, &inOfficeTargetWeekdays}) {
        if (*target && !std::isfinite(**target)) {
            error = "target is not a finite number";
            return std::nullopt;
        }
    }
    try {
        return toJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::exception &e) {
        std::string text = e.what();
        if (!text.empty() && text.front() == '[') {
            const auto close = text.find("] ");
            if (close != std::string::npos)
                text.erase(0, close + 2);
        }
        error = text;
        return std::nullopt;
    }
}

std::optional<std::string> checkDatabaseFolder(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return std::nullopt;
    return "Database folder must be an absolute path: \"" + path + "\"";
}

} // namespace morvanta
