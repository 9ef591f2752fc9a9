#include "CheckName.h"

#include <algorithm>

namespace morvanta {

std::optional<std::string> checkName(std::string_view value, std::string_view argName, std::size_t longest)
{
    const auto refusal = [&](std::string_view why) {
        std::string text = "Invalid ";
        text += argName;
        text += ": ";
        text += why;
        return text;
    };
    if (value.find("..") != std::string_view::npos || value.find_first_of("/\\:") != std::string_view::npos)
        return refusal("path traversal not allowed");
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (control)
        return refusal("control characters not allowed");
    if (value.size() > longest)
        return refusal("longer than " + std::to_string(longest) + " bytes");
    return std::nullopt;
}

} // namespace morvanta
