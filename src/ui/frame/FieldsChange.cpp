#include "FieldsChange.h"

namespace morvanta {

Json fieldsChange(Json set, const std::vector<std::string> &removed, bool createWhenNone)
{
    Json change{{"op", "fields"}, {"set", std::move(set)}, {"remove", removed}};
    if (createWhenNone)
        change["create"] = true;
    return change;
}

RecordChangeFn applyFieldsChange(const Json &change, std::string whenGone)
{
    const bool createWhenNone = change.value("create", false);
    const Json set = change.value("set", Json::object());
    const Json removed = change.value("remove", Json::array());
    return [set, removed, whenGone = std::move(whenGone), createWhenNone](const Json &current) {
        if (current.is_null() && !createWhenNone)
            return RecordChange::refuse(whenGone);
        if (!current.is_null() && !current.is_object())
            return RecordChange::refuse("The stored value is not a record");
        Json next = current.is_object() ? current : Json::object();
        if (set.is_object())
            for (auto it = set.begin(); it != set.end(); ++it)
                next[it.key()] = it.value();
        if (removed.is_array())
            for (const Json &key : removed)
                if (key.is_string())
                    next.erase(key.get<std::string>());
        if (next == current)
            return RecordChange::keep();
        return RecordChange::write(std::move(next));
    };
}

} // namespace morvanta
