#include "FastJsonReader.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace morvanta {

// The quick reader's way into the parts of a document it fills in.
struct RecordDocBuilder {
    using Node = RecordDoc::Node;
    using Kind = RecordDoc::Kind;
    static std::vector<Node> &nodes(RecordDoc &doc) { return doc.m_nodes; }
    static bool append(std::vector<Node> &nodes, Kind kind, std::uint64_t count, std::uint64_t payload)
    {
        return RecordDoc::append(nodes, kind, count, payload);
    }
    static bool close(std::vector<Node> &nodes, std::size_t at, std::uint64_t count)
    {
        return RecordDoc::close(nodes, at, count);
    }
    static std::string &strings(RecordDoc &doc) { return doc.m_strings; }
};

namespace jsonformat {

namespace {

class Reader {
public:
    Reader(const char *begin, const char *end, RecordDoc &doc, int nestingLimit)
        : m_p(begin), m_end(end), m_nestingLimit(nestingLimit), m_nodes(RecordDocBuilder::nodes(doc)),
          m_strings(RecordDocBuilder::strings(doc))
    {
    }

    bool document()
    {
        skipSpace();
        if (!value(0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    using Node = RecordDocBuilder::Node;
    using Kind = RecordDocBuilder::Kind;

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool literal(const char *word, std::size_t size)
    {
        if (static_cast<std::size_t>(m_end - m_p) < size || std::memcmp(m_p, word, size) != 0)
            return false;
        m_p += size;
        return true;
    }

    bool push(Kind kind, std::uint64_t count, std::uint64_t payload)
    {
        return RecordDocBuilder::append(m_nodes, kind, count, payload);
    }

    // Closes the container opened at node `at` with its `count`.
    bool close(std::size_t at, std::uint64_t count) { return RecordDocBuilder::close(m_nodes, at, count); }

    template <typename T>
    static std::uint64_t bitsOf(T v)
    {
        return std::bit_cast<std::uint64_t>(v);
    }

    bool value(int depth)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return literal("true", 4) && push(Kind::Boolean, 0, 1);
        case 'f':
            return literal("false", 5) && push(Kind::Boolean, 0, 0);
        case 'n':
            return literal("null", 4) && push(Kind::Null, 0, 0);
        default:
            return number();
        }
    }

    std::string_view stringAt(std::size_t node) const
    {
        return std::string_view(m_strings).substr(m_nodes[node].payload, m_nodes[node].count());
    }

    bool object(int depth)
    {
        if (depth > m_nestingLimit)
            return false;
        ++m_p; // '{'
        const std::size_t at = m_nodes.size();
        if (!push(Kind::Object, 0, 0))
            return false;
        std::uint64_t members = 0;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return close(at, 0);
        }
        std::size_t previousKey = 0;
        for (;;) {
            if (m_p == m_end || *m_p != '"')
                return false;
            const std::size_t key = m_nodes.size();
            if (!string())
                return false;
            // Members are kept in ascending key order, as record files write
            // them; anything else (another order, a repeated key) is left to
            // the full reader, which sorts and keeps the last.
            if (members > 0 && !(stringAt(previousKey) < stringAt(key)))
                return false;
            previousKey = key;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            if (!value(depth))
                return false;
            ++members;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                skipSpace();
                continue;
            }
            if (*m_p != '}')
                return false;
            ++m_p;
            return close(at, members);
        }
    }

    bool array(int depth)
    {
        if (depth > m_nestingLimit)
            return false;
        ++m_p; // '['
        const std::size_t at = m_nodes.size();
        if (!push(Kind::Array, 0, 0))
            return false;
        std::uint64_t items = 0;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return close(at, 0);
        }
        for (;;) {
            if (!value(depth))
                return false;
            ++items;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ',') {
                ++m_p;
                skipSpace();
                continue;
            }
            if (*m_p != ']')
                return false;
            ++m_p;
            return close(at, items);
        }
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool hex4(std::uint32_t &unit)
    {
        if (m_end - m_p < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(m_p[i]);
            if (d < 0)
                return false;
            unit = (unit << 4) | static_cast<std::uint32_t>(d);
        }
        m_p += 4;
        return true;
    }

