#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "support/TempStore.h"

#include <QTest>
#include "support/JsonCompare.h"

using morvanta::Config;
using morvanta::Json;
using morvanta::RecordStore;
using morvanta::SettingsStore;
using morvanta::testing::TempStore;

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void noFileAnswersNull();
    void fileText_data();
    void fileText();
    void readDropsUnknownAndNullKeys();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void trailingWhiteSpaceIsFine();
    void saveCreatesConfigFolder();
    void saveClearsStaleTemporaries();
    void saveFailures_data();
    void saveFailures();
    void nonFiniteTargetIsNotWritten();
    void symlinkedSettingsFileIsWrittenThrough();
};

static Config decode(const std::string &text)
{
    std::string error;
    auto config = Config::fromJson(Json::parse(text), error);
    if (!config)
        qFatal("fixture does not decode: %s", error.c_str());
    return *config;
}

void TestSettingsStore::noFileAnswersNull()
{
    TempStore store;
    const auto outcome = SettingsStore::settings();
    QVERIFY(outcome.ok);
    QVERIFY(outcome.value.is_null());
}

void TestSettingsStore::fileText_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("full record in field order")
        << R"({"inOfficeTargetWeekdays": 40, "labelDisplay": "icon-text", "theme": "dark",
              "inOfficeTargetDays": 60, "database": {"url": "/home/u/Sync/morvanta"}})"
        << QByteArray("{\n  \"database\": {\n    \"url\": \"/home/u/Sync/morvanta\"\n  },\n"
                      "  \"theme\": \"dark\",\n  \"labelDisplay\": \"icon-text\",\n"
                      "  \"inOfficeTargetDays\": 60.0,\n  \"inOfficeTargetWeekdays\": 40.0\n}");
    QTest::newRow("only database") << R"({"database": {"url": "/d"}})"
                                   << QByteArray("{\n  \"database\": {\n    \"url\": \"/d\"\n  }\n}");
    QTest::newRow("fraction kept short") << R"({"database": {"url": "/d"}, "inOfficeTargetDays": 12.5})"
                                         << QByteArray("{\n  \"database\": {\n    \"url\": \"/d\"\n  },\n"
                                                       "  \"inOfficeTargetDays\": 12.5\n}");
    QTest::newRow("legacy trackers in order")
        << R"({"trackers": [{"url": "https://t.example/browse/", "title": "T", "id": "1"}], "database": {"url": "/d"}})"
        << QByteArray("{\n  \"database\": {\n    \"url\": \"/d\"\n  },\n  \"trackers\": [\n    {\n"
                      "      \"id\": \"1\",\n      \"title\": \"T\",\n      \"url\": \"https://t.example/browse/\"\n"
                      "    }\n  ]\n}");
    QTest::newRow("windows path, non-ASCII, quote")
        << QString::fromUtf8(R"({"database": {"url": "C:\\Users\\Zoë\\\"db\""}})")
        << QByteArray("{\n  \"database\": {\n    \"url\": \"C:\\\\Users\\\\Zo\xc3\xab\\\\\\\"db\\\"\"\n  }\n}");
}

void TestSettingsStore::fileText()
{
    QFETCH(QString, config);
    QFETCH(QByteArray, expected);
    TempStore store;
    const auto outcome = SettingsStore::saveSettings(decode(config.toStdString()));
    QVERIFY2(outcome.ok, outcome.error.c_str());
    QCOMPARE(QByteArray::fromStdString(TempStore::readFile(store.settingsFile())), expected);

    // Reading the file back gives the same record.
    const auto read = SettingsStore::settings();
    QVERIFY(read.ok);
    std::string error;
    QCOMPARE(Config::fromJson(read.value, error)->toJson().dump(), decode(config.toStdString()).toJson().dump());
}

