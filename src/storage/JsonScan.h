#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace morvanta::jsonformat {

// Whether a JSON string can hold byte `c` only escaped: a quote, a
// backslash or a control character.
constexpr bool mustEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// The first byte in [p, end) that must be escaped in a JSON string, or `end`.
// Record strings run long between such bytes, so eight bytes are looked at
// in one step where the processor stores words with their first byte lowest.
inline const char *firstToEscape(const char *p, const char *end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t quote = word ^ (ones * '"');
            const std::uint64_t backslash = word ^ (ones * '\\');
            // A byte's high bit is set where it is below 0x20, or zero after
            // the XOR (so a quote or a backslash). A borrow can also set the
            // bit of a byte above a match, never below the first one, so the
            // lowest bit set is the first match.
            const std::uint64_t found =
                (((word - ones * 0x20) & ~word) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) &
                highs;
            if (found != 0)
                return p + (std::countr_zero(found) >> 3);
            p += sizeof word;
        }
    }
    while (p < end && !mustEscape(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

} // namespace morvanta::jsonformat
