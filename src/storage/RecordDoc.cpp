#include "RecordDoc.h"

#include "FastJsonReader.h"
#include "JsonFormat.h"

#include <bit>
#include <charconv>
#include <limits>

namespace morvanta {

using Kind = RecordDoc::Kind;

RecordDoc::Kind RecordDoc::Value::kind() const
{
    return m_doc->m_nodes[m_index].kind();
}

bool RecordDoc::Value::isNumber() const
{
    return exists() && isNumberKind(kind());
}

bool RecordDoc::Value::asBoolean() const
{
    return isBoolean() && m_doc->m_nodes[m_index].payload != 0;
}

std::string_view RecordDoc::Value::asString() const
{
    if (!isString())
        return {};
    const Node &node = m_doc->m_nodes[m_index];
    return std::string_view(m_doc->m_strings).substr(node.payload, node.count());
}

std::size_t RecordDoc::Value::size() const
{
    return isArray() || isObject() ? m_doc->m_nodes[m_index].count() : 0;
}

std::uint32_t RecordDoc::Value::end() const
{
    return m_doc->m_nodes[m_index].payload;
}

std::uint32_t RecordDoc::Value::next(std::uint32_t at) const
{
    const Node &node = m_doc->m_nodes[at];
    if (node.kind() == Kind::Array || node.kind() == Kind::Object)
        return node.payload;
    return at + (isNumberKind(node.kind()) ? 2 : 1);
}

RecordDoc::Value RecordDoc::Value::member(std::string_view key) const
{
    if (!isObject())
        return {};
    for (std::uint32_t at = m_index + 1; at < end(); at = next(at + 1)) {
        const std::string_view name = Value(m_doc, at).asString();
        if (name == key)
            return Value(m_doc, at + 1);
        if (name > key) // keys ascend
            break;
    }
    return {};
}

Json RecordDoc::Value::toJson() const
{
    if (!exists())
        return Json();
    const Node &node = m_doc->m_nodes[m_index];
    switch (node.kind()) {
    case Kind::Null:
        return nullptr;
    case Kind::Boolean:
        return node.payload != 0;
    case Kind::Integer:
        return std::bit_cast<std::int64_t>(m_doc->numberBits(m_index));
    case Kind::Unsigned:
        return m_doc->numberBits(m_index);
    case Kind::Float:
        return std::bit_cast<double>(m_doc->numberBits(m_index));
    case Kind::String:
        return std::string(asString());
    case Kind::Array: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        items.reserve(node.count());
        forEachItem([&](Value item) { items.push_back(item.toJson()); });
        return out;
    }
    case Kind::Object: {
        Json out = Json::object();
        auto &members = out.get_ref<Json::object_t &>();
        forEachMember([&](std::string_view key, Value value) {
            members.emplace_hint(members.end(), std::string(key), value.toJson());
        });
        return out;
    }
    }
    return Json();
}

bool RecordDoc::append(std::vector<Node> &nodes, Kind kind, std::uint64_t count, std::uint64_t payload)
{
    const bool number = isNumberKind(kind);
    // Every node's index, and the index after the last, fits 32 bits.
    if (count > maxCount || nodes.size() + 2 > std::numeric_limits<std::uint32_t>::max())
        return false;
    if (!number && payload > std::numeric_limits<std::uint32_t>::max())
        return false;
    // A string's bytes end within the document's string buffer limit.
    if (kind == Kind::String && payload + count > maxStringBytes)
        return false;
    const std::uint32_t head = (static_cast<std::uint32_t>(kind) << 29) | static_cast<std::uint32_t>(count);
    nodes.push_back(Node{head, static_cast<std::uint32_t>(payload)});
    if (number)
        nodes.push_back(Node{0, static_cast<std::uint32_t>(payload >> 32)});
    return true;
}

bool RecordDoc::close(std::vector<Node> &nodes, std::size_t at, std::uint64_t count)
{
    if (count > maxCount)
        return false;
    nodes[at].setCount(static_cast<std::uint32_t>(count));
    // append() keeps every index after the last node within 32 bits.
    nodes[at].payload = static_cast<std::uint32_t>(nodes.size());
    return true;
}