void TestSettingsStore::readDropsUnknownAndNullKeys()
{
    TempStore store;
    store.writeSettings(R"({"database": {"url": "/d", "extra": 1}, "theme": null, "future": true,
                            "inOfficeTargetDays": 60})");
    const auto read = SettingsStore::settings();
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE_JSON(read.value, Json::parse(R"({"database": {"url": "/d"}, "inOfficeTargetDays": 60.0})"));
    QVERIFY(read.value["inOfficeTargetDays"] == 60);

    // The next save drops what the record does not know.
    std::string error;
    QVERIFY(SettingsStore::saveSettings(*Config::fromJson(read.value, error)).ok);
    QCOMPARE(TempStore::readFile(store.settingsFile()),
             std::string("{\n  \"database\": {\n    \"url\": \"/d\"\n  },\n  \"inOfficeTargetDays\": 60.0\n}"));
}

void TestSettingsStore::badFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("expectedPrefix");

    QTest::newRow("empty object") << QByteArray("{}") << false << "Failed to parse settings file: missing field `database`";
    QTest::newRow("syntax error") << QByteArray("{\"database\": ") << false
                                  << "Failed to parse settings file: parse error at line 1, column 14";
    QTest::newRow("trailing text") << QByteArray("{\"database\": {\"url\": \"/d\"}} x") << false
                                   << "Failed to parse settings file: parse error at line 1";
    QTest::newRow("wrong type") << QByteArray(R"({"database": {"url": "/d"}, "theme": 3})") << false
                                << "Failed to parse settings file: invalid type for `theme`";
    QTest::newRow("legacy tracker without title")
        << QByteArray(R"({"database": {"url": "/d"}, "trackers": [{"id": "1", "url": "u"}]})") << false
        << "Failed to parse settings file: missing field `trackers[0].title`";
    QTest::newRow("array") << QByteArray("[]") << false << "Failed to parse settings file: invalid type";
    // Only JSON white space may follow the record: a zero-filled tail left
    // by a power cut, a second value or garbage make the file damaged.
    const QByteArray record = R"({"database": {"url": "/d"}})";
    const QString nulAfter = QStringLiteral("Failed to parse settings file: parse error at line 1, column %1: syntax "
                                            "error while parsing value - unexpected NUL byte (U+0000); expected "
                                            "end of input");
    QTest::newRow("NUL after the record") << record + QByteArray(1, '\0') << false << nulAfter.arg(28);
    QTest::newRow("zero-filled tail") << record + QByteArray(300, '\0') << false << nulAfter.arg(28);
    QTest::newRow("white space, then NULs") << record + " \t" + QByteArray(3, '\0') << false << nulAfter.arg(30);
    QTest::newRow("NUL, then garbage") << record + QByteArray(1, '\0') + "x" << false << nulAfter.arg(28);
    QTest::newRow("second record") << record + "\n" + record << false
                                   << "Failed to parse settings file: parse error at line 2, column 1: syntax error "
                                      "while parsing value - unexpected '{'; expected end of input";
    QTest::newRow("not UTF-8") << QByteArray("{\"database\": {\"url\": \"\xff\"}}") << false
                               << "Failed to read settings file: stream did not contain valid UTF-8";
    QTest::newRow("folder in its place") << QByteArray() << true << "Failed to read settings file: Is a directory";
}

void TestSettingsStore::badFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, asFolder);
    QFETCH(QString, expectedPrefix);
    TempStore store;
    if (asFolder)
        std::filesystem::create_directories(store.settingsFile());
    else
        store.writeSettings(content.toStdString());

    const auto read = SettingsStore::settings();
    QVERIFY(!read.ok);
    QVERIFY2(QString::fromStdString(read.error).startsWith(expectedPrefix), read.error.c_str());

    // Every record command reports the same text, after its name checks.
    const auto listed = RecordStore::dbList("days");
    QVERIFY(!listed.ok);
    QCOMPARE(listed.error, read.error);

    // And the file is left as it was.
    if (!asFolder)
        QCOMPARE(QByteArray::fromStdString(TempStore::readFile(store.settingsFile())), content);
}

