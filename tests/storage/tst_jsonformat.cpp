#include "storage/CheckName.h"
#include "storage/FastJsonReader.h"
#include "storage/JsonFormat.h"
#include "storage/RecordDoc.h"

#include <QTest>
#include "support/JsonCompare.h"
#include "support/NestedJson.h"

using morvanta::Json;
using morvanta::testing::Nest;
using morvanta::testing::nestedText;
using morvanta::testing::nestedValue;
using morvanta::testing::openingOfLevel;
namespace jf = morvanta::jsonformat;

class TestJsonFormat : public QObject {
    Q_OBJECT
private slots:
    void recordText_data();
    void recordText();
    void parseThenWriteKeepsNumbers_data();
    void parseThenWriteKeepsNumbers();
    void unwritableValues_data();
    void unwritableValues();
    void readsValuesAndWordsErrors_data();
    void readsValuesAndWordsErrors();
    void escapesFoundWhereverTheyFall_data();
    void escapesFoundWhereverTheyFall();
    void parseErrorGivesLineAndColumn();
    void onlyWhiteSpaceMayFollowTheValue_data();
    void onlyWhiteSpaceMayFollowTheValue();
    void nestingIsBound_data();
    void nestingIsBound();
    void deepValuesAreNotWritten_data();
    void deepValuesAreNotWritten();
    void utf8Check_data();
    void utf8Check();
    void checkName_data();
    void checkName();
};

void TestJsonFormat::recordText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("keys sorted, nested indent") << R"({"b": 1, "a": [1, 2.5]})"
                                                << QByteArray("{\n  \"a\": [\n    1,\n    2.5\n  ],\n  \"b\": 1\n}");
    QTest::newRow("empty containers") << R"({"o": {}, "l": []})" << QByteArray("{\n  \"l\": [],\n  \"o\": {}\n}");
    QTest::newRow("top-level empty object") << "{}" << QByteArray("{}");
    QTest::newRow("top-level scalar") << "\"x\"" << QByteArray("\"x\"");
    QTest::newRow("null") << "null" << QByteArray("null");
    QTest::newRow("deep key order by bytes")
        << QString::fromUtf8(R"({"z": {"é": 1, "a": 2, "Z": 3}})")
        << QByteArray("{\n  \"z\": {\n    \"Z\": 3,\n    \"a\": 2,\n    \"\xc3\xa9\": 1\n  }\n}");
    QTest::newRow("integer stays integer") << "[2, -7, 0]" << QByteArray("[\n  2,\n  -7,\n  0\n]");
    QTest::newRow("float keeps its point") << "[2.0, 1e2, 0.1]" << QByteArray("[\n  2.0,\n  100.0,\n  0.1\n]");
    QTest::newRow("int64 limits") << "[9223372036854775807, -9223372036854775808]"
                                  << QByteArray("[\n  9223372036854775807,\n  -9223372036854775808\n]");
    QTest::newRow("beyond int64 becomes double") << "[9223372036854775808]"
                                                 << QByteArray("[\n  9.223372036854776e+18\n]");
    QTest::newRow("escapes") << R"(["q\"b\\s/n\nt\tr\rb\bf\fu\u0001\u001f"])"
                             << QByteArray("[\n  \"q\\\"b\\\\s/n\\nt\\tr\\rb\\bf\\fu\\u0001\\u001f\"\n]");
    QTest::newRow("emoji and DEL as they are") << QString::fromUtf8("[\"🚀 caf\u00e9\\u007f\"]")
                                               << QByteArray("[\n  \"\xf0\x9f\x9a\x80 caf\xc3\xa9\x7f\"\n]");
}

void TestJsonFormat::recordText()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, expected);
    std::string error;
    const auto value = jf::parse(input.toStdString(), error);
    QVERIFY2(value, error.c_str());
    const auto text = jf::writeRecord(*value, error);
    QVERIFY2(text, error.c_str());
    QCOMPARE(QByteArray::fromStdString(*text), expected);
}

