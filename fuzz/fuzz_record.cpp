// Fuzz target: the record file format.
//
// The input is taken as the text of a record file. When it parses, the value
// is written in the record format, that text is parsed again and written
// again. Checked on every input:
// - the second value is the first one, type for type (2 stays an integer,
//   2.0 a double, -0.0 keeps its sign);
// - the second write gives exactly the bytes of the first;
// - a write fails only for a number that is not finite (a parsed 1e999),
//   never for a value that came out of the reader;
// - the written text is well-formed UTF-8, starts with no white space and
//   ends without a newline;
// - isValidUtf8 agrees with a reference decoder written from the standard's
//   definition on the raw input;
// - the quick reader of the listings (fastRead), whenever it takes an input,
//   builds exactly the value of parse(), type for type;
// - an input that parses holds no NUL byte: only JSON white space may follow
//   the value, and a NUL is never JSON text (nlohmann's own reader stops at
//   one as at the end of a C string).
// - an input that parses nests no deeper than jsonformat::maxNesting.
// Any difference aborts.

#include "FuzzSupport.h"
#include "storage/FastJsonReader.h"
#include "storage/JsonFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using morvanta::Json;
namespace jf = morvanta::jsonformat;
namespace fz = morvanta::fuzz;

namespace {

// Well-formed UTF-8 as the standard defines it: shortest forms only, no
// surrogates, nothing above U+10FFFF.
bool referenceUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t len;
        uint32_t cp;
        uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2; cp = c & 0x1F; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3; cp = c & 0x0F; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4; cp = c & 0x07; min = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < len)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool hasNonFinite(const Json &value)
{
    if (value.is_number_float())
        return !std::isfinite(value.get<double>());
    if (value.is_structured())
        for (const auto &item : value)
            if (hasNonFinite(item))
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    if (jf::isValidUtf8(input) != referenceUtf8(input))
        fz::fail("isValidUtf8 says " + std::string(jf::isValidUtf8(input) ? "valid" : "invalid") +
                 " for " + fz::showBytes(input));

    std::string error;
    const auto first = jf::parse(input, error);
    if (jf::isValidUtf8(input)) {
        if (const auto quick = jf::fastRead(input)) {
            if (!first)
                fz::fail("the quick reader took what parse refuses (" + error + "): " + fz::showBytes(input));
            if (!fz::sameJson(quick->toJson(), *first))
                fz::fail("the quick reader and parse differ:\n  quick " + fz::show(quick->toJson()) + "\n  parse " +
                         fz::show(*first) + "\n  input " + fz::showBytes(input));
        }
    }
    if (!first)
        return 0;
    if (jf::nestsDeeper(*first))
        fz::fail("a text nested deeper than the bound was read: " + fz::showBytes(input));
    if (input.find('\0') != std::string_view::npos)
        fz::fail("a text holding a NUL byte was read as " + fz::show(*first) + ": " + fz::showBytes(input));

    const auto text1 = jf::writeRecord(*first, error);
    if (!text1) {
        if (hasNonFinite(*first))
            return 0;
        fz::fail("writeRecord refused a parsed value (" + error + "): " + fz::show(*first));
    }
    if (hasNonFinite(*first))
        fz::fail("writeRecord accepted a non-finite number: " + fz::showBytes(*text1));
    if (text1->empty() || !jf::isValidUtf8(*text1))
        fz::fail("writeRecord gave empty or ill-formed text: " + fz::showBytes(*text1));
    if (text1->back() == '\n' || text1->front() == ' ' || text1->front() == '\n')
        fz::fail("record text has white space at its edges: " + fz::showBytes(*text1));

    const auto second = jf::parse(*text1, error);
    if (!second)
        fz::fail("the written record does not parse (" + error + "): " + fz::showBytes(*text1));
    if (!fz::sameJson(*first, *second))
        fz::fail("value changed on the round trip:\n  before " + fz::show(*first) + "\n  after  " +
                 fz::show(*second));

    const auto text2 = jf::writeRecord(*second, error);
    if (!text2)
        fz::fail("second write failed (" + error + ")");
    if (*text1 != *text2)
        fz::fail("second write differs:\n  first  " + fz::showBytes(*text1) + "\n  second " +
                 fz::showBytes(*text2));
    return 0;
}
