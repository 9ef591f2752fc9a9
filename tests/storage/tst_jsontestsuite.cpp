// Every case of the public JSON parsing test suite (JSONTestSuite's
// test_parsing) through the real command table and stores on a temporary
// folder: as a record file read by db_get and db_list, and as the settings
// file read by `settings`.
//
// The suite is not part of this repository: CMake passes the folder it
// found at configure time (../shared/data/jsontestsuite beside the source
// tree, or MORVANTA_JSONTESTSUITE_DIR), the environment variable of the
// same name overrides it, and the test is skipped when the folder is absent.
//
// What each kind of case must do (file name prefixes, see the suite's
// README.md):
// - y_ (valid JSON): db_get answers the value that nlohmann reads from the
//   same bytes, type for type (integers beyond the signed 64-bit range as
//   doubles, the store's rule); db_list answers it as the only record, with
//   the `id` member added when it is an object. The settings file is a typed
//   record, so its read answers what Config::fromJson makes of that value:
//   no case of the suite is a settings record, so objects are refused with
//   "Failed to parse settings file: missing field `database`" and every
//   other value with "Failed to parse settings file: invalid type: expected
//   a settings object, found ...".
// - n_ (invalid JSON): refused. The error starts with "Failed to parse JSON: "
//   (records) and is "Failed to parse settings file: " with the same cause
//   (settings). Files that are not well-formed UTF-8 are refused earlier, by
//   the existing check of every file read, with "Failed to read file: stream
//   did not contain valid UTF-8" ("Failed to read settings file: ..." for
//   settings).
// - i_ (either): no crash, no hang; db_get, db_list and the settings read
//   agree with each other, an accepted value is the one nlohmann reads, and
//   a refusal carries one of the prefixes above.

#include "host/CommandRouter.h"
#include "storage/Config.h"
#include "storage/RecordDoc.h"
#include "storage/RecordStore.h"
#include "support/JsonCompare.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

using morvanta::CommandRouter;
using morvanta::Config;
using morvanta::Json;
using morvanta::Outcome;
using morvanta::testing::TempStore;

namespace {

const std::string recordParseError = "Failed to parse JSON: ";
const std::string recordUtf8Error = "Failed to read file: stream did not contain valid UTF-8";
const std::string settingsParseError = "Failed to parse settings file: ";
const std::string settingsUtf8Error = "Failed to read settings file: stream did not contain valid UTF-8";

QString suiteFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("MORVANTA_JSONTESTSUITE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef MORVANTA_JSONTESTSUITE_DIR
    return QStringLiteral(MORVANTA_JSONTESTSUITE_DIR);
#else
    return {};
#endif
}

bool suiteThere()
{
    const QString folder = suiteFolder();
    return !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/README.md"));
}

// Well-formed UTF-8, by Qt's decoder rather than the store's own check.
bool wellFormedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The store's values against nlohmann's, type for type: integers stay
// integers (the store answers the ones beyond the signed 64-bit range as
// doubles), other numbers are doubles with the same bits (so -0.0 keeps its
// sign), containers match member for member.
bool sameValue(const Json &actual, const Json &expected, std::string &where)
{
    if (expected.is_number_unsigned() &&
        expected.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        if (actual.is_number_float() && actual.get<double>() == static_cast<double>(expected.get<std::uint64_t>()))
            return true;
        where = "big integer " + expected.dump() + " read as " + actual.dump();
        return false;
    }
    if (expected.is_number_integer()) {
        if (actual.is_number_integer() && actual == expected)
            return true;
        where = "integer " + expected.dump() + " read as " + actual.dump();
        return false;
    }
    if (expected.is_number_float()) {
        const double e = expected.get<double>();
        if (actual.is_number_float() && actual.get<double>() == e &&
            std::signbit(actual.get<double>()) == std::signbit(e))
            return true;
        where = "number " + expected.dump() + " read as " + actual.dump();
        return false;
    }
    if (actual.type() != expected.type()) {
        where = expected.dump() + " read as " + actual.dump();
        return false;
    }
    if (expected.is_array()) {
        if (actual.size() != expected.size()) {
            where = "array of " + std::to_string(expected.size()) + " read with " + std::to_string(actual.size());
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!sameValue(actual[i], expected[i], where))
                return false;
        return true;
    }
    if (expected.is_object()) {
        if (actual.size() != expected.size()) {
            where = "object " + expected.dump() + " read as " + actual.dump();
            return false;
        }
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const auto found = actual.find(it.key());
            if (found == actual.end()) {
                where = "member `" + it.key() + "` missing";
                return false;
            }
            if (!sameValue(*found, it.value(), where))
                return false;
        }
        return true;
    }
    if (actual == expected)
        return true;
    where = expected.dump() + " read as " + actual.dump();
    return false;
}

