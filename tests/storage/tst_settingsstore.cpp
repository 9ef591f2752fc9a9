#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "support/TempStore.h"
#include "support/Temporaries.h"

#include <QTest>

#include <filesystem>
#include <unistd.h>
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
    void unreadableFileIsNotNoSettings_data();
    void unreadableFileIsNotNoSettings();
    void databaseFolderMustBeAbsolute_data();
    void databaseFolderMustBeAbsolute();
    void trailingWhiteSpaceIsFine();
    void saveCreatesConfigFolder();
    void staleTemporariesAreCleared_data();
    void staleTemporariesAreCleared();
    void saveFailures_data();
    void saveFailures();
    void nonFiniteTargetIsNotWritten();
    void symlinkedSettingsFileIsWrittenThrough();
    void updateWorksFromTheFileAsItIsNow_data();
    void updateWorksFromTheFileAsItIsNow();
    void updateWritesNothingItCannotStore_data();
    void updateWritesNothingItCannotStore();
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
    QTest::newRow("reminder and background keys")
        << R"({"keepRunning": true, "reminderTime": "17:30", "database": {"url": "/d"}})"
        << QByteArray("{\n  \"database\": {\n    \"url\": \"/d\"\n  },\n"
                      "  \"reminderTime\": \"17:30\",\n  \"keepRunning\": true\n}");
    QTest::newRow("legacy trackers in order")
        << R"({"trackers": [{"url": "https://t.example/browse/", "title": "T", "id": "1"}], "database": {"url": "/d"}})"
        << QByteArray("{\n  \"database\": {\n    \"url\": \"/d\"\n  },\n  \"trackers\": [\n    {\n"
                      "      \"id\": \"1\",\n      \"title\": \"T\",\n      \"url\": \"https://t.example/browse/\"\n"
                      "    }\n  ]\n}");
    QTest::newRow("backslash, non-ASCII, quote")
        << QString::fromUtf8(R"({"database": {"url": "/home/Zoë/a\\b\"db\""}})")
        << QByteArray("{\n  \"database\": {\n    \"url\": \"/home/Zo\xc3\xab/a\\\\b\\\"db\\\"\"\n  }\n}");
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
    // Nested no deeper than a record file may be, wherever the deep part is.
    const QByteArray deepAfter = R"({"database": {"url": "/d"}, "x": )";
    const int bound = morvanta::jsonformat::maxNesting;
    QTest::newRow("nested too deep")
        << deepAfter + QByteArray(bound, '[') + QByteArray(bound, ']') + "}" << false
        << QStringLiteral("Failed to parse settings file: parse error at line 1, column %1: arrays and objects "
                          "nested deeper than %2 levels")
               .arg(deepAfter.size() + bound)
               .arg(bound);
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

void TestSettingsStore::unreadableFileIsNotNoSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("link loop") << "loop" << "Failed to read settings file: Too many levels of symbolic links (os error 40)";
    QTest::newRow("link to a missing file") << "dangling" << "Failed to read settings file: No such file or directory (os error 2)";
    QTest::newRow("no permission") << "unreadable" << "Failed to read settings file: Permission denied (os error 13)";
}

