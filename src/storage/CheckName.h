#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvanta {

// Refuses a schema or id that could leave its folder: two dots in a row, a
// slash, a backslash or a colon (a drive or device prefix). Answers the
// refusal text naming `argName`, or nothing when the value is acceptable.
// The empty value is acceptable.
std::optional<std::string> checkName(std::string_view value, std::string_view argName);

} // namespace morvanta