void TestSettingsStore::trailingWhiteSpaceIsFine()
{
    TempStore store;
    store.writeSettings("\r\n {\"database\": {\"url\": \"/d\"}} \t\r\n");
    const auto read = SettingsStore::settings();
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE_JSON(read.value, Json::parse(R"({"database": {"url": "/d"}})"));
}

void TestSettingsStore::saveCreatesConfigFolder()
{
    TempStore store;
    QVERIFY(!std::filesystem::exists(store.configDir()));
    QVERIFY(SettingsStore::saveSettings(decode(R"({"database": {"url": "/d"}})")).ok);
    QVERIFY(std::filesystem::is_regular_file(store.settingsFile()));
    // Only the settings file is left: no temporary file.
    QCOMPARE(store.allEntries(), QStringList({"config", "config/morvanta", "config/morvanta/settings.json"}));
}

// A save clears old temporaries of earlier saves that were killed; a young
// one (another save may be under way) and other files stay.
void TestSettingsStore::saveClearsStaleTemporaries()
{
    TempStore store;
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto stale = store.configDir() / ".settings.json.tmp-a1B2c3";
    const auto young = store.configDir() / ".settings.json.tmp-Z9y8X7";
    const auto other = store.configDir() / ".other.json.tmp-a1B2c3";
    TempStore::writeFile(stale, "{\"data");
    TempStore::writeFile(young, "{\"data");
    TempStore::writeFile(other, "{");
    std::filesystem::last_write_time(stale, hourAgo);
    std::filesystem::last_write_time(other, hourAgo);

    QVERIFY(SettingsStore::saveSettings(decode(R"({"database": {"url": "/d"}})")).ok);
    QVERIFY(!std::filesystem::exists(stale));
    QVERIFY(std::filesystem::exists(young));
    QVERIFY(std::filesystem::exists(other));
}

void TestSettingsStore::saveFailures_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("config folder is a file") << 0 << "Failed to create config directory: Not a directory (os error 20)";
    QTest::newRow("settings file is a folder") << 1 << "Failed to write settings file: Is a directory (os error 21)";
}

void TestSettingsStore::saveFailures()
{
    QFETCH(int, setup);
    QFETCH(QString, expected);
    TempStore store;
    if (setup == 0)
        TempStore::writeFile(store.root() / "config", "not a folder");
    else
        std::filesystem::create_directories(store.settingsFile());
    const auto outcome = SettingsStore::saveSettings(decode(R"({"database": {"url": "/d"}})"));
    QVERIFY(!outcome.ok);
    QCOMPARE(QString::fromStdString(outcome.error), expected);
}

void TestSettingsStore::nonFiniteTargetIsNotWritten()
{
    TempStore store;
    store.writeSettings(R"({"database": {"url": "/old"}})");
    Config config = decode(R"({"database": {"url": "/new"}})");
    config.inOfficeTargetDays = std::numeric_limits<double>::infinity();
    const auto outcome = SettingsStore::saveSettings(config);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.error.rfind("Failed to serialize settings: ", 0) == 0, outcome.error.c_str());
    QCOMPARE(TempStore::readFile(store.settingsFile()), std::string(R"({"database": {"url": "/old"}})"));
}

void TestSettingsStore::symlinkedSettingsFileIsWrittenThrough()
{
    TempStore store;
    const auto real = store.root() / "dotfiles" / "settings.json";
    TempStore::writeFile(real, R"({"database": {"url": "/old"}})");
    std::filesystem::create_directories(store.configDir());
    std::filesystem::create_symlink(real, store.settingsFile());

    QVERIFY(SettingsStore::saveSettings(decode(R"({"database": {"url": "/new"}})")).ok);
    QVERIFY(std::filesystem::is_symlink(store.settingsFile()));
    QVERIFY(TempStore::readFile(real).find("/new") != std::string::npos);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