// Only a settings file that is not there at all means "no settings"; a
// link that leads nowhere or a file that cannot be opened is a settings file
// that cannot be read. It is reported, and no update writes over it.
void TestSettingsStore::unreadableFileIsNotNoSettings()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    if (kind == "unreadable" && ::getuid() == 0)
        QSKIP("root reads files whatever their mode");
    namespace fs = std::filesystem;
    TempStore store;
    fs::create_directories(store.configDir());
    const fs::path file = store.settingsFile();
    const fs::path other = store.configDir() / "other.json";
    if (kind == "loop") {
        fs::create_symlink(other, file);
        fs::create_symlink(file, other);
    } else if (kind == "dangling") {
        fs::create_symlink(store.root() / "unmounted" / "settings.json", file);
    } else {
        TempStore::writeFile(file, R"({"database": {"url": "/d"}})");
        fs::permissions(file, fs::perms::none);
    }
    // What the config folder holds (a loop cannot be walked into).
    const auto names = [&] {
        QStringList out;
        for (const auto &entry : fs::directory_iterator(store.configDir()))
            out << QString::fromStdString(entry.path().filename().string());
        out.sort();
        return out;
    };
    const QStringList entries = names();

    const auto read = SettingsStore::settings();
    QVERIFY(!read.ok);
    QCOMPARE(QString::fromStdString(read.error), expected);
    const auto listed = RecordStore::dbList("days");
    QVERIFY(!listed.ok);
    QCOMPARE(listed.error, read.error);

    bool asked = false;
    const auto updated = SettingsStore::updateSettings([&](const Json &) {
        asked = true;
        return morvanta::RecordChange::write(Json{{"database", {{"url", "/new"}}}});
    });
    QVERIFY(!updated.ok);
    QCOMPARE(QString::fromStdString(updated.error), expected);
    QVERIFY(!asked);
    // The link or the file is still what it was.
    QCOMPARE(names(), entries);
    if (kind == "dangling")
        QCOMPARE(fs::read_symlink(file).string(), (store.root() / "unmounted" / "settings.json").string());
    else if (kind == "loop")
        QCOMPARE(fs::read_symlink(file).string(), other.string());
    else
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

void TestSettingsStore::databaseFolderMustBeAbsolute_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain name") << "reldb" << false;
    QTest::newRow("home sign") << "~/db" << false;
    QTest::newRow("file URL") << "file:///x" << false;
    QTest::newRow("dot") << "./x" << false;
    QTest::newRow("absolute") << "/abs/ok" << true;
}

// save_settings stores only an absolute database folder, and so does an
// update that sets one; an update of another key keeps a stored folder that
// is not absolute, as the record commands refuse it anyway.
void TestSettingsStore::databaseFolderMustBeAbsolute()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    const std::string path = url.toStdString();
    const std::string refusal = "Database folder must be an absolute path: \"" + path + "\"";
    TempStore store;
    Config config;
    config.databaseUrl = path;
    const auto saved = SettingsStore::saveSettings(config);
    if (accepted) {
        QVERIFY2(saved.ok, saved.error.c_str());
        QCOMPARE_JSON(SettingsStore::settings().value, (Json{{"database", {{"url", path}}}}));
    } else {
        QVERIFY(!saved.ok);
        QCOMPARE(saved.error, refusal);
        QCOMPARE(store.allEntries(), QStringList());
    }

    store.writeSettings(R"({"database": {"url": "/d"}})");
    const auto moved = SettingsStore::updateSettings([&](const Json &current) {
        Json next = current;
        next["database"]["url"] = path;
        return morvanta::RecordChange::write(next);
    });
    if (accepted) {
        QVERIFY2(moved.ok, moved.error.c_str());
        QCOMPARE_JSON(moved.value["written"], Json(true));
    } else {
        QVERIFY(!moved.ok);
        QCOMPARE(moved.error, refusal);
        QCOMPARE(TempStore::readFile(store.settingsFile()), std::string(R"({"database": {"url": "/d"}})"));
    }

    const std::string stored = Json{{"database", {{"url", path}}}}.dump();
    store.writeSettings(stored);
    const auto themed = SettingsStore::updateSettings([](const Json &current) {
        Json next = current;
        next["theme"] = "dark";
        return morvanta::RecordChange::write(next);
    });
    QVERIFY2(themed.ok, themed.error.c_str());
    QCOMPARE_JSON(SettingsStore::settings().value, (Json{{"database", {{"url", path}}}, {"theme", "dark"}}));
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

// Temporaries of saves that were killed ("~syncthing~settings.json.XXXXXX.tmp",
// or ".settings.json.tmp-XXXXXX" as earlier versions named them) go the
// first time the process reads the settings, which is at start-up, and
// after every save: once they were left alone for a minute and no save holds
// its lock on them. A young one, a locked one and other files stay.
void TestSettingsStore::staleTemporariesAreCleared_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("first read") << "read";
    QTest::newRow("save") << "save";
    QTest::newRow("update") << "update";
}

