#include "FastJsonReader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace morvanta::jsonformat {

namespace {

class Reader {
public:
    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    bool document(Json &out)
    {
        skipSpace();
        if (!value(out, 0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    static constexpr int kMaxDepth = 256;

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

    bool value(Json &out, int depth)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            if (!literal("true", 4))
                return false;
            out = true;
            return true;
        case 'f':
            if (!literal("false", 5))
                return false;
            out = false;
            return true;
        case 'n':
            if (!literal("null", 4))
                return false;
            out = nullptr;
            return true;
        default:
            return number(out);
        }
    }

    bool object(Json &out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        ++m_p; // '{'
        out = Json::object();
        auto &members = out.get_ref<Json::object_t &>();
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            if (m_p == m_end || *m_p != '"')
                return false;
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            Json item;
            if (!value(item, depth))
                return false;
            // Record files keep their keys in ascending order, so the end is
            // nearly always the right place; a duplicate key replaces.
            members.insert_or_assign(members.end(), std::move(key), std::move(item));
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
            return true;
        }
    }

    bool array(Json &out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        ++m_p; // '['
        out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back(), depth))
                return false;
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
            return true;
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

    // A string literal; m_p is on the opening quote.
    bool string(std::string &text)
    {
        ++m_p;
        const char *run = m_p;
        for (;;) {
            // Plain characters are copied in runs, not one by one.
            while (m_p < m_end) {
                const auto c = static_cast<unsigned char>(*m_p);
                if (c == '"' || c == '\\' || c < 0x20)
                    break;
                ++m_p;
            }
            if (m_p == m_end || static_cast<unsigned char>(*m_p) < 0x20)
                return false;
            text.append(run, m_p);
            if (*m_p == '"') {
                ++m_p;
                return true;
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

    bool number(Json &out)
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
                if (r.ec == std::errc() && r.ptr == q) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v;
                const auto r = std::from_chars(start, q, v);
                if (r.ec == std::errc() && r.ptr == q &&
                    v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    out = v;
                    return true;
                }
            }
        }
        double d;
        const auto r = std::from_chars(start, q, d);
        if (r.ec != std::errc() || r.ptr != q)
            return false;
        out = d;
        return true;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace

bool fastParse(std::string_view text, Json &out)
{
    Reader reader(text.data(), text.data() + text.size());
    return reader.document(out);
}

} // namespace morvanta::jsonformat