// Built from a tree jsonformat::parse gave: its objects are already in key
// order without repeats. A tree nested deeper than a text may be gives
// nothing, and is never walked past that depth.
std::shared_ptr<const RecordDoc> RecordDoc::fromJson(const Json &value)
{
    auto doc = std::make_shared<RecordDoc>();
    struct Fill {
        RecordDoc &doc;
        // `level`: how many arrays and objects hold `v`.
        bool add(const Json &v, int level)
        {
            auto &nodes = doc.m_nodes;
            const auto string = [&](const std::string &text) {
                if (!append(nodes, Kind::String, text.size(), doc.m_strings.size()))
                    return false;
                doc.m_strings += text;
                return true;
            };
            switch (v.type()) {
            case Json::value_t::null:
            case Json::value_t::discarded:
            case Json::value_t::binary:
                return append(nodes, Kind::Null, 0, 0);
            case Json::value_t::boolean:
                return append(nodes, Kind::Boolean, 0, v.get<bool>() ? 1 : 0);
            case Json::value_t::number_integer:
                return append(nodes, Kind::Integer, 0, std::bit_cast<std::uint64_t>(v.get<std::int64_t>()));
            case Json::value_t::number_unsigned:
                return append(nodes, Kind::Unsigned, 0, v.get<std::uint64_t>());
            case Json::value_t::number_float:
                return append(nodes, Kind::Float, 0, std::bit_cast<std::uint64_t>(v.get<double>()));
            case Json::value_t::string:
                return string(v.get_ref<const std::string &>());
            case Json::value_t::array: {
                const std::size_t at = nodes.size();
                if (level >= jsonformat::maxNesting || !append(nodes, Kind::Array, 0, 0))
                    return false;
                for (const Json &item : v) {
                    if (!add(item, level + 1))
                        return false;
                }
                return close(nodes, at, v.size());
            }
            case Json::value_t::object: {
                const std::size_t at = nodes.size();
                if (level >= jsonformat::maxNesting || !append(nodes, Kind::Object, 0, 0))
                    return false;
                for (const auto &[key, item] : v.get_ref<const Json::object_t &>()) {
                    if (!string(key) || !add(item, level + 1))
                        return false;
                }
                return close(nodes, at, v.size());
            }
            }
            return false;
        }
    };
    if (!Fill{*doc}.add(value, 0))
        return nullptr;
    doc->m_nodes.shrink_to_fit();
    doc->m_strings.shrink_to_fit();
    return doc;
}

std::shared_ptr<const RecordDoc> RecordDoc::parse(std::string_view text, std::string &error)
{
    if (auto doc = jsonformat::fastRead(text))
        return doc;
    auto value = jsonformat::parse(text, error);
    if (!value)
        return nullptr;
    auto doc = fromJson(*value);
    if (!doc)
        error = "Failed to read JSON: a string, array or object is too large to list";
    return doc;
}

namespace {

// Strings as nlohmann writes them with ensure_ascii off: only the quote,
// the backslash and control characters are escaped. The bytes are UTF-8
// already (files are checked, escapes decoded), so nothing is replaced.
void appendString(std::string &out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const char *run = text.data();
    const char *const end = text.data() + text.size();
    for (const char *p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    out.append(run, end);
    out += '"';
}

template <typename Int>
void appendInteger(std::string &out, Int value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

void RecordDoc::appendCompact(std::string &out, const std::string *id) const
{
    struct Writer {
        const RecordDoc &doc;
        std::string &out;

        void write(Value value, const std::string *id)
        {
            const Node &node = doc.m_nodes[value.m_index];
            switch (node.kind()) {
            case Kind::Null:
                out += "null";
                return;
            case Kind::Boolean:
                out += node.payload != 0 ? "true" : "false";
                return;
            case Kind::Integer:
                appendInteger(out, std::bit_cast<std::int64_t>(doc.numberBits(value.m_index)));
                return;
            case Kind::Unsigned:
                appendInteger(out, doc.numberBits(value.m_index));
                return;
            case Kind::Float:
                // Rare in records: the library's own shortest form.
                out += Json(std::bit_cast<double>(doc.numberBits(value.m_index))).dump();
                return;
            case Kind::String:
                appendString(out, value.asString());
                return;
            case Kind::Array: {
                out += '[';
                bool first = true;
                value.forEachItem([&](Value item) {
                    if (!first)
                        out += ',';
                    first = false;
                    write(item, nullptr);
                });
                out += ']';
                return;
            }
            case Kind::Object: {
                out += '{';
                bool first = true;
                const auto separate = [&] {
                    if (!first)
                        out += ',';
                    first = false;
                };
                const auto writeId = [&] {
                    separate();
                    out += "\"id\":";
                    appendString(out, *id);
                    id = nullptr;
                };
                value.forEachMember([&](std::string_view key, Value item) {
                    if (id && key >= std::string_view("id")) {
                        const bool replaced = key == "id";
                        writeId();
                        if (replaced)
                            return;
                    }
                    separate();
                    appendString(out, key);
                    out += ':';
                    write(item, nullptr);
                });
                if (id)
                    writeId();
                out += '}';
                return;
            }
            }
        }
    };
    Writer{*this, out}.write(root(), id);
}

std::size_t RecordDoc::memoryBytes() const
{
    return sizeof(RecordDoc) + m_nodes.capacity() * sizeof(Node) + m_strings.capacity();
}

} // namespace morvanta