    static void appendUtf8(std::string &text, std::uint32_t cp)
    {
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A string literal, unescaped into the string bytes; m_p is on the
    // opening quote.
    bool string()
    {
        ++m_p;
        const std::size_t offset = m_strings.size();
        std::string &text = m_strings;
        const char *run = m_p;
        for (;;) {
            // Plain characters are copied in runs, not one by one.
            while (m_p < m_end && static_cast<unsigned char>(*m_p) >= 0x20 && *m_p != '"' && *m_p != '\\')
                ++m_p;
            if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x20)
                return false;
            text.append(run, m_p);
            if (*m_p == '"') {
                ++m_p;
                return push(Kind::String, text.size() - offset, offset);
            }
            ++m_p; // '\\'
            if (m_p == m_end)
                return false;
            switch (*m_p++) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case '/': text += '/'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                std::uint32_t unit;
                if (!hex4(unit))
                    return false;
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return false;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    std::uint32_t low;
                    if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                        return false;
                    m_p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(text, unit);
                break;
            }
            default:
                return false;
            }
            run = m_p;
        }
    }

    bool number()
    {
        const char *start = m_p;
        const char *q = m_p;
        if (q < m_end && *q == '-')
            ++q;
        if (q == m_end)
            return false;
        if (*q == '0') {
            ++q;
        } else if (*q >= '1' && *q <= '9') {
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
        } else {
            return false;
        }
        bool integral = true;
        if (q < m_end && *q == '.') {
            integral = false;
            ++q;
            const char *digits = q;
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
            if (q == digits)
                return false;
        }
        if (q < m_end && (*q == 'e' || *q == 'E')) {
            integral = false;
            ++q;
            if (q < m_end && (*q == '+' || *q == '-'))
                ++q;
            const char *digits = q;
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
            if (q == digits)
                return false;
        }
        m_p = q;
        if (integral) {
            if (*start == '-') {
                std::int64_t v;
                const auto r = std::from_chars(start, q, v);
                if (r.ec == std::errc() && r.ptr == q)
                    return push(Kind::Integer, 0, bitsOf(v));
            } else {
                std::uint64_t v;
                const auto r = std::from_chars(start, q, v);
                if (r.ec == std::errc() && r.ptr == q &&
                    v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return push(Kind::Unsigned, 0, v);
            }
        }
        double d;
        const auto r = std::from_chars(start, q, d);
        if (r.ec != std::errc() || r.ptr != q)
            return false;
        return push(Kind::Float, 0, bitsOf(d));
    }

    const char *m_p;
    const char *m_end;
    const int m_nestingLimit;
    std::vector<Node> &m_nodes;
    std::string &m_strings;
};

} // namespace

std::shared_ptr<RecordDoc> fastRead(std::string_view text, int nestingLimit)
{
    // Read into buffers that stay with the thread, then copied into the
    // document at their final size: one allocation each, none while growing.
    thread_local RecordDoc scratch;
    auto &nodes = RecordDocBuilder::nodes(scratch);
    auto &strings = RecordDocBuilder::strings(scratch);
    nodes.clear();
    strings.clear();
    Reader reader(text.data(), text.data() + text.size(), scratch, nestingLimit);
    const bool ok = reader.document();
    std::shared_ptr<RecordDoc> doc;
    if (ok) {
        doc = std::make_shared<RecordDoc>();
        RecordDocBuilder::nodes(*doc).assign(nodes.begin(), nodes.end());
        RecordDocBuilder::strings(*doc).assign(strings);
    }
    // A huge document does not leave its room behind.
    constexpr std::size_t keepBytes = std::size_t(1) << 20;
    if (nodes.capacity() * sizeof(RecordDocBuilder::Node) > keepBytes) {
        nodes.clear();
        nodes.shrink_to_fit();
    }
    if (strings.capacity() > keepBytes) {
        strings.clear();
        strings.shrink_to_fit();
    }
    return doc;
}

} // namespace jsonformat

} // namespace morvanta