void TestJsonFormat::parseThenWriteKeepsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << "2";
    QTest::newRow("float with zero fraction") << "2.0";
    QTest::newRow("short float") << "2.5";
    QTest::newRow("tiny") << "5e-324";
    QTest::newRow("huge") << "1.7976931348623157e+308";
    QTest::newRow("negative zero") << "-0.0";
}

void TestJsonFormat::parseThenWriteKeepsNumbers()
{
    QFETCH(QString, text);
    std::string error;
    const auto value = jf::parse(text.toStdString(), error);
    QVERIFY(value);
    const auto written = jf::writeRecord(*value, error);
    QVERIFY(written);
    const auto again = jf::parse(*written, error);
    QVERIFY(again);
    QVERIFY(again->type() == value->type());
    QCOMPARE_JSON(*again, *value);
    QCOMPARE(*jf::writeRecord(*again, error), *written);
}

void TestJsonFormat::unwritableValues_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("invalid UTF-8 in a string") << 0;
    QTest::newRow("invalid UTF-8 in a key") << 1;
    QTest::newRow("NaN") << 2;
    QTest::newRow("infinity nested") << 3;
}

void TestJsonFormat::unwritableValues()
{
    QFETCH(int, which);
    Json value;
    switch (which) {
    case 0: value = Json{{"a", std::string("\xff\xfe")}}; break;
    case 1: value = Json{{std::string("\xc3"), 1}}; break;
    case 2: value = std::nan(""); break;
    case 3: value = Json{{"a", Json::array({1, HUGE_VAL})}}; break;
    }
    std::string error;
    QVERIFY(!jf::writeRecord(value, error));
    QVERIFY(!error.empty());
}

// What parse() gives, value (with its number kinds) or error text, for
// records and for texts at the edges of the format; the listings' documents
// (the quick reader, and the full one for what it does not take) hold the
// same value and fail with the same text.
void TestJsonFormat::readsValuesAndWordsErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    // The value as compact JSON text, or empty when the text is refused.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("error");
    const auto reads = [](const char *name, const QByteArray &text, const QByteArray &value) {
        QTest::newRow(name) << text << value << QString();
    };
    const auto refused = [](const char *name, const QByteArray &text, const QString &error) {
        QTest::newRow(name) << text << QByteArray() << error;
    };
    reads("record", R"({"date": "2025-01-06", "inOffice": true, "tasks": [{"id": "a", "labels": []}], "notes": null})",
          R"({"date":"2025-01-06","inOffice":true,"notes":null,"tasks":[{"id":"a","labels":[]}]})");
    reads("duplicate keys, last wins", R"({"a": 1, "a": 2})", R"({"a":2})");
    reads("escapes and surrogate pair", R"(["\"\\\/\b\f\n\r\t\u00e9\ud83d\ude80"])",
          "[\"\\\"\\\\/\\b\\f\\n\\r\\t\xc3\xa9\xf0\x9f\x9a\x80\"]");
    refused("lone surrogate", R"(["\ud83d"])",
            R"(parse error at line 1, column 9: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '"\ud83d"')");
    reads("numbers",
          "[0, -0, 1, -1, 0.1, 1e2, 1E-2, -2.5e+3, 9223372036854775807, 9223372036854775808, -9223372036854775808, "
          "-9223372036854775809, 123456789012345678901234567890]",
          "[0,0,1,-1,0.1,100.0,0.01,-2500.0,9223372036854775807,9.223372036854776e+18,-9223372036854775808,"
          "-9.223372036854776e+18,1.2345678901234568e+29]");
    refused("number overflow", "[1e400]", "number overflow parsing '1e400'");
    refused("bad number", "[01]",
            "parse error at line 1, column 3: syntax error while parsing array - unexpected number literal; expected ']'");
    reads("white space everywhere", " \t\r\n{ \"a\" : [ 1 , { } , [ ] ] } \n", R"({"a":[1,{},[]]})");
    reads("byte-order mark", "\xef\xbb\xbf{}", "{}");
    refused("deep nesting", QByteArray(300, '[') + QByteArray(300, ']'),
            "parse error at line 1, column 257: arrays and objects nested deeper than 256 levels");
    refused("trailing comma", "[1,]",
            "parse error at line 1, column 4: syntax error while parsing value - unexpected ']'; expected '[', '{', or "
            "a literal");
    refused("control character in string", "[\"a\x01\"]",
            R"(parse error at line 1, column 4: syntax error while parsing value - invalid string: control character U+0001 (SOH) must be escaped to \u0001; last read: '"a<U+0001>')");
    reads("literals", "[true, false, null]", "[true,false,null]");
    refused("truncated literal", "[tru]",
            "parse error at line 1, column 5: syntax error while parsing value - invalid literal; last read: '[tru]'");
    refused("empty", "",
            "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
            "'[', '{', or a literal");
    refused("two values", "1 2",
            "parse error at line 1, column 3: syntax error while parsing value - unexpected number literal; expected "
            "end of input");
}

