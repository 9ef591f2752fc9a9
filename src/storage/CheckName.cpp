#include "CheckName.h"

namespace morvanta {

std::optional<std::string> checkName(std::string_view value, std::string_view argName)
{
    const bool bad = value.find("..") != std::string_view::npos ||
                     value.find_first_of("/\\:") != std::string_view::npos;
    if (!bad)
        return std::nullopt;
    std::string text = "Invalid ";
    text += argName;
    text += ": path traversal not allowed";
    return text;
}

} // namespace morvanta