void TestSettingsStore::staleTemporariesAreCleared()
{
    QFETCH(QString, when);
    TempStore store;
    store.writeSettings(R"({"database": {"url": "/d"}})");
    const auto folder = store.configDir();
    const std::vector<std::string> stale = {"~syncthing~settings.json.a1B2c3.tmp", ".settings.json.tmp-a1B2c3"};
    const std::vector<std::string> kept = {
        "~syncthing~settings.json.Z9y8X7.tmp", // young
        "~syncthing~settings.json.Lk34Mn.tmp", // a save under way holds it
        "~syncthing~other.json.a1B2c3.tmp",    // another file's
        "~syncthing~settings.json.tmp",        // Syncthing's own
    };
    for (const std::string &name : stale) {
        TempStore::writeFile(folder / name, "{\"data");
        QVERIFY(morvanta::testing::makeOld(folder / name));
    }
    for (const std::string &name : kept) {
        TempStore::writeFile(folder / name, "{\"data");
        if (name != kept.front())
            QVERIFY(morvanta::testing::makeOld(folder / name));
    }
    {
        const morvanta::testing::HeldLikeAWrite save(folder / kept[1]);
        QVERIFY(save.locked());
        if (when == "read") {
            QVERIFY(SettingsStore::settings().ok);
        } else if (when == "save") {
            QVERIFY(SettingsStore::saveSettings(decode(R"({"database": {"url": "/e"}})")).ok);
        } else {
            const auto updated = SettingsStore::updateSettings([](const Json &current) {
                Json next = current;
                next["theme"] = "dark";
                return morvanta::RecordChange::write(next);
            });
            QVERIFY2(updated.ok, updated.error.c_str());
        }
    }
    for (const std::string &name : stale)
        QVERIFY2(!std::filesystem::exists(folder / name), name.c_str());
    for (const std::string &name : kept)
        QVERIFY2(std::filesystem::exists(folder / name), name.c_str());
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

namespace {

using morvanta::RecordChange;

// Another writer: replaces the file by rename, as a sync client does, or
// rewrites it in place.
void writeBehind(const std::filesystem::path &file, const std::string &text, bool inPlace)
{
    if (inPlace) {
        TempStore::writeFile(file, text);
        return;
    }
    const auto temporary = file.parent_path() / ".sync-temp";
    TempStore::writeFile(temporary, text);
    std::filesystem::rename(temporary, file);
}

// The settings file text save_settings writes for `record`.
std::string fileTextOf(const std::string &record)
{
    std::string error;
    return *decode(record).toFileText(error);
}

} // namespace

void TestSettingsStore::updateWorksFromTheFileAsItIsNow_data()
{
    QTest::addColumn<QString>("before");    // the settings file before the update ("" for none)
    QTest::addColumn<QString>("meanwhile"); // written between the read and the write ("" for nothing)
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("after");     // the record afterwards
    QTest::addColumn<int>("rounds");        // how often the change was worked out

    QTest::newRow("no file: made with its folder")
        << "" << "" << false << R"({"database": {"url": "/first"}, "theme": "dark"})" << 1;
    QTest::newRow("existing record, unknown keys dropped")
        << R"({"database": {"url": "/d"}, "future": 1, "inOfficeTargetDays": 60})" << "" << false
        << R"({"database": {"url": "/d"}, "theme": "dark", "inOfficeTargetDays": 60})" << 1;
    QTest::newRow("replaced by rename meanwhile")
        << R"({"database": {"url": "/d"}})" << R"({"database": {"url": "/d"}, "labelDisplay": "text"})" << false
        << R"({"database": {"url": "/d"}, "theme": "dark", "labelDisplay": "text"})" << 2;
    QTest::newRow("rewritten in place meanwhile, same size")
        << R"({"database": {"url": "/a"}})" << R"({"database": {"url": "/b"}})" << true
        << R"({"database": {"url": "/b"}, "theme": "dark"})" << 2;
    QTest::newRow("created meanwhile")
        << "" << R"({"database": {"url": "/laptop"}, "inOfficeTargetWeekdays": 40})" << false
        << R"({"database": {"url": "/laptop"}, "theme": "dark", "inOfficeTargetWeekdays": 40})" << 2;
}

void TestSettingsStore::updateWorksFromTheFileAsItIsNow()
{
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(bool, inPlace);
    QFETCH(QString, after);
    QFETCH(int, rounds);

    TempStore store;
    if (!before.isEmpty())
        store.writeSettings(before.toStdString());
    // The other writer needs the folder; the update makes it when it is missing.
    if (!meanwhile.isEmpty())
        std::filesystem::create_directories(store.configDir());

    int calls = 0;
    const auto outcome = SettingsStore::updateSettings([&](const Json &current) {
        // The other writer strikes after the first read, before the rename.
        if (++calls == 1 && !meanwhile.isEmpty())
            writeBehind(store.settingsFile(), meanwhile.toStdString(), inPlace);
        Json next = current.is_object() ? current : Json{{"database", {{"url", "/first"}}}};
        next["theme"] = "dark";
        return RecordChange::write(next);
    });
    QVERIFY2(outcome.ok, outcome.error.c_str());
    QCOMPARE(calls, rounds);
    QCOMPARE(TempStore::readFile(store.settingsFile()), fileTextOf(after.toStdString()));
    QCOMPARE_JSON(outcome.value["record"], SettingsStore::settings().value);
    QCOMPARE_JSON(outcome.value["written"], Json(true));
    QVERIFY(outcome.value["refused"].is_null());
    QVERIFY(outcome.value["version"].is_string());
    // Only the settings file is left: no temporary file.
    QCOMPARE(store.allEntries(), QStringList({"config", "config/morvanta", "config/morvanta/settings.json"}));
}

void TestSettingsStore::updateWritesNothingItCannotStore_data()
{
    QTest::addColumn<QString>("before"); // "" for no file
    QTest::addColumn<int>("change");     // 0 refuse, 1 drop the database, 2 an infinite target, 3 set the theme
    QTest::addColumn<bool>("asked");     // whether the change was worked out
    QTest::addColumn<QString>("error");  // how the update fails ("" when it does not)

    const QString record = R"({"database": {"url": "/d"}})";
    QTest::newRow("refused") << record << 0 << true << "";
    QTest::newRow("refused, no file") << "" << 0 << true << "";
    QTest::newRow("result is no settings record")
        << record << 1 << true << "Invalid settings record: missing field `database`";
    QTest::newRow("result cannot be written")
        << record << 2 << true << "Failed to serialize settings: ";
    QTest::newRow("damaged file") << R"({"database": )" << 3 << false
                                  << "Failed to parse settings file: parse error at line 1, column 14";
    QTest::newRow("file is no settings record") << R"({"theme": "dark"})" << 3 << false
                                                << "Failed to parse settings file: missing field `database`";
}

void TestSettingsStore::updateWritesNothingItCannotStore()
{
    QFETCH(QString, before);
    QFETCH(int, change);
    QFETCH(bool, asked);
    QFETCH(QString, error);

    TempStore store;
    if (!before.isEmpty())
        store.writeSettings(before.toStdString());
    const QStringList entries = store.allEntries();

    bool wasAsked = false;
    const auto outcome = SettingsStore::updateSettings([&](const Json &current) {
        wasAsked = true;
        Json next = current.is_object() ? current : Json::object();
        switch (change) {
        case 0:
            return RecordChange::refuse("not wanted");
        case 1:
            next.erase("database");
            break;
        case 2:
            next["inOfficeTargetDays"] = std::numeric_limits<double>::infinity();
            break;
        default:
            next["theme"] = "dark";
        }
        return RecordChange::write(next);
    });
    QCOMPARE(wasAsked, asked);
    if (error.isEmpty()) {
        QVERIFY2(outcome.ok, outcome.error.c_str());
        QCOMPARE_JSON(outcome.value["written"], Json(false));
        QCOMPARE_JSON(outcome.value["refused"], Json("not wanted"));
        QCOMPARE_JSON(outcome.value["record"], SettingsStore::settings().value);
    } else {
        QVERIFY(!outcome.ok);
        QVERIFY2(QString::fromStdString(outcome.error).startsWith(error), outcome.error.c_str());
    }
    // The file and its folder are as they were.
    if (!before.isEmpty())
        QCOMPARE(QString::fromStdString(TempStore::readFile(store.settingsFile())), before);
    QCOMPARE(store.allEntries(), entries);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