void TestJsonFormat::readsValuesAndWordsErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, value);
    QFETCH(QString, error);
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    std::string cause, docCause;
    const auto parsed = jf::parse(view, cause);
    const auto doc = morvanta::RecordDoc::parse(view, docCause);
    if (!error.isEmpty()) {
        QVERIFY2(!parsed, parsed ? parsed->dump().c_str() : "");
        QCOMPARE(QString::fromStdString(cause), error);
        QVERIFY(!doc);
        QCOMPARE(QString::fromStdString(docCause), error);
        return;
    }
    QVERIFY2(doc, docCause.c_str());
    QCOMPARE(QByteArray::fromStdString(doc->toJson().dump()), value);
    QVERIFY2(parsed, cause.c_str());
    QCOMPARE_JSON(*parsed, Json::parse(value.toStdString()));
    // The same number kinds too (2 and 2.0 compare equal as values), so
    // writing gives the same bytes.
    QCOMPARE(QByteArray::fromStdString(parsed->dump()), value);
}

// Each byte a string must hold escaped, at every place in strings of every
// length up to a few words, is read back by the quick reader and written in
// a listing's record as the library writes it. The fillers sit next to the
// escaped bytes in value, or have their high bit set.
void TestJsonFormat::escapesFoundWhereverTheyFall_data()
{
    QTest::addColumn<QByteArray>("filler");
    QTest::newRow("letters") << QByteArray("x");
    QTest::newRow("bytes around the quote and the backslash") << QByteArray("!#[]");
    QTest::newRow("space and delete") << QByteArray(" \x7f");
    QTest::newRow("two-byte UTF-8") << QByteArray("\xc3\xa9");
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\x9f\x98\x80");
}

void TestJsonFormat::escapesFoundWhereverTheyFall()
{
    QFETCH(QByteArray, filler);
    const std::string unit = filler.toStdString();
    const std::string escaped[] = {"", "\"", "\\", "\n", std::string(1, '\0'), "\x01", "\x1f", "\"\\\x02"};
    for (std::size_t units = 0; units <= 20; ++units) {
        for (std::size_t at = 0; at <= units; ++at) {
            for (const std::string &bytes : escaped) {
                std::string text;
                for (std::size_t i = 0; i < at; ++i)
                    text += unit;
                text += bytes;
                for (std::size_t i = at; i < units; ++i)
                    text += unit;
                const std::string where = std::to_string(units) + " units, escaped bytes after " + std::to_string(at);

                const std::string json = Json(text).dump();
                const auto doc = jf::fastRead(json);
                QVERIFY2(doc && doc->root().asString() == text, where.c_str());
                std::string written;
                doc->appendCompact(written);
                QVERIFY2(written == json, (where + ": " + written).c_str());
            }
        }
    }
}

