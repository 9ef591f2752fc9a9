// Build-time generator of the emoji table (EmojiTable.h).
//
//   make_emoji_table EMOJI_TEST ANNOTATIONS DERIVED_ANNOTATIONS OUTPUT
//
// EMOJI_TEST is Unicode's emoji-test.txt: groups, subgroups, the order of
// the emoji and their qualification status; only fully-qualified emoji are
// kept. ANNOTATIONS and DERIVED_ANNOTATIONS are CLDR's English annotation
// files (annotations/en.xml and annotationsDerived/en.xml): the keywords of
// each emoji. OUTPUT is the C++ source file to write.
//
// Plain standard C++ with no Qt, so that it builds and runs before any of
// the program's own libraries. Any surprise in the input (a missing file,
// a line it cannot read, a count that does not add up) stops it with a
// message and a non-zero exit, which fails the build.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &message)
{
    std::cerr << "make_emoji_table: " << message << '\n';
    std::exit(1);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path + " (is the package installed? see scripts/install-deps)");
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void appendUtf8(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The emoji's text without U+FE0F, the form CLDR keys its annotations by.
std::string withoutVariationSelectors(const std::string &utf8)
{
    static const std::string selector = "\xEF\xB8\x8F";
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8.compare(i, selector.size(), selector) == 0) {
            i += selector.size();
        } else {
            out += utf8[i];
            ++i;
        }
    }
    return out;
}

// XML character references and the five predefined entities.
std::string decodeXml(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const auto end = text.find(';', i);
        if (end == std::string::npos)
            fail("unterminated XML entity in \"" + text + "\"");
        const std::string entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 2 && entity[0] == '#' && (entity[1] == 'x' || entity[1] == 'X'))
            appendUtf8(out, std::stoul(entity.substr(2), nullptr, 16));
        else if (entity.size() > 1 && entity[0] == '#')
            appendUtf8(out, std::stoul(entity.substr(1), nullptr, 10));
        else
            fail("unknown XML entity &" + entity + ";");
        i = end;
    }
    return out;
}

// The keywords of every annotated sequence (keyed without U+FE0F), from the
// <annotation cp="…">a | b | c</annotation> lines; the "tts" lines (short
// names) are skipped: emoji-test.txt names every emoji already.
std::map<std::string, std::vector<std::string>> readAnnotations(const std::string &path)
{
    std::map<std::string, std::vector<std::string>> keywords;
    static const std::string open = "<annotation cp=\"";
    static const std::string close = "</annotation>";
    for (const std::string &line : splitLines(readFile(path))) {
        const auto start = line.find(open);
        if (start == std::string::npos)
            continue;
        const auto cpEnd = line.find('"', start + open.size());
        const auto textStart = line.find('>', cpEnd);
        const auto textEnd = line.find(close, textStart);
        if (cpEnd == std::string::npos || textStart == std::string::npos || textEnd == std::string::npos)
            fail("cannot read the annotation line \"" + line + "\" of " + path);
        if (line.compare(cpEnd + 1, textStart - cpEnd - 1, " type=\"tts\"") == 0)
            continue;
        const std::string cp = withoutVariationSelectors(decodeXml(line.substr(start + open.size(), cpEnd - start - open.size())));
        const std::string list = decodeXml(line.substr(textStart + 1, textEnd - textStart - 1));
        std::vector<std::string> words;
        std::size_t from = 0;
        while (from <= list.size()) {
            auto bar = list.find('|', from);
            if (bar == std::string::npos)
                bar = list.size();
            const std::string word = trim(list.substr(from, bar - from));
            if (!word.empty())
                words.push_back(word);
            from = bar + 1;
        }
        keywords[cp] = words;
    }
    if (keywords.empty())
        fail("no annotations found in " + path);
    return keywords;
}

struct Entry {
    std::string emoji;
    std::string name;
    std::string keywords;
    int base = -1;
    int group = 0;
    int subgroup = 0;
    int tones = 0;
};

struct Group {
    std::string name;
    int first = 0;
    int count = 0;
};

// The strings of the table, each stored once.
class TextPool {
public:
    std::uint32_t add(const std::string &text)
    {
        const auto found = m_offsets.find(text);
        if (found != m_offsets.end())
            return found->second;
        const auto offset = std::uint32_t(m_size);
        m_offsets.emplace(text, offset);
        m_strings.push_back(text);
        m_size += text.size() + 1;
        return offset;
    }
    const std::vector<std::string> &strings() const { return m_strings; }

private:
    std::map<std::string, std::uint32_t> m_offsets;
    std::vector<std::string> m_strings;
    std::size_t m_size = 0;
};