#define QVERIFY_SAME_VALUE(actual, expected)                                                                   \
    do {                                                                                                       \
        std::string qsv_where;                                                                                 \
        QVERIFY2(sameValue((actual), (expected), qsv_where), qsv_where.c_str());                               \
    } while (false)

// What nlohmann makes of the bytes, or nothing when it refuses them. Only
// for texts without a NUL byte, where nlohmann's reader stops as at the end
// of a C string.
std::optional<Json> nlohmannValue(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    Json value = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

// The answer the settings read must give for a file that reads as `value`.
void checkSettingsOf(const Outcome &settings, const Json &value)
{
    std::string cause;
    const auto config = Config::fromJson(value, cause);
    if (config) {
        QVERIFY2(settings.ok, settings.error.c_str());
        QCOMPARE_JSON(settings.value, Json::parse(config->toJson().dump()));
        return;
    }
    QVERIFY2(!settings.ok, settings.value.dump().c_str());
    QCOMPARE(QString::fromStdString(settings.error), QString::fromStdString(settingsParseError + cause));
    if (!value.is_object())
        QVERIFY2(startsWith(settings.error, settingsParseError + "invalid type: expected a settings object, found "),
                 settings.error.c_str());
}

} // namespace

class TestJsonTestSuite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void suiteCase_data();
    void suiteCase();
    void keptListingsAnswerWhatReadingGives();
};

void TestJsonTestSuite::initTestCase()
{
    if (!suiteThere())
        QSKIP(qPrintable(QStringLiteral("the JSON parsing test suite is not at \"%1\"").arg(suiteFolder())));
}

void TestJsonTestSuite::suiteCase_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(suiteFolder());
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // The suite as described: 95 y_, 188 n_ and 35 i_ cases at the commit its
    // README names; fewer would mean it was not found whole.
    QVERIFY2(names.size() >= 300, qPrintable(QStringLiteral("only %1 cases in %2").arg(names.size()).arg(folder.path())));
    for (const QString &name : names) {
        QVERIFY2(name.startsWith(u"y_") || name.startsWith(u"n_") || name.startsWith(u"i_"), qPrintable(name));
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }
}

void TestJsonTestSuite::suiteCase()
{
    QFETCH(QString, path);
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray bytes = file.readAll();

    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "suite" / "case.json", bytes.toStdString());

    const CommandRouter router;
    const Outcome got = router.handle("db_get", Json{{"schema", "suite"}, {"id", "case"}});
    const Outcome listed = router.handle("db_list", Json{{"schema", "suite"}});

    // The same bytes as the settings file.
    store.writeSettings(bytes.toStdString());
    const Outcome settings = router.handle("settings", Json::object());
    QCOMPARE(QByteArray::fromStdString(TempStore::readFile(store.settingsFile())), bytes);

    const bool utf8 = wellFormedUtf8(bytes);
    const std::optional<Json> reference = nlohmannValue(bytes);

    if (name.startsWith(u"y_")) {
        QVERIFY2(utf8, "a valid case that is not UTF-8");
        QVERIFY2(reference, "nlohmann refuses a valid case");
        QVERIFY2(got.ok, got.error.c_str());
        QVERIFY_SAME_VALUE(got.value, *reference);
        QVERIFY2(listed.ok, listed.error.c_str());
        Json expected = *reference;
        if (expected.is_object())
            expected["id"] = "case";
        QVERIFY2(listed.value.is_array() && listed.value.size() == 1, listed.value.dump().c_str());
        QVERIFY_SAME_VALUE(listed.value[0], expected);
        checkSettingsOf(settings, *reference);
        // The kept form writes the same compact text (the tool's listing).
        std::string error;
        const auto doc = morvanta::RecordDoc::parse(bytes.toStdString(), error);
        QVERIFY2(doc, error.c_str());
        std::string written;
        doc->appendCompact(written);
        QCOMPARE(written, reference->dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }

    if (name.startsWith(u"n_")) {
        QVERIFY2(!got.ok, got.value.dump().c_str());
        QVERIFY2(!listed.ok, listed.value.dump().c_str());
        QVERIFY2(!settings.ok, settings.value.dump().c_str());
        QCOMPARE(listed.error, got.error);
        if (!utf8) {
            QCOMPARE(got.error, recordUtf8Error);
            QCOMPARE(settings.error, settingsUtf8Error);
        } else {
            QVERIFY2(startsWith(got.error, recordParseError), got.error.c_str());
            QCOMPARE(settings.error, settingsParseError + got.error.substr(recordParseError.size()));
        }
        return;
    }

    // i_: either, but the three reads agree and nothing crashed or hung.
    // Which way each went is logged, to see when that changes.
    qInfo("%s: %s", qPrintable(name), got.ok ? "accepted" : got.error.c_str());
    QCOMPARE(listed.ok, got.ok);
    if (got.ok) {
        QVERIFY2(utf8, "text that is not UTF-8 was read");
        QVERIFY2(reference, "the store read what nlohmann refuses");
        QVERIFY_SAME_VALUE(got.value, *reference);
        Json expected = *reference;
        if (expected.is_object())
            expected["id"] = "case";
        QVERIFY2(listed.value.is_array() && listed.value.size() == 1, listed.value.dump().c_str());
        QVERIFY_SAME_VALUE(listed.value[0], expected);
        checkSettingsOf(settings, *reference);
    } else {
        QCOMPARE(listed.error, got.error);
        QVERIFY2(!settings.ok, settings.value.dump().c_str());
        if (got.error == recordUtf8Error) {
            QVERIFY(!utf8);
            QCOMPARE(settings.error, settingsUtf8Error);
        } else {
            QVERIFY2(startsWith(got.error, recordParseError), got.error.c_str());
            QCOMPARE(settings.error, settingsParseError + got.error.substr(recordParseError.size()));
        }
    }
}