void TestJsonFormat::parseErrorGivesLineAndColumn()
{
    std::string error;
    QVERIFY(!jf::parse("{\n  \"a\": 1,\n  oops\n}", error));
    QVERIFY2(error.find("line 3, column 3") != std::string::npos, error.c_str());
    QVERIFY2(error.rfind("[json.exception", 0) == std::string::npos, error.c_str());

    QVERIFY(!jf::parse("{} {}", error));
    QVERIFY(!jf::parse("", error));
}

static const char *const nulAfterValue = "syntax error while parsing value - unexpected NUL byte (U+0000); expected end of input";

// A value must be followed by JSON white space (space, tab, LF, CR) only.
// A power cut can leave a record with a zero-filled tail; nlohmann's reader
// stops at a NUL byte as at the end of a C string, so both readers are
// checked: the quick one of the listings, and parse().
void TestJsonFormat::onlyWhiteSpaceMayFollowTheValue_data()
{
    QTest::addColumn<QByteArray>("text");
    // The error text when refused, or empty when the text is a value.
    QTest::addColumn<QString>("error");
    // The value it must read as when accepted.
    QTest::addColumn<QString>("value");

    const auto nulAt = [](int line, int column) {
        return QStringLiteral("parse error at line %1, column %2: %3").arg(line).arg(column).arg(nulAfterValue);
    };
    QTest::newRow("NUL after a number") << QByteArray("123\0", 4) << nulAt(1, 4) << QString();
    QTest::newRow("several NULs") << QByteArray("123\0\0\0\0\0\0\0", 11) << nulAt(1, 4) << QString();
    QTest::newRow("NUL after a literal") << QByteArray("true\0", 5) << nulAt(1, 5) << QString();
    QTest::newRow("NUL after a string") << QByteArray("\"a\"\0", 4) << nulAt(1, 4) << QString();
    QTest::newRow("zero-filled tail of a record")
        << QByteArray("{\n  \"a\": [\n    1\n  ]\n}") + QByteArray(4096, '\0') << nulAt(5, 2) << QString();
    QTest::newRow("NUL after white space") << QByteArray("[1] \r\n\t\0", 8) << nulAt(2, 2) << QString();
    QTest::newRow("NUL then white space") << QByteArray("[1]\0 \n", 6) << nulAt(1, 4) << QString();
    QTest::newRow("NUL then garbage") << QByteArray("1\0garbage", 9) << nulAt(1, 2) << QString();
    QTest::newRow("NUL then a second value") << QByteArray("{}\0{}", 5) << nulAt(1, 3) << QString();
    QTest::newRow("second value") << QByteArray("1 2")
                                  << "parse error at line 1, column 3: syntax error while parsing value - "
                                     "unexpected number literal; expected end of input"
                                  << QString();
    QTest::newRow("second object") << QByteArray("{}\n{}")
                                   << "parse error at line 2, column 1: syntax error while parsing value - "
                                      "unexpected '{'; expected end of input"
                                   << QString();
    QTest::newRow("garbage") << QByteArray("[1] x")
                             << "parse error at line 1, column 5: syntax error while parsing value - invalid "
                                "literal; last read: '1] x'; expected end of input"
                             << QString();
    QTest::newRow("one bracket too many") << QByteArray("[1]]")
                                          << "parse error at line 1, column 4: syntax error while parsing value - "
                                             "unexpected ']'; expected end of input"
                                          << QString();
    QTest::newRow("control character") << QByteArray("1 \x01")
                                       << "parse error at line 1, column 3: syntax error while parsing value - "
                                          "invalid literal; last read: '1 <U+0001>'; expected end of input"
                                       << QString();
    QTest::newRow("form feed is no JSON white space")
        << QByteArray("1 \f") << "parse error at line 1, column 3: syntax error while parsing value - invalid "
                                 "literal; last read: '1 <U+000C>'; expected end of input"
        << QString();

    QTest::newRow("trailing space") << QByteArray("123 ") << QString() << "123";
    QTest::newRow("trailing tab, LF and CR") << QByteArray("123\t\n\r") << QString() << "123";
    QTest::newRow("record with a final newline") << QByteArray("{\n  \"a\": 1\n}\n") << QString() << R"({"a": 1})";
    QTest::newRow("white space on both sides") << QByteArray(" \r\n\t[1, \"\\u0000\"] \t\r\n ") << QString()
                                               << R"([1, "\u0000"])";
}

