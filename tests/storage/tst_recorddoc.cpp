// The compact documents the listings keep: each holds exactly the value the
// store's reader gives for the same text (number kinds, key order, the last
// of repeated keys), fails with the same error text, and writes the same
// compact text as the library, with a listed record's "id" in its place.

#include "storage/JsonFormat.h"
#include "storage/RecordDoc.h"

#include <QTest>

#include "support/NestedJson.h"

#include <cmath>
#include <string>

using morvanta::Json;
using morvanta::RecordDoc;
using morvanta::testing::Nest;
using morvanta::testing::nestedText;
using morvanta::testing::nestedValue;
namespace jf = morvanta::jsonformat;

class TestRecordDoc : public QObject {
    Q_OBJECT
private slots:
    void sameValueAndText_data();
    void sameValueAndText();
    void sameErrors_data();
    void sameErrors();
    void idTakesItsPlace_data();
    void idTakesItsPlace();
    void lookups();
    void noDocumentNestsDeeperThanTheBound();
};

namespace {

std::string compact(const Json &value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Equal values of the same kinds all the way down (nlohmann's == takes 1,
// 1u and 1.0 for the same number).
bool sameKinds(const Json &a, const Json &b)
{
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameKinds(*i, *j))
                return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameKinds(a[i], b[i]))
                return false;
        return true;
    }
    return a == b && (!a.is_number_float() || std::signbit(a.get<double>()) == std::signbit(b.get<double>()));
}

#define QVERIFY_SAME_VALUE(actual, expected)                                                                   \
    QVERIFY2(sameKinds((actual), (expected)), (compact(actual) + " is not " + compact(expected)).c_str())

} // namespace

void TestRecordDoc::sameValueAndText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("day record") << QByteArray(R"({
  "blockers": [],
  "dayType": "regular",
  "inOffice": true,
  "notes": "Line one\nline \"two\"\ttab",
  "questions": [{"text": "Why?"}],
  "tasks": [{"completed": false, "labels": ["🐛", "x"], "title": "Fix it"}, {"completed": true}]
})");
    QTest::newRow("keys out of order") << QByteArray(R"({"b": 1, "a": {"z": [], "y": {}}, "c": null})");
    QTest::newRow("repeated key, last wins") << QByteArray(R"({"a": 1, "b": 2, "a": "again"})");
    QTest::newRow("repeated key in order") << QByteArray(R"({"a": 1, "a": 2})");
    QTest::newRow("numbers") << QByteArray(
        R"([0, -0, 1, -1, 9223372036854775807, -9223372036854775808, 9223372036854775808,)"
        R"( 18446744073709551616, 1.0, -0.0, 1.5e300, 1E-7, 0.1, 123456789012345678901234567890])");
    QTest::newRow("escapes and control characters")
        << QByteArray(R"(["\u0000\u0001\u001f\u007f", "\/\\\"\b\f\n\r\t", "\ud83d\ude00 é", "\u00e9"])");
    QTest::newRow("raw UTF-8 and DEL") << QByteArray("[\"\xc3\xa9\x7f\xf0\x9f\x98\x80\"]");
    QTest::newRow("scalars") << QByteArray("true");
    QTest::newRow("string") << QByteArray(R"("text")");
    QTest::newRow("empty containers") << QByteArray(R"({"": {}, "a": [[], {}, [[]]]})");
    QTest::newRow("empty key sorts first") << QByteArray(R"({"b": 1, "": 0})");
    QTest::newRow("byte order of keys") << QByteArray("{\"\xc3\xa9\": 1, \"z\": 2, \"Z\": 3}");
    QTest::newRow("white space") << QByteArray(" \r\n\t[ 1 ,\n 2 ] \n");
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "[";
    for (int i = 0; i < 200; ++i)
        deep += "]";
    QTest::newRow("deep") << deep;
    QTest::newRow("arrays at the nesting bound") << QByteArray::fromStdString(nestedText(jf::maxNesting, Nest::Arrays));
    QTest::newRow("objects at the nesting bound")
        << QByteArray::fromStdString(nestedText(jf::maxNesting, Nest::Objects));
}

void TestRecordDoc::sameValueAndText()
{
    QFETCH(QByteArray, text);
    std::string error;
    const auto expected = jf::parse(text.toStdString(), error);
    QVERIFY2(expected, error.c_str());
    const auto doc = RecordDoc::parse(text.toStdString(), error);
    QVERIFY2(doc, error.c_str());
    QVERIFY_SAME_VALUE(doc->toJson(), *expected);
    std::string written;
    doc->appendCompact(written);
    QCOMPARE(written, compact(*expected));
    // The same document again from the tree.
    const auto again = RecordDoc::fromJson(*expected);
    QVERIFY_SAME_VALUE(again->toJson(), *expected);
    std::string rewritten;
    again->appendCompact(rewritten);
    QCOMPARE(rewritten, written);
}

