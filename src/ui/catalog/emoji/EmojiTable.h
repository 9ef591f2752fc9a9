#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvanta::emoji {

// The emoji table: every fully-qualified emoji of Unicode's emoji-test.txt
// in the file's own order (which is the order meant for pickers), with its
// group and subgroup, its name, its English keywords from CLDR and, for a
// skin-tone form, the index of the form without skin tone.
//
// The data is not kept in the repository: make_emoji_table reads the
// installed Unicode and CLDR files when the program is built and writes
// the arrays declared here into a generated source file.
//
// All texts are UTF-8, NUL-terminated, at an offset into `text`.
struct EmojiRecord {
    std::uint32_t emoji;    // the emoji's character sequence
    std::uint32_t name;     // its name, e.g. "waving hand: light skin tone"
    std::uint32_t keywords; // its keywords joined by '|', "" when it has none
    std::int16_t base;      // index of the form without skin tone, -1 when this is one
    std::uint8_t group;     // index into groups
    std::uint8_t tones;     // skin tones: first + 6 * second (1..5 each; 0 = none)
    std::uint16_t subgroup; // index into subgroupNames
};

struct EmojiGroup {
    std::uint32_t name;  // e.g. "Smileys & Emotion"
    std::uint16_t first; // index of its first record
    std::uint16_t count; // number of its records; the records of a group are contiguous
};

// The generated data.
extern const char text[];
extern const EmojiRecord records[];
extern const int recordCount;
extern const EmojiGroup groups[];
extern const int groupCount;
extern const std::uint32_t subgroupNames[];
extern const int subgroupCount;
// The five skin tone modifiers U+1F3FB..U+1F3FF and their names
// ("light skin tone", ...).
extern const std::uint32_t toneModifiers[5];
extern const std::uint32_t toneNames[5];
// The size of the arrays above in bytes.
extern const std::size_t tableBytes;

inline std::string_view textAt(std::uint32_t offset)
{
    return std::string_view(text + offset);
}

// The first and the second skin tone of a record's `tones` (1..5, 0 = none).
inline int firstTone(std::uint8_t tones)
{
    return tones % 6;
}
inline int secondTone(std::uint8_t tones)
{
    return tones / 6;
}

} // namespace morvanta::emoji