void TestJsonFormat::onlyWhiteSpaceMayFollowTheValue()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QFETCH(QString, value);
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));

    const auto quick = jf::fastRead(view);
    std::string parseError;
    const auto parsed = jf::parse(view, parseError);

    if (!error.isEmpty()) {
        // QVERIFY2 builds its message whether or not the check holds, so it
        // may only look into a value that is there.
        QVERIFY2(!quick, quick ? quick->toJson().dump().c_str() : "");
        QVERIFY2(!parsed, parsed ? parsed->dump().c_str() : "");
        QCOMPARE(QString::fromStdString(parseError), error);
    } else {
        const Json expected = Json::parse(value.toStdString());
        QVERIFY(quick);
        QCOMPARE_JSON(quick->toJson(), expected);
        QVERIFY2(parsed, parseError.c_str());
        QCOMPARE_JSON(*parsed, expected);
    }
}

// Arrays and objects nest at most jf::maxNesting levels in any text read:
// the reader, and everything that walks a value afterwards, recurse. A
// deeper text is refused at the bracket that goes one level too deep, with
// its line and column, unless the text went wrong before it.
void TestJsonFormat::nestingIsBound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty when the text reads

    const int bound = jf::maxNesting;
    const auto tooDeepAt = [bound](int line, std::size_t offset) {
        return QStringLiteral("parse error at line %1, column %2: arrays and objects nested deeper than %3 levels")
            .arg(line)
            .arg(offset + 1)
            .arg(bound);
    };
    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        const char *name = kind == Nest::Arrays ? "arrays" : "objects";
        const auto text = [kind](int depth) { return QByteArray::fromStdString(nestedText(depth, kind)); };
        QTest::addRow("%s just below the bound", name) << text(bound - 1) << QString();
        QTest::addRow("%s at the bound", name) << text(bound) << QString();
        QTest::addRow("%s just above the bound", name) << text(bound + 1) << tooDeepAt(1, openingOfLevel(bound + 1, kind));
        QTest::addRow("%s far above the bound", name) << text(100'000) << tooDeepAt(1, openingOfLevel(bound + 1, kind));
    }
    QTest::newRow("never closed") << QByteArray(100'000, '[') << tooDeepAt(1, bound);
    // Brackets in strings are no levels; the place is the bracket's own.
    const QByteArray strings = "[\"[{\\\"[\", {\"]}[\": \n";
    QTest::newRow("brackets in strings, at the bound")
        << strings + QByteArray(bound - 2, '[') + QByteArray(bound - 2, ']') + "}]" << QString();
    QTest::newRow("brackets in strings, above the bound")
        << strings + QByteArray(bound - 1, '[') + QByteArray(bound - 1, ']') + "}]" << tooDeepAt(2, bound - 2);
    QTest::newRow("error before the deep part")
        << QByteArray("[tru, ") + QByteArray(100'000, '[')
        << "parse error at line 1, column 5: syntax error while parsing value - invalid literal; last read: "
           "'[tru,'";
}

void TestJsonFormat::nestingIsBound()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));

    const auto quick = jf::fastRead(view);
    std::string parseError;
    const auto parsed = jf::parse(view, parseError);
    if (!error.isEmpty()) {
        QVERIFY(!quick);
        QVERIFY(!parsed);
        QCOMPARE(QString::fromStdString(parseError), error);
        return;
    }
    QVERIFY2(parsed, parseError.c_str());
    const Json expected = Json::parse(view);
    QCOMPARE_JSON(*parsed, expected);
    // What is read at the bound is written, and reads back.
    std::string writeError;
    const auto written = jf::writeRecord(*parsed, writeError);
    QVERIFY2(written, writeError.c_str());
    const auto again = jf::parse(*written, parseError);
    QVERIFY2(again, parseError.c_str());
    QCOMPARE_JSON(*again, expected);
}