// A C++ string literal holding `text` and its terminating NUL; every byte
// outside printable ASCII as a three-digit octal escape, which can never
// run into the next character.
std::string literal(const std::string &text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        }
    }
    out += "\\000\"";
    return out;
}

// "man: light skin tone, red hair" -> "man: red hair";
// "waving hand: light skin tone" -> "waving hand".
std::string nameWithoutTones(const std::string &name)
{
    const auto colon = name.find(": ");
    if (colon == std::string::npos)
        return name;
    std::string rest;
    std::size_t from = colon + 2;
    while (from <= name.size()) {
        auto comma = name.find(", ", from);
        if (comma == std::string::npos)
            comma = name.size();
        const std::string item = name.substr(from, comma - from);
        if (item.size() < 9 || item.compare(item.size() - 9, 9, "skin tone") != 0)
            rest += (rest.empty() ? "" : ", ") + item;
        from = comma + 2;
    }
    return rest.empty() ? name.substr(0, colon) : name.substr(0, colon) + ": " + rest;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5)
        fail("usage: make_emoji_table EMOJI_TEST ANNOTATIONS DERIVED_ANNOTATIONS OUTPUT");

    const auto annotations = readAnnotations(argv[2]);
    const auto derived = readAnnotations(argv[3]);

    std::vector<Entry> entries;
    std::vector<Group> groups;
    std::vector<std::string> subgroups;
    std::map<std::string, int> untonedByName;
    std::string toneNames[5];
    std::string currentGroup;
    long announcedCount = -1;
    int lineNumber = 0;

    for (const std::string &line : splitLines(readFile(argv[1]))) {
        ++lineNumber;
        if (line.rfind("# group: ", 0) == 0) {
            currentGroup = trim(line.substr(9));
            continue;
        }
        if (line.rfind("# subgroup: ", 0) == 0) {
            subgroups.push_back(trim(line.substr(12)));
            continue;
        }
        if (line.rfind("# fully-qualified : ", 0) == 0) {
            announcedCount = std::stol(line.substr(20));
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;

        const auto semicolon = line.find(';');
        const auto hash = line.find('#', semicolon);
        if (semicolon == std::string::npos || hash == std::string::npos)
            fail("cannot read line " + std::to_string(lineNumber) + " of " + argv[1]);
        const std::string status = trim(line.substr(semicolon + 1, hash - semicolon - 1));

        std::vector<std::uint32_t> codePoints;
        std::istringstream hex(line.substr(0, semicolon));
        std::string word;
        while (hex >> word)
            codePoints.push_back(std::uint32_t(std::stoul(word, nullptr, 16)));

        // After '#': the emoji, its version ("E1.0") and its name.
        std::istringstream comment(line.substr(hash + 1));
        std::string shown, version;
        comment >> shown >> version;
        if (version.empty() || version[0] != 'E')
            fail("no version on line " + std::to_string(lineNumber) + " of " + argv[1]);
        std::string name;
        std::getline(comment, name);
        name = trim(name);
        if (name.empty())
            fail("no name on line " + std::to_string(lineNumber) + " of " + argv[1]);

        if (status == "component" && codePoints.size() == 1 && codePoints[0] >= 0x1F3FB && codePoints[0] <= 0x1F3FF) {
            toneNames[codePoints[0] - 0x1F3FB] = name;
            continue;
        }
        if (status != "fully-qualified")
            continue;

        if (subgroups.empty() || currentGroup.empty())
            fail("an emoji outside any group on line " + std::to_string(lineNumber));
        if (groups.empty() || groups.back().name != currentGroup)
            groups.push_back({currentGroup, int(entries.size()), 0});
        ++groups.back().count;

        Entry entry;
        entry.name = name;
        entry.group = int(groups.size()) - 1;
        entry.subgroup = int(subgroups.size()) - 1;
        std::vector<int> tones;
        for (const std::uint32_t cp : codePoints) {
            appendUtf8(entry.emoji, cp);
            if (cp >= 0x1F3FB && cp <= 0x1F3FF)
                tones.push_back(int(cp - 0x1F3FB) + 1);
        }
        if (tones.size() > 2)
            fail("more than two skin tones on line " + std::to_string(lineNumber));
        if (!tones.empty())
            entry.tones = tones[0] + 6 * (tones.size() > 1 ? tones[1] : 0);

        if (entry.tones == 0) {
            untonedByName.emplace(name, int(entries.size()));
            // Keywords for the forms a picker lists; the skin-tone forms are
            // reached through their base and need none of their own.
            const std::string key = withoutVariationSelectors(entry.emoji);
            const std::vector<std::string> *words = nullptr;
            if (const auto found = annotations.find(key); found != annotations.end())
                words = &found->second;
            else if (const auto other = derived.find(key); other != derived.end())
                words = &other->second;
            if (words) {
                for (const std::string &keyword : *words) {
                    if (keyword == name)
                        continue;
                    entry.keywords += (entry.keywords.empty() ? "" : "|") + keyword;
                }
            }
        } else {
            // "kiss: person, person, light skin tone, dark skin tone" has no
            // untoned "kiss: person, person": its base is "kiss".
            auto base = untonedByName.find(nameWithoutTones(name));
            if (base == untonedByName.end())
                base = untonedByName.find(name.substr(0, name.find(": ")));
            if (base == untonedByName.end())
                std::cerr << "make_emoji_table: no form without skin tone for \"" << name << "\"; listed on its own\n";
            else
                entry.base = base->second;
        }
        entries.push_back(entry);
    }

    if (entries.empty())
        fail(std::string("no fully-qualified emoji in ") + argv[1]);
    if (announcedCount != long(entries.size()))
        fail("read " + std::to_string(entries.size()) + " fully-qualified emoji, the file announces " +
             std::to_string(announcedCount));
    for (const std::string &toneName : toneNames) {
        if (toneName.empty())
            fail(std::string("the skin tone components are missing from ") + argv[1]);
    }
    if (entries.size() > 32767 || subgroups.size() > 65535 || groups.size() > 255)
        fail("the table outgrew its record fields");

    TextPool pool;
    std::vector<std::uint32_t> subgroupOffsets, toneOffsets, toneEmoji, groupOffsets;
    struct Offsets {
        std::uint32_t emoji, name, keywords;
    };
    std::vector<Offsets> offsets;
    for (const Entry &entry : entries)
        offsets.push_back({pool.add(entry.emoji), pool.add(entry.name), pool.add(entry.keywords)});
    for (const Group &group : groups)
        groupOffsets.push_back(pool.add(group.name));
    for (const std::string &subgroup : subgroups)
        subgroupOffsets.push_back(pool.add(subgroup));
    for (int i = 0; i < 5; ++i) {
        std::string modifier;
        appendUtf8(modifier, 0x1F3FB + std::uint32_t(i));
        toneEmoji.push_back(pool.add(modifier));
        toneOffsets.push_back(pool.add(toneNames[i]));
    }

    std::ostringstream out;
    out << "// Generated by make_emoji_table from " << argv[1] << ",\n// " << argv[2] << " and " << argv[3]
        << ". Do not edit.\n\n"
        << "#include \"ui/catalog/emoji/EmojiTable.h\"\n\nnamespace morvanta::emoji {\n\n";
    out << "const char text[] =\n";
    for (const std::string &string : pool.strings())
        out << "    " << literal(string) << '\n';
    out << "    ;\n\n";
    out << "const EmojiRecord records[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        out << "    {" << offsets[i].emoji << ", " << offsets[i].name << ", " << offsets[i].keywords << ", "
            << entry.base << ", " << entry.group << ", " << entry.tones << ", " << entry.subgroup << "},\n";
    }
    out << "};\nconst int recordCount = " << entries.size() << ";\n\n";
    out << "const EmojiGroup groups[] = {\n";
    for (std::size_t i = 0; i < groups.size(); ++i)
        out << "    {" << groupOffsets[i] << ", " << groups[i].first << ", " << groups[i].count << "},\n";
    out << "};\nconst int groupCount = " << groups.size() << ";\n\n";
    out << "const std::uint32_t subgroupNames[] = {";
    for (std::size_t i = 0; i < subgroupOffsets.size(); ++i)
        out << (i % 12 == 0 ? "\n    " : " ") << subgroupOffsets[i] << ',';
    out << "\n};\nconst int subgroupCount = " << subgroupOffsets.size() << ";\n\n";
    out << "const std::uint32_t toneModifiers[5] = {" << toneEmoji[0] << ", " << toneEmoji[1] << ", " << toneEmoji[2]
        << ", " << toneEmoji[3] << ", " << toneEmoji[4] << "};\n";
    out << "const std::uint32_t toneNames[5] = {" << toneOffsets[0] << ", " << toneOffsets[1] << ", " << toneOffsets[2]
        << ", " << toneOffsets[3] << ", " << toneOffsets[4] << "};\n\n";
    out << "const std::size_t tableBytes = sizeof(text) + sizeof(records) + sizeof(groups) + sizeof(subgroupNames)\n"
        << "    + sizeof(toneModifiers) + sizeof(toneNames);\n\n";
    out << "} // namespace morvanta::emoji\n";

    std::ofstream file(argv[4], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file)
        fail(std::string("cannot write ") + argv[4]);
    return 0;
}
