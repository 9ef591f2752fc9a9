#pragma once

#include "Outcome.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvanta {

// A JSON value that never changes once read, kept compactly: one flat array
// of nodes and one buffer of string bytes instead of a tree of maps,
// vectors and strings. Listings hand out the same document to everyone who
// asks for an unchanged file (std::shared_ptr<const RecordDoc>), so the
// store's kept records and the screens' lists are one copy.
//
// It holds exactly the value jsonformat::parse gives for the same text:
// the same number kinds (integers that fit int64 as signed or unsigned,
// every other number as double), the members of every object in ascending
// byte order of their keys, the last of duplicate keys.
//
// No document nests deeper than jsonformat::maxNesting, however it is made,
// so the walks over one (writing it, turning it into a tree) may recurse.
class RecordDoc {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    // One value inside a document; valid while the document lives. A value
    // looked up and not found is "missing": every question about it answers
    // false, zero or empty.
    class Value {
    public:
        Value() = default;

        bool exists() const { return m_doc != nullptr; }
        Kind kind() const;
        bool isNull() const { return exists() && kind() == Kind::Null; }
        bool isBoolean() const { return exists() && kind() == Kind::Boolean; }
        bool isString() const { return exists() && kind() == Kind::String; }
        bool isArray() const { return exists() && kind() == Kind::Array; }
        bool isObject() const { return exists() && kind() == Kind::Object; }
        bool isNumber() const;

        bool asBoolean() const; // false unless a true boolean
        std::string_view asString() const; // empty unless a string

        // Items of an array, members of an object, 0 for anything else.
        std::size_t size() const;
        // The member `key` of an object, or a missing value.
        Value member(std::string_view key) const;

        // Every item of an array in order: each(Value).
        template <typename Each>
        void forEachItem(Each each) const
        {
            if (!isArray())
                return;
            for (std::uint32_t at = m_index + 1; at < end(); at = next(at))
                each(Value(m_doc, at));
        }
        // Every member of an object in key order: each(key, Value).
        template <typename Each>
        void forEachMember(Each each) const
        {
            if (!isObject())
                return;
            for (std::uint32_t at = m_index + 1; at < end(); at = next(at + 1))
                each(Value(m_doc, at).asString(), Value(m_doc, at + 1));
        }

        Json toJson() const;

    private:
        friend class RecordDoc;
        Value(const RecordDoc *doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
        std::uint32_t end() const;
        std::uint32_t next(std::uint32_t at) const;

        const RecordDoc *m_doc = nullptr;
        std::uint32_t m_index = 0;
    };

    // Reads `text` as jsonformat::parse does: the same value, or nothing with
    // the same error text in `error`.
    static std::shared_ptr<const RecordDoc> parse(std::string_view text, std::string &error);
    // Nothing for a value nested deeper than jsonformat::maxNesting, or
    // larger than the limits below.
    static std::shared_ptr<const RecordDoc> fromJson(const Json &value);

    Value root() const { return Value(this, 0); }
    Json toJson() const { return root().toJson(); }

    // Appends the value as compact JSON text, the same text
    // Json::dump(-1, ' ', false, Json::error_handler_t::replace) gives. With
    // `id`, an object is written with its member "id" set to that text (as
    // the listings' answers give records), in its place among the keys.
    void appendCompact(std::string &out, const std::string *id = nullptr) const;

    // The memory the document holds, roughly.
    std::size_t memoryBytes() const;

    // The largest string (in bytes), array or object a document holds, and
    // the most bytes of strings in one document; parse() turns down larger.
    static constexpr std::uint32_t maxCount = (std::uint32_t(1) << 29) - 1;
    static constexpr std::uint64_t maxStringBytes = std::numeric_limits<std::uint32_t>::max();

private:
    // Eight bytes. A number takes two: its low half in the first node's
    // payload, its high half in the next one's.
    struct Node {
        std::uint32_t head; // the kind in the top three bits; below, the
                            // string length, items of an array or members of an object
        std::uint32_t payload; // string offset, the node after a container, a boolean,
                               // the low half of a number
        Kind kind() const { return static_cast<Kind>(head >> 29); }
        std::uint32_t count() const { return head & maxCount; }
        void setCount(std::uint32_t count) { head = (head & ~maxCount) | count; }
    };
    friend struct RecordDocBuilder;

    // Numbers are the values that take two nodes.
    static constexpr bool isNumberKind(Kind kind)
    {
        return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float;
    }
    // Adds a value's node (two for a number); false when it does not fit
    // the limits above.
    static bool append(std::vector<Node> &nodes, Kind kind, std::uint64_t count, std::uint64_t payload);
    // Closes the array or object whose node is at `at`, now that its
    // `count` items or members follow it; false when the count does not fit.
    static bool close(std::vector<Node> &nodes, std::size_t at, std::uint64_t count);
    std::uint64_t numberBits(std::uint32_t at) const
    {
        return m_nodes[at].payload | (std::uint64_t(m_nodes[at + 1].payload) << 32);
    }

    std::vector<Node> m_nodes;
    std::string m_strings;
};

} // namespace morvanta