// Every case of the suite in one folder: a listing that reuses what the
// previous one kept answers exactly what reading every file gives, value
// for value and type for type, in the same order, with the same failures,
// times and versions; the failed files are the only ones read again.
void TestJsonTestSuite::keptListingsAnswerWhatReadingGives()
{
    const QDir folder(suiteFolder());
    TempStore store;
    store.configure();
    std::size_t valid = 0;
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        const std::string bytes = file.readAll().toStdString();
        TempStore::writeFile(store.database() / "suite" / name.toStdString(), bytes);
        if (name.startsWith(u"y_")) {
            TempStore::writeFile(store.database() / "valid" / name.toStdString(), bytes);
            ++valid;
        }
    }
    const auto settle = morvanta::RecordStore::listingSettleTime();
    morvanta::RecordStore::setListingSettleTime(std::chrono::milliseconds(0));
    const CommandRouter router;
    // Error texts may quote bytes that are not UTF-8.
    const auto text = [](const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
    const auto sameListing = [](const Json &actual, const Json &expected) {
        QVERIFY2(actual.is_array() && actual.size() == expected.size(), actual.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
        for (std::size_t i = 0; i < expected.size(); ++i)
            QVERIFY_SAME_VALUE(actual[i], expected[i]);
    };

    const Outcome firstScan = router.handle("db_scan", Json{{"schema", "suite"}});
    QVERIFY2(firstScan.ok, firstScan.error.c_str());
    const std::size_t failed = firstScan.value["failures"].size();
    QVERIFY(failed > 0 && !firstScan.value["records"].empty());
    const std::size_t readBefore = morvanta::RecordStore::filesReadByListings();
    const Outcome scan = router.handle("db_scan", Json{{"schema", "suite"}});
    QCOMPARE(morvanta::RecordStore::filesReadByListings() - readBefore, failed);
    QVERIFY2(scan.ok, scan.error.c_str());
    sameListing(scan.value["records"], firstScan.value["records"]);
    QCOMPARE(text(scan.value["failures"]), text(firstScan.value["failures"]));
    QCOMPARE(text(scan.value["modified"]), text(firstScan.value["modified"]));
    QCOMPARE(text(scan.value["versions"]), text(firstScan.value["versions"]));

    const Outcome firstList = router.handle("db_list", Json{{"schema", "valid"}});
    QVERIFY2(firstList.ok, firstList.error.c_str());
    QCOMPARE(firstList.value.size(), valid);
    const Outcome list = router.handle("db_list", Json{{"schema", "valid"}});
    QVERIFY2(list.ok, list.error.c_str());
    sameListing(list.value, firstList.value);
    QCOMPARE(text(list.value), text(firstList.value));
    // db_list fails on the first file that fails, kept records or not.
    QCOMPARE(router.handle("db_list", Json{{"schema", "suite"}}).error,
             router.handle("db_list", Json{{"schema", "suite"}}).error);

    morvanta::RecordStore::forgetListings();
    sameListing(router.handle("db_list", Json{{"schema", "valid"}}).value, firstList.value);
    morvanta::RecordStore::setListingSettleTime(settle);
}

QTEST_GUILESS_MAIN(TestJsonTestSuite)
#include "tst_jsontestsuite.moc"