void TestRecordDoc::sameErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("cut short") << QByteArray("{\"a\": [1, 2");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("second value") << QByteArray("{} {}");
    QTest::newRow("lone surrogate") << QByteArray(R"(["\ud800"])");
    QTest::newRow("control character") << QByteArray("[\"a\tb\"]");
    QTest::newRow("number out of range") << QByteArray("[1e400]");
    QTest::newRow("bad literal") << QByteArray("[tru]");
    QTest::newRow("NUL after the value") << QByteArray("{}\0", 3);
    QTest::newRow("nested past the bound")
        << QByteArray::fromStdString(nestedText(jf::maxNesting + 1, Nest::Objects));
    QTest::newRow("nested far past the bound") << QByteArray::fromStdString(nestedText(30'000, Nest::Arrays));
}

void TestRecordDoc::sameErrors()
{
    QFETCH(QByteArray, text);
    std::string expectedError;
    const auto expected = jf::parse(text.toStdString(), expectedError);
    QVERIFY(!expected);
    std::string error;
    QVERIFY(!RecordDoc::parse(text.toStdString(), error));
    QCOMPARE(error, expectedError);
}

void TestRecordDoc::idTakesItsPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no members") << QByteArray("{}");
    QTest::newRow("before every key") << QByteArray(R"({"j": 1, "z": 2})");
    QTest::newRow("after every key") << QByteArray(R"({"a": 1, "b": 2})");
    QTest::newRow("between keys") << QByteArray(R"({"icon": 1, "idx": 2, "i": 0})");
    QTest::newRow("replaces the record's own") << QByteArray(R"({"a": 1, "id": "other", "z": [{"id": 3}]})");
    QTest::newRow("replaces a non-string id") << QByteArray(R"({"id": {"deep": true}})");
}

void TestRecordDoc::idTakesItsPlace()
{
    QFETCH(QByteArray, text);
    std::string error;
    auto expected = jf::parse(text.toStdString(), error);
    QVERIFY2(expected, error.c_str());
    (*expected)["id"] = "2025-03-14 \"copy\"";
    const auto doc = RecordDoc::parse(text.toStdString(), error);
    QVERIFY2(doc, error.c_str());
    const std::string id = "2025-03-14 \"copy\"";
    std::string written;
    doc->appendCompact(written, &id);
    QCOMPARE(written, compact(*expected));
}

void TestRecordDoc::lookups()
{
    std::string error;
    const auto doc = RecordDoc::parse(
        R"({"b": [1, {"x": true}, "s"], "a": "text", "n": null, "o": {}, "f": false, "d": 2.5})", error);
    QVERIFY2(doc, error.c_str());
    const RecordDoc::Value root = doc->root();
    QVERIFY(root.isObject());
    QCOMPARE(root.size(), std::size_t(6));
    QCOMPARE(root.member("a").asString(), std::string_view("text"));
    QVERIFY(root.member("n").isNull());
    QVERIFY(root.member("f").isBoolean());
    QVERIFY(!root.member("f").asBoolean());
    QVERIFY(root.member("d").isNumber());
    QVERIFY(root.member("o").isObject());
    QCOMPARE(root.member("o").size(), std::size_t(0));

    // Missing members, and questions asked of the wrong kind, answer nothing.
    const RecordDoc::Value missing = root.member("zz");
    QVERIFY(!missing.exists());
    QVERIFY(!missing.isObject() && !missing.isString() && !missing.asBoolean());
    QCOMPARE(missing.size(), std::size_t(0));
    QVERIFY(!missing.member("a").exists());
    QVERIFY(!root.member("a").member("a").exists());
    QCOMPARE(root.member("b").asString(), std::string_view());

    // Items and members in order, containers skipped whole.
    const RecordDoc::Value list = root.member("b");
    QCOMPARE(list.size(), std::size_t(3));
    std::vector<RecordDoc::Kind> kinds;
    list.forEachItem([&](RecordDoc::Value item) { kinds.push_back(item.kind()); });
    QCOMPARE(kinds, (std::vector{RecordDoc::Kind::Unsigned, RecordDoc::Kind::Object, RecordDoc::Kind::String}));
    std::vector<std::string> keys;
    root.forEachMember([&](std::string_view key, RecordDoc::Value) { keys.emplace_back(key); });
    QCOMPARE(keys, (std::vector<std::string>{"a", "b", "d", "f", "n", "o"}));
    int visited = 0;
    root.forEachItem([&](RecordDoc::Value) { ++visited; });
    list.forEachMember([&](std::string_view, RecordDoc::Value) { ++visited; });
    QCOMPARE(visited, 0);
}

// Walking a document recurses (writing it, turning it into a tree), so none
// is made of a value nested deeper than any text may be.
void TestRecordDoc::noDocumentNestsDeeperThanTheBound()
{
    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        const Json atBound = nestedValue(jf::maxNesting, kind);
        const auto doc = RecordDoc::fromJson(atBound);
        QVERIFY(doc);
        std::string written;
        doc->appendCompact(written);
        QCOMPARE(written, compact(atBound));
        QVERIFY(!RecordDoc::fromJson(nestedValue(jf::maxNesting + 1, kind)));
    }
}

QTEST_GUILESS_MAIN(TestRecordDoc)
#include "tst_recorddoc.moc"