// A value built in memory (a command's argument) deeper than the bound is
// never written: writing recurses.
void TestJsonFormat::deepValuesAreNotWritten_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("written");
    const int bound = jf::maxNesting;
    QTest::newRow("just below the bound") << bound - 1 << true;
    QTest::newRow("at the bound") << bound << true;
    QTest::newRow("just above the bound") << bound + 1 << false;
    QTest::newRow("far above the bound") << 100'000 << false;
}

void TestJsonFormat::deepValuesAreNotWritten()
{
    QFETCH(int, depth);
    QFETCH(bool, written);
    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        const Json value = nestedValue(depth, kind);
        std::string error;
        const auto text = jf::writeRecord(value, error);
        if (!written) {
            QVERIFY(!text);
            QCOMPARE(QString::fromStdString(error),
                     QStringLiteral("arrays and objects nested deeper than %1 levels").arg(jf::maxNesting));
            continue;
        }
        QVERIFY2(text, error.c_str());
        QCOMPARE_JSON(Json::parse(*text), value);
    }
}

void TestJsonFormat::utf8Check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("hello world, a long ascii run") << true;
    QTest::newRow("two, three, four bytes") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << true;
    QTest::newRow("lone continuation") << QByteArray("abc\x80") << false;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("truncated at end") << QByteArray("abcdefgh\xe2\x82") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
}

void TestJsonFormat::utf8Check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(jf::isValidUtf8(std::string_view(bytes.constData(), bytes.size())), valid);
}

void TestJsonFormat::checkName_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("argName");
    QTest::addColumn<QString>("expected");
    const QString ok;
    QTest::newRow("plain id") << "2025-03-14" << "id" << ok;
    QTest::newRow("empty") << "" << "id" << ok;
    QTest::newRow("single dots") << "a.b.c" << "id" << ok;
    QTest::newRow("two dots") << ".." << "id" << "Invalid id: path traversal not allowed";
    QTest::newRow("two dots inside") << "a..b" << "id" << "Invalid id: path traversal not allowed";
    QTest::newRow("slash") << "a/b" << "id" << "Invalid id: path traversal not allowed";
    QTest::newRow("backslash") << "a\\b" << "schema" << "Invalid schema: path traversal not allowed";
    QTest::newRow("drive prefix") << "C:x" << "current_id" << "Invalid current_id: path traversal not allowed";
    const QString control = "Invalid id: control characters not allowed";
    QTest::newRow("NUL") << QString("a") + QChar(u'\0') + "b" << "id" << control;
    QTest::newRow("first control character") << "a\x01" << "id" << control;
    QTest::newRow("last control character") << "a\x1f" << "id" << control;
    QTest::newRow("delete") << "a\x7f" << "id" << control;
    QTest::newRow("space and non-ASCII") << "2025-01-13 (1) caf\u00e9" << "id" << ok;
    QTest::newRow("traversal named before control") << "../\n" << "id" << "Invalid id: path traversal not allowed";
    QTest::newRow("255 bytes") << QString(255, 's') << "schema" << ok;
    QTest::newRow("256 bytes") << QString(255, 's') + "s" << "schema" << "Invalid schema: longer than 255 bytes";
    QTest::newRow("255 bytes in two-byte characters and one more")
        << QString(127, QChar(0xe9)) + "s" << "schema" << ok;
    QTest::newRow("257 bytes in two-byte characters")
        << QString(128, QChar(0xe9)) + "s" << "schema" << "Invalid schema: longer than 255 bytes";
}

void TestJsonFormat::checkName()
{
    QFETCH(QString, value);
    QFETCH(QString, argName);
    QFETCH(QString, expected);
    const auto refusal = morvanta::checkName(value.toStdString(), argName.toStdString());
    QCOMPARE(refusal ? QString::fromStdString(*refusal) : QString(), expected);
}

QTEST_GUILESS_MAIN(TestJsonFormat)
#include "tst_jsonformat.moc"
