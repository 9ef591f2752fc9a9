#pragma once

#include "FileIo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvanta {

// The longest schema, in bytes of UTF-8: a folder name (NAME_MAX).
inline constexpr std::size_t longestSchema = 255;
// The longest id: its record file (id + ".json") is written through a
// temporary whose name is longer still (fileio::longestReplaceableName).
inline constexpr std::size_t longestId = fileio::longestReplaceableName - std::string_view(".json").size();

// A record's file is named by its id and ".json". The id of the record file
// `name`, or nothing for a name that is not one (".json" alone names none).
inline std::optional<std::string_view> recordIdOfFile(std::string_view name)
{
    constexpr std::string_view extension = ".json";
    if (name.size() <= extension.size() || !name.ends_with(extension))
        return std::nullopt;
    return name.substr(0, name.size() - extension.size());
}

// Refuses a schema or id that could leave its folder: two dots in a row, a
// slash, a backslash or a colon (a drive or device prefix). Then refuses a
// control character (U+0000 to U+001F and U+007F: a NUL would cut the file
// name short and name another file, and Windows, so a synced copy there,
// takes none of the others in a name), and a value longer than `longest`
// bytes, which could not be a file name.
// Answers the refusal text naming `argName`, or nothing when the value is
// acceptable. The empty value is acceptable.
std::optional<std::string> checkName(std::string_view value, std::string_view argName,
                                     std::size_t longest = longestSchema);

} // namespace morvanta
