#include "storage/FileIo.h"
#include "storage/JsonFormat.h"
#include "storage/RecordStore.h"
#include "support/NestedJson.h"
#include "support/TempStore.h"
#include "support/Temporaries.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include "support/JsonCompare.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

using morvanta::Json;
using morvanta::RecordStore;
using morvanta::testing::HeldLikeAWrite;
using morvanta::testing::lockedElsewhere;
using morvanta::testing::makeOld;
using morvanta::testing::Nest;
using morvanta::testing::TempStore;
namespace fs = std::filesystem;

class TestRecordStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void setWritesRecordFormatAndGetReadsItBack();
    void writesNeverCreateTheDatabaseFolder_data();
    void writesNeverCreateTheDatabaseFolder();
    void databaseFolderMustBeAbsolute_data();
    void databaseFolderMustBeAbsolute();
    void missingSchemaFolder();
    void listingRules();
    void listReplacesStoredId();
    void listClearsStaleTemporaries_data();
    void listClearsStaleTemporaries();
    void writeUnderWayKeepsItsTemporary();
    void idLengthAndBytesAreChecked_data();
    void idLengthAndBytesAreChecked();
    void longestSchemaIsAFolderName();
    void listFailsWholeOnOneDamagedFile();
    void scanKeepsEveryReadableRecord_data();
    void scanKeepsEveryReadableRecord();
    void onlyWhiteSpaceMayFollowARecord_data();
    void onlyWhiteSpaceMayFollowARecord();
    void deepRecordFileIsUnreadable_data();
    void deepRecordFileIsUnreadable();
    void deepRecordIsNotWritten_data();
    void deepRecordIsNotWritten();
    void previousRecord();
    void previousReadsOnlyTheChosenFile();
    void deleteRecord();
    void emptyIdIsStoredButNeverListed();
    void namesAreCheckedBeforeSettings_data();
    void namesAreCheckedBeforeSettings();
    void noSettingsFile();
    void failures_data();
    void failures();
    void failedWriteKeepsOldRecord();
    void updateWorksFromTheFileAsItIsNow_data();
    void updateWorksFromTheFileAsItIsNow();
    void updateOfUnreadableFileWritesNothing();
    void updateVersionFollowsTheFileNotItsName();
    void ensureDatabaseDir();
    void listingSeesEveryChangeOfAFile_data();
    void listingSeesEveryChangeOfAFile();
    void repeatedListingReadsOnlyWhatChanged();
    void largeListingsAnswerWhatEachFileHolds();
    void keptRecordsAreBoundAndFollowTheDatabase();
};

static Json listed(const char *schema)
{
    const auto outcome = RecordStore::dbList(schema);
    if (!outcome.ok)
        qFatal("db_list failed: %s", outcome.error.c_str());
    return outcome.value;
}

// The listed records sorted by id, so tests do not depend on directory order.
static Json sortedById(Json records)
{
    auto &list = records.get_ref<Json::array_t &>();
    std::sort(list.begin(), list.end(), [](const Json &a, const Json &b) { return a.dump() < b.dump(); });
    return records;
}

void TestRecordStore::initTestCase()
{
    // Listings keep what they read of files left alone this long, so every
    // test here also runs on kept records.
    RecordStore::setListingSettleTime(std::chrono::milliseconds(50));
}

void TestRecordStore::setWritesRecordFormatAndGetReadsItBack()
{
    TempStore store;
    store.configure();
    const Json data = Json::parse(R"({"b": 1, "a": [1, 2.5]})");
    const auto set = RecordStore::dbSet("days", "2025-03-14", data);
    QVERIFY2(set.ok, set.error.c_str());
    QVERIFY(set.value.is_null());
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-03-14.json"),
             std::string("{\n  \"a\": [\n    1,\n    2.5\n  ],\n  \"b\": 1\n}"));

    const auto got = RecordStore::dbGet("days", "2025-03-14");
    QVERIFY(got.ok);
    QCOMPARE_JSON(got.value, data);
    QVERIFY(got.value["a"][0].is_number_integer());
    QVERIFY(got.value["a"][1].is_number_float());

    // Any JSON value is a record.
    QVERIFY(RecordStore::dbSet("misc", "s", "text").ok);
    QCOMPARE(TempStore::readFile(store.database() / "misc" / "s.json"), std::string("\"text\""));
}

void TestRecordStore::writesNeverCreateTheDatabaseFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("throughLink"); // the settings name a link to the folder
    QTest::newRow("set") << "set" << false;
    QTest::newRow("update") << "update" << false;
    QTest::newRow("set through a link") << "set" << true;
    QTest::newRow("update through a link") << "update" << true;
}

// The database folder on a drive that is not plugged in: its mount point is
// there, the folder is not. A write fails and creates nothing anywhere, so
// no record lands on the disk under the mount point; once the folder is
// there, the same write goes in, and makes the schema folder it needs.
void TestRecordStore::writesNeverCreateTheDatabaseFolder()
{
    QFETCH(QString, command);
    QFETCH(bool, throughLink);
    TempStore store;
    const fs::path mountPoint = store.root() / "media" / "stick";
    fs::create_directories(mountPoint);
    const fs::path folder = mountPoint / "db";
    fs::path named = folder;
    if (throughLink) {
        named = store.root() / "db-link";
        fs::create_directory_symlink(folder, named);
    }
    store.configureFolder(named);
    const QStringList before = store.allEntries();

    const Json record{{"notes", "n"}};
    const auto write = [&] {
        if (command == "set")
            return RecordStore::dbSet("days", "2027-01-02", record);
        return RecordStore::dbUpdate("days", "2027-01-02",
                                     [&](const Json &) { return morvanta::RecordChange::write(record); });
    };
    const auto refused = write();
    QVERIFY(!refused.ok);
    QCOMPARE(refused.error, "Database folder not found: " + named.string());
    QVERIFY(fs::is_empty(mountPoint));
    QCOMPARE(store.allEntries(), before);

    fs::create_directory(folder);
    const auto written = write();
    QVERIFY2(written.ok, written.error.c_str());
    QCOMPARE(TempStore::readFile(folder / "days" / "2027-01-02.json"), std::string("{\n  \"notes\": \"n\"\n}"));
}

void TestRecordStore::databaseFolderMustBeAbsolute_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("plain name") << "reldb" << false;
    QTest::newRow("home sign") << "~/db" << false;
    QTest::newRow("file URL") << "file:///x" << false;
    QTest::newRow("dot") << "./x" << false;
    QTest::newRow("dot dot") << "../x" << false;
    QTest::newRow("space first") << " /x" << false;
    QTest::newRow("absolute") << "/abs/ok" << true;
}

// A database folder is an absolute path: any other is used relative to the
// folder the program was started from, and shows another database from
// every other one. Every record command refuses it, and nothing is read or
// written relative to the working folder; ensure_database_dir refuses it too.
void TestRecordStore::databaseFolderMustBeAbsolute()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    TempStore store;
    const fs::path working = store.root() / "working";
    fs::create_directories(working / "days");
    TempStore::writeFile(working / "days" / "2025-01-02.json", "{}");
    const QStringList before = store.allEntries();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(working.string())));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    // Absolute paths are taken as they are: this one lies in the temporary root.
    const std::string path = accepted ? (store.root() / url.mid(1).toStdString()).string() : url.toStdString();
    store.writeSettings(Json{{"database", {{"url", path}}}}.dump());
    const std::string refusal = "Database folder must be an absolute path: \"" + path + "\"";

    const auto ensured = RecordStore::ensureDatabaseDir(path);
    const std::vector<std::pair<const char *, morvanta::Outcome>> outcomes = {
        {"list", RecordStore::dbList("days")},
        {"scan", RecordStore::dbScan("days")},
        {"get", RecordStore::dbGet("days", "2025-01-02")},
        {"previous", RecordStore::dbGetPrevious("days", "2025-01-03")},
        {"set", RecordStore::dbSet("days", "2025-01-03", Json::object())},
        {"update", RecordStore::dbUpdate("days", "2025-01-03",
                                         [](const Json &) { return morvanta::RecordChange::write(Json::object()); })},
        {"delete", RecordStore::dbDelete("days", "2025-01-02")},
    };
    if (accepted) {
        QVERIFY2(ensured.ok, ensured.error.c_str());
        for (const auto &[name, outcome] : outcomes)
            QVERIFY2(outcome.ok, (std::string(name) + ": " + outcome.error).c_str());
        QCOMPARE(TempStore::readFile(fs::path(path) / "days" / "2025-01-03.json"), std::string("{}"));
    } else {
        QVERIFY(!ensured.ok);
        QCOMPARE(ensured.error, refusal);
        for (const auto &[name, outcome] : outcomes) {
            QVERIFY2(!outcome.ok, name);
            QCOMPARE(outcome.error, refusal);
        }
    }
    // The working folder is as it was, and nothing else appeared but the
    // settings file and, when it was accepted, the folder.
    QStringList expected = before + QStringList{"config", "config/morvanta", "config/morvanta/settings.json"};
    if (accepted)
        expected << "abs" << "abs/ok" << "abs/ok/days" << "abs/ok/days/2025-01-03.json";
    expected.sort();
    QCOMPARE(store.allEntries(), expected);
}

void TestRecordStore::missingSchemaFolder()
{
    TempStore store;
    store.configure();
    QCOMPARE_JSON(listed("days"), Json::array());
    const auto scan = RecordStore::dbScan("days");
    QVERIFY(scan.ok);
    QCOMPARE_JSON(scan.value, Json::parse(R"({"records": [], "failures": [], "modified": {}, "versions": {}})"));
    const auto got = RecordStore::dbGet("days", "2025-01-01");
    QVERIFY(got.ok);
    QVERIFY(got.value.is_null());
    const auto previous = RecordStore::dbGetPrevious("days", "2025-01-01");
    QVERIFY(previous.ok);
    QVERIFY(previous.value.is_null());
}

void TestRecordStore::listingRules()
{
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    TempStore::writeFile(days / "a.json", R"({"n": 1})");
    TempStore::writeFile(days / "b.JSON", R"({"n": 2})");
    TempStore::writeFile(days / "c.txt", R"({"n": 3})");
    TempStore::writeFile(days / "d.json.bak", R"({"n": 4})");
    TempStore::writeFile(days / "e.tar.json", R"({"n": 5})");
    TempStore::writeFile(days / ".json", R"({"n": 6})");
    TempStore::writeFile(days / "json", R"({"n": 7})");
    TempStore::writeFile(days / ".hidden.json", R"([7, 8])");
    TempStore::writeFile(days / "~syncthing~a.json.Ab12Cd.tmp", R"({"n": 9})");
    TempStore::writeFile(days / ".a.json.tmp-123456", R"({"n": 9})");
    fs::create_directories(days / "sub");

    QCOMPARE_JSON(sortedById(listed("days")), sortedById(Json::parse(R"([
        {"id": "a", "n": 1}, {"id": "e.tar", "n": 5}, [7, 8]])")));
}

// Temporaries that killed writes left beside the records
// ("~syncthing~<record file>.XXXXXX.tmp", and ".<record file>.tmp-XXXXXX"
// as earlier versions named them) go when the folder is listed, scanned or
// looked through for the previous record, once they were left alone for a
// minute and no write holds its lock on them. A young one may be a write
// under way on a computer whose locks do not reach here; a locked one is a
// write under way, however old its file looks. Everything else stays, and
// what the call answers is unchanged.
void TestRecordStore::listClearsStaleTemporaries_data()
{
    QTest::addColumn<QString>("listing");
    QTest::newRow("db_list") << "list";
    QTest::newRow("db_scan") << "scan";
    QTest::newRow("db_get_previous") << "previous";
}

void TestRecordStore::listClearsStaleTemporaries()
{
    QFETCH(QString, listing);
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json::parse(R"({"n": 1})")).ok);
    const fs::path days = store.database() / "days";
    const std::vector<std::string> stale = {
        "~syncthing~2025-01-01.json.Ab12Cd.tmp",
        "~syncthing~2025-01-02 (1).json.zz9YY0.tmp",
        "~syncthing~.json.q1W2e3.tmp", // of the empty id's file
        ".2025-01-01.json.tmp-Ab12Cd", // as earlier versions named them
    };
    const std::string young = "~syncthing~2025-01-03.json.Q1w2E3.tmp";
    const std::string locked = "~syncthing~2025-01-04.json.Lk34Mn.tmp";
    const std::vector<std::string> foreign = {
        "~syncthing~2025-01-05.json.tmp",          // Syncthing's own, for a record it fetches
        ".syncthing.2025-01-05.json.tmp",          // the same where Syncthing is not on Windows
        "~syncthing~notes.txt.Ab12Cd.tmp",         // not a record's
        "~syncthing~2025-01-06.json.Ab12C.tmp",    // five characters
        "~syncthing~2025-01-06.json.Ab_2Cd.tmp",   // not a letter or digit
        "~syncthing~2025-01-06.json.Ab12Cd.tmp.x", // something after
        "2025-01-06.json.Ab12Cd.tmp",              // no prefix
        ".2025-01-07.json.tmp-12345",              // earlier name, five characters
        "2025-01-07.json.tmp-ABCDEF",              // earlier name, not hidden
        ".notes.txt",
    };
    for (const std::string &name : stale) {
        TempStore::writeFile(days / name, "{\"half\": ");
        QVERIFY(makeOld(days / name));
    }
    TempStore::writeFile(days / young, "{\"half\": ");
    TempStore::writeFile(days / locked, "{\"half\": ");
    QVERIFY(makeOld(days / locked));
    for (const std::string &name : foreign) {
        TempStore::writeFile(days / name, "x");
        QVERIFY(makeOld(days / name));
    }
    // A folder and a symbolic link with a temporary's name are no
    // temporaries: they stay, and so does what the link points to.
    const std::string folder = "~syncthing~2025-01-08.json.FOLDER.tmp";
    const std::string link = "~syncthing~2025-01-09.json.LINKed.tmp";
    fs::create_directories(days / folder);
    QVERIFY(makeOld(days / folder));
    fs::create_symlink("2025-01-01.json", days / link);
    QVERIFY(makeOld(days / link));

    const Json record = Json::parse(R"({"id": "2025-01-01", "n": 1})");
    {
        const HeldLikeAWrite write(days / locked);
        QVERIFY(write.locked());
        if (listing == "list") {
            QCOMPARE_JSON(listed("days"), Json::array({record}));
        } else if (listing == "scan") {
            const auto scan = RecordStore::dbScan("days");
            QVERIFY2(scan.ok, scan.error.c_str());
            QCOMPARE_JSON(scan.value["records"], Json::array({record}));
            QCOMPARE_JSON(scan.value["failures"], Json::array());
        } else {
            const auto previous = RecordStore::dbGetPrevious("days", "2025-01-02");
            QVERIFY2(previous.ok, previous.error.c_str());
            QCOMPARE_JSON(previous.value, record);
        }
    }
    for (const std::string &name : stale)
        QVERIFY2(!fs::exists(days / name), name.c_str());
    for (const std::string &name : foreign)
        QVERIFY2(fs::exists(days / name), name.c_str());
    QVERIFY(fs::exists(days / young));
    QVERIFY(fs::exists(days / locked));
    QVERIFY(fs::is_directory(days / folder));
    QVERIFY(fs::is_symlink(days / link));
    QCOMPARE(TempStore::readFile(days / "2025-01-01.json"), std::string("{\n  \"n\": 1\n}"));
}

// While a write is under way, its temporary has a name that sync clients
// leave alone by their own default rules, so it never travels to the other
// computers; and it is locked, so a listing (in this process or any other)
// leaves it however old it looks, and the write completes.
void TestRecordStore::writeUnderWayKeepsItsTemporary()
{
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json::parse(R"({"n": 1})")).ok);
    const fs::path days = store.database() / "days";
    const fs::path target = days / "2025-01-01.json";
    std::vector<std::string> temporaries;
    bool locked = false;
    bool keptByListings = false;
    bool changed = false;
    const auto error = morvanta::fileio::replaceFileIf(
        target, "{\n  \"n\": 2\n}",
        [&] {
            for (const auto &entry : fs::directory_iterator(days)) {
                if (entry.path() != target)
                    temporaries.push_back(entry.path().filename().string());
            }
            if (temporaries.size() != 1)
                return true;
            const fs::path temporary = days / temporaries.front();
            makeOld(temporary);
            locked = lockedElsewhere(temporary);
            const bool listedOk = RecordStore::dbList("days").ok && RecordStore::dbScan("days").ok;
            keptByListings = listedOk && fs::exists(temporary);
            return true;
        },
        false, changed);
    QVERIFY2(!error, error ? error->c_str() : "");
    QVERIFY(!changed);
    QCOMPARE(temporaries.size(), std::size_t(1));
    const std::string &name = temporaries.front();
    QVERIFY2(QRegularExpression("^~syncthing~2025-01-01\\.json\\.[A-Za-z0-9]{6}\\.tmp$")
                 .match(QString::fromStdString(name))
                 .hasMatch(),
             name.c_str());
    // The sync clients' default rules that leave it alone: Dropbox and the
    // Nextcloud and ownCloud desktop clients skip "~*.tmp", the OneDrive
    // client for Linux "~*" and "*.tmp", Insync "*.tmp", and Syncthing every
    // name that starts "~syncthing~" (its own temporaries).
    for (const char *rule : {"~*.tmp", "~*", "*.tmp", "~syncthing~*"})
        QVERIFY2(::fnmatch(rule, name.c_str(), 0) == 0, rule);
    QVERIFY(locked);
    QVERIFY(keptByListings);
    QCOMPARE(TempStore::readFile(target), std::string("{\n  \"n\": 2\n}"));
    QCOMPARE(store.allEntries(), QStringList({"config", "config/morvanta", "config/morvanta/settings.json", "db",
                                              "db/days", "db/days/2025-01-01.json"}));
}

// An id is checked before anything is touched. Its record file and the
// temporary that a write makes beside it ("~syncthing~" + id + ".json." +
// six characters + ".tmp", 27 bytes more than the id) must be names the
// file system takes (255 bytes), so an id has at most 228 bytes of UTF-8.
// Control characters are refused: a NUL would cut the path short and name
// another file. An accepted id goes through every command.
void TestRecordStore::idLengthAndBytesAreChecked_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QString>("refusal"); // the whole text with "id"; empty when accepted
    const auto times = [](const QByteArray &unit, int n) { return unit.repeated(n); };
    const QString tooLong = "Invalid id: longer than 228 bytes";
    const QString control = "Invalid id: control characters not allowed";
    const QByteArray e = "\xC3\xA9", euro = "\xE2\x82\xAC", briefcase = "\xF0\x9F\x92\xBC";
    QTest::newRow("228 ASCII") << times("a", 228) << QString();
    QTest::newRow("229 ASCII") << times("a", 229) << tooLong;
    QTest::newRow("250 ASCII") << times("a", 250) << tooLong;
    QTest::newRow("228 in two-byte characters") << times(e, 114) << QString();
    QTest::newRow("229 ending in a two-byte character") << times("a", 227) + e << tooLong;
    QTest::newRow("228 in three-byte characters") << times(euro, 76) << QString();
    QTest::newRow("228 in four-byte characters") << times(briefcase, 57) << QString();
    QTest::newRow("229 with four-byte characters") << times(briefcase, 57) + "a" << tooLong;
    QTest::newRow("a sync client's copy") << QByteArray("2025-01-13 (1)") << QString();
    QTest::newRow("NUL inside") << QByteArray("x\0y", 3) << control;
    QTest::newRow("NUL at the end") << QByteArray("x\0", 2) << control;
    QTest::newRow("line feed") << QByteArray("2025-01-01\n") << control;
    QTest::newRow("tab") << QByteArray("a\tb") << control;
    QTest::newRow("unit separator") << QByteArray("a\x1f") << control;
    QTest::newRow("delete") << QByteArray("a\x7f") << control;
    QTest::newRow("too long and a NUL") << times("a", 240) + QByteArray(1, '\0') << control;
    QTest::newRow("path traversal is named first") << QByteArray("../\n") << "Invalid id: path traversal not allowed";
}

void TestRecordStore::idLengthAndBytesAreChecked()
{
    QFETCH(QByteArray, id);
    QFETCH(QString, refusal);
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    // What a NUL would cut "x\0...": a file that is no record.
    TempStore::writeFile(days / "x", "not a record");
    const QStringList before = store.allEntries();
    const std::string name = id.toStdString();
    const Json data{{"n", 1}};

    const auto set = RecordStore::dbSet("days", name, data);
    const auto get = RecordStore::dbGet("days", name);
    const auto list = RecordStore::dbList("days");
    const auto update = RecordStore::dbUpdate(
        "days", name, [](const Json &) { return morvanta::RecordChange::write(Json{{"n", 2}}); });
    const auto updated = RecordStore::dbGet("days", name);
    const auto previous = RecordStore::dbGetPrevious("days", name);
    const auto removed = RecordStore::dbDelete("days", name);

    if (!refusal.isEmpty()) {
        for (const auto *outcome : {&set, &get, &update, &removed}) {
            QVERIFY(!outcome->ok);
            QCOMPARE(QString::fromStdString(outcome->error), refusal);
        }
        QVERIFY(!previous.ok);
        QCOMPARE(QString::fromStdString(previous.error), QString(refusal).replace("Invalid id", "Invalid current_id"));
        QCOMPARE(store.allEntries(), before);
        QCOMPARE(TempStore::readFile(days / "x"), std::string("not a record"));
        return;
    }
    QVERIFY2(set.ok, set.error.c_str());
    QVERIFY2(get.ok, get.error.c_str());
    QCOMPARE_JSON(get.value, data);
    QVERIFY2(list.ok, list.error.c_str());
    const Json listedRecord{{"id", name}, {"n", 1}};
    QCOMPARE_JSON(list.value, Json::array({listedRecord}));
    QVERIFY2(update.ok, update.error.c_str());
    const Json written{{"n", 2}};
    QCOMPARE_JSON(updated.value, written);
    QVERIFY2(previous.ok, previous.error.c_str());
    QVERIFY(previous.value.is_null());
    QVERIFY2(removed.ok, removed.error.c_str());
    QCOMPARE(store.allEntries(), before);
}

// A schema is a folder name: 255 bytes are fine (256 are refused, see
// namesAreCheckedBeforeSettings).
void TestRecordStore::longestSchemaIsAFolderName()
{
    TempStore store;
    store.configure();
    const std::string schema(255, 's');
    QVERIFY(RecordStore::dbSet(schema, "a", Json::array()).ok);
    QCOMPARE_JSON(listed(schema.c_str()), Json::array({Json::array()}));
}

void TestRecordStore::listReplacesStoredId()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "labels" / "team-sync.json", R"({"id": "other", "name": "Team"})");
    QCOMPARE_JSON(listed("labels"), Json::parse(R"([{"id": "team-sync", "name": "Team"}])"));
    QCOMPARE_JSON(RecordStore::dbGet("labels", "team-sync").value, Json::parse(R"({"id": "other", "name": "Team"})"));
}

void TestRecordStore::listFailsWholeOnOneDamagedFile()
{
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json::object()).ok);
    TempStore::writeFile(store.database() / "days" / "2025-01-02.json", "{\"a\": ");
    const auto outcome = RecordStore::dbList("days");
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.value.is_null());
    QVERIFY2(outcome.error.rfind("Failed to parse JSON: parse error at line 1, column 7", 0) == 0,
             outcome.error.c_str());
}

// A damaged or unreadable file costs the scan that file only: it is named
// with the error db_list fails with, and everything else is listed as
// db_list lists it. The scan changes nothing in the folder but to clear
// away a stale temporary, as db_list does.
void TestRecordStore::scanKeepsEveryReadableRecord_data()
{
    QTest::addColumn<QByteArray>("file"); // the name's bytes
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable"); // mode 000
    QTest::addColumn<QString>("reason");

    QTest::newRow("half-synced") << QByteArray("2025-01-12.json") << QByteArray(R"({"blockers": [], "dayType": "wo)") << false
                                 << "Failed to parse JSON: parse error at line 1, column 32: syntax error while "
                                    "parsing value - invalid string: missing closing quote; last read: '\"wo'";
    QTest::newRow("empty file") << QByteArray("2025-01-12.json") << QByteArray() << false
                                << "Failed to parse JSON: parse error at line 1, column 1: syntax error while "
                                   "parsing value - unexpected end of input; expected '[', '{', or a literal";
    QTest::newRow("not UTF-8") << QByteArray("2025-01-13 (1).json") << QByteArray("{\"notes\": \"caf\xe9\"}") << false
                               << "Failed to read file: stream did not contain valid UTF-8";
    QTest::newRow("no permission") << QByteArray("2025-01-12.json") << QByteArray("{}") << true
                                   << "Failed to read file: Permission denied (os error 13)";
    QTest::newRow("name not UTF-8") << QByteArray("2025-01-12\xff.json") << QByteArray("{") << false
                                    << "Failed to parse JSON: parse error at line 1, column 2: syntax error while "
                                       "parsing object key - unexpected end of input; expected string literal";
}

void TestRecordStore::scanKeepsEveryReadableRecord()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    QFETCH(QString, reason);
    if (unreadable && ::getuid() == 0)
        QSKIP("root reads files whatever their mode");

    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    QVERIFY(RecordStore::dbSet("days", "2025-01-10", Json{{"inOffice", true}}).ok);
    QVERIFY(RecordStore::dbSet("days", "2025-01-11", Json::array({1})).ok);
    TempStore::writeFile(days / "notes.txt", "not a record");
    const std::string bad = file.toStdString();
    TempStore::writeFile(days / bad, bytes.toStdString());
    if (unreadable)
        fs::permissions(days / bad, fs::perms::none);
    const QStringList before = store.allEntries();
    // A temporary of a killed write, old enough for a listing to clear away.
    const std::string leftover = "~syncthing~2025-01-10.json.Ab12Cd.tmp";
    TempStore::writeFile(days / leftover, "{\"half\": ");
    QVERIFY(makeOld(days / leftover));

    // db_list fails whole with the reason the scan gives.
    const auto list = RecordStore::dbList("days");
    QVERIFY(!list.ok);
    QCOMPARE(QString::fromStdString(list.error), reason);
    QCOMPARE(store.allEntries(), before);

    TempStore::writeFile(days / leftover, "{\"half\": ");
    QVERIFY(makeOld(days / leftover));
    const auto scan = RecordStore::dbScan("days");
    QVERIFY2(scan.ok, scan.error.c_str());
    QCOMPARE_JSON(sortedById(scan.value["records"]),
                  sortedById(Json::parse(R"([{"id": "2025-01-10", "inOffice": true}, [1]])")));
    // A name that is not UTF-8 is shown with U+FFFD for its stray bytes.
    const std::string shown = QString::fromUtf8(file).toStdString();
    QCOMPARE_JSON(scan.value["failures"], Json::array({Json{{"file", shown}, {"reason", reason.toStdString()}}}));
    // When each listed file was last written, the unreadable one included.
    QCOMPARE(scan.value["modified"].size(), std::size_t(3));
    QVERIFY(scan.value["modified"][shown].is_number_integer());
    QCOMPARE(scan.value["versions"].size(), std::size_t(3));
    QVERIFY(scan.value["versions"][shown].is_string());
    QCOMPARE(scan.value.size(), std::size_t(4));
    // The answer can always be written out.
    QVERIFY(!scan.value.dump().empty());

    QCOMPARE(store.allEntries(), before);
    if (unreadable)
        fs::permissions(days / bad, fs::perms::owner_read | fs::perms::owner_write);
    QCOMPARE(QByteArray::fromStdString(TempStore::readFile(days / bad)), bytes);
}

// A record file must hold one JSON value and nothing but JSON white space
// after it: a zero-filled tail left by a power cut, a second value or
// garbage make the record damaged, for every command that reads it.
void TestRecordStore::onlyWhiteSpaceMayFollowARecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The whole error text, or empty when the record reads as `value`.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("value");

    const auto nulAt = [](const char *where) {
        return QStringLiteral("Failed to parse JSON: parse error at %1: syntax error while parsing value - "
                              "unexpected NUL byte (U+0000); expected end of input")
            .arg(QLatin1String(where));
    };
    QTest::newRow("NUL") << QByteArray("123\0", 4) << nulAt("line 1, column 4") << QString();
    QTest::newRow("several NULs") << QByteArray("123\0\0\0\0", 7) << nulAt("line 1, column 4") << QString();
    QTest::newRow("zero-filled tail of a record")
        << QByteArray("{\n  \"n\": 1\n}") + QByteArray(512, '\0') << nulAt("line 3, column 2") << QString();
    QTest::newRow("NUL then garbage") << QByteArray("{}\0junk", 7) << nulAt("line 1, column 3") << QString();
    QTest::newRow("second value") << QByteArray("{\"n\": 1} {\"n\": 2}")
                                  << "Failed to parse JSON: parse error at line 1, column 10: syntax error while "
                                     "parsing value - unexpected '{'; expected end of input"
                                  << QString();
    QTest::newRow("garbage") << QByteArray("123 abc")
                             << "Failed to parse JSON: parse error at line 1, column 5: syntax error while parsing "
                                "value - invalid literal; last read: '123 a'; expected end of input"
                             << QString();

    QTest::newRow("trailing space") << QByteArray("123 ") << QString() << "123";
    QTest::newRow("trailing tab, LF and CR") << QByteArray("{\"n\": 1}\t\n\r") << QString() << R"({"n": 1})";
    QTest::newRow("final newline") << QByteArray("{\n  \"n\": 1\n}\n") << QString() << R"({"n": 1})";
}

void TestRecordStore::onlyWhiteSpaceMayFollowARecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QString, value);
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-01-01.json", bytes.toStdString());

    const auto got = RecordStore::dbGet("days", "2025-01-01");
    const auto list = RecordStore::dbList("days");
    const auto previous = RecordStore::dbGetPrevious("days", "2025-01-02");
    if (!error.isEmpty()) {
        for (const auto *outcome : {&got, &list, &previous}) {
            QVERIFY2(!outcome->ok, outcome->value.dump().c_str());
            QVERIFY(outcome->value.is_null());
            QCOMPARE(QString::fromStdString(outcome->error), error);
        }
    } else {
        Json expected = Json::parse(value.toStdString());
        QVERIFY2(got.ok, got.error.c_str());
        QCOMPARE_JSON(got.value, expected);
        if (expected.is_object())
            expected["id"] = "2025-01-01";
        QVERIFY2(list.ok, list.error.c_str());
        QCOMPARE_JSON(list.value, Json::array({expected}));
        QVERIFY2(previous.ok, previous.error.c_str());
        QCOMPARE_JSON(previous.value, expected);
    }
    // Reading changes nothing on disk.
    QCOMPARE(QByteArray::fromStdString(TempStore::readFile(store.database() / "days" / "2025-01-01.json")), bytes);
}

// A record file nests at most jsonformat::maxNesting levels; a deeper one
// is a damaged record for every command that reads it, with the place where
// it goes too deep, and never runs the stack out (the listings' records are
// walked, written and turned into trees recursively).
void TestRecordStore::deepRecordFileIsUnreadable_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readable");
    const int bound = morvanta::jsonformat::maxNesting;
    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        const char *name = kind == Nest::Arrays ? "arrays" : "objects";
        const int k = static_cast<int>(kind);
        QTest::addRow("%s just below the bound", name) << bound - 1 << k << true;
        QTest::addRow("%s at the bound", name) << bound << k << true;
        QTest::addRow("%s just above the bound", name) << bound + 1 << k << false;
        QTest::addRow("%s, 30000 levels", name) << 30'000 << k << false;
        QTest::addRow("%s, 100000 levels", name) << 100'000 << k << false;
    }
}

void TestRecordStore::deepRecordFileIsUnreadable()
{
    QFETCH(int, depth);
    QFETCH(int, kind);
    QFETCH(bool, readable);
    const Nest nest = static_cast<Nest>(kind);
    TempStore store;
    store.configure();
    const std::string text = morvanta::testing::nestedText(depth, nest);
    TempStore::writeFile(store.database() / "days" / "2025-01-01.json", text);

    const auto got = RecordStore::dbGet("days", "2025-01-01");
    const auto list = RecordStore::dbList("days");
    const auto previous = RecordStore::dbGetPrevious("days", "2025-01-02");
    const auto scan = RecordStore::dbScan("days");
    QVERIFY2(scan.ok, scan.error.c_str());
    if (!readable) {
        const std::string error =
            "Failed to parse JSON: parse error at line 1, column " +
            std::to_string(morvanta::testing::openingOfLevel(morvanta::jsonformat::maxNesting + 1, nest) + 1) +
            ": arrays and objects nested deeper than " + std::to_string(morvanta::jsonformat::maxNesting) +
            " levels";
        for (const auto *outcome : {&got, &list, &previous}) {
            QVERIFY(!outcome->ok);
            QCOMPARE(outcome->error, error);
        }
        QCOMPARE_JSON(scan.value["records"], Json::array());
        QCOMPARE_JSON(scan.value["failures"], Json::array({Json{{"file", "2025-01-01.json"}, {"reason", error}}}));
        return;
    }
    Json expected = morvanta::testing::nestedValue(depth, nest);
    QVERIFY2(got.ok, got.error.c_str());
    QCOMPARE_JSON(got.value, expected);
    if (expected.is_object())
        expected["id"] = "2025-01-01";
    QVERIFY2(list.ok, list.error.c_str());
    QCOMPARE_JSON(list.value, Json::array({expected}));
    QVERIFY2(previous.ok, previous.error.c_str());
    QCOMPARE_JSON(previous.value, expected);
    QCOMPARE_JSON(scan.value["records"], Json::array({expected}));
    QCOMPARE_JSON(scan.value["failures"], Json::array());
}

// What db_set and an update would write must read back: a value nested
// deeper than a record file may be is refused and nothing is written.
void TestRecordStore::deepRecordIsNotWritten_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("written");
    const int bound = morvanta::jsonformat::maxNesting;
    QTest::newRow("just below the bound") << bound - 1 << true;
    QTest::newRow("at the bound") << bound << true;
    QTest::newRow("just above the bound") << bound + 1 << false;
    QTest::newRow("20000 levels") << 20'000 << false;
}

void TestRecordStore::deepRecordIsNotWritten()
{
    QFETCH(int, depth);
    QFETCH(bool, written);
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json{{"v", "old"}}).ok);
    const std::string old = TempStore::readFile(days / "2025-01-01.json");
    const std::string refusal = "Failed to serialize JSON: arrays and objects nested deeper than " +
                                std::to_string(morvanta::jsonformat::maxNesting) + " levels";

    for (const Nest kind : {Nest::Arrays, Nest::Objects}) {
        const Json value = morvanta::testing::nestedValue(depth, kind);
        const auto set = RecordStore::dbSet("days", "2025-01-02", value);
        const auto update = RecordStore::dbUpdate("days", "2025-01-01", [&](const Json &) {
            return morvanta::RecordChange::write(morvanta::testing::nestedValue(depth, kind));
        });
        if (!written) {
            QVERIFY(!set.ok);
            QCOMPARE(set.error, refusal);
            QVERIFY(!update.ok);
            QCOMPARE(update.error, refusal);
            QVERIFY(!fs::exists(days / "2025-01-02.json"));
            QCOMPARE(TempStore::readFile(days / "2025-01-01.json"), old);
            QCOMPARE(store.allEntries(), QStringList({"config", "config/morvanta", "config/morvanta/settings.json",
                                                      "db", "db/days", "db/days/2025-01-01.json"}));
            continue;
        }
        QVERIFY2(set.ok, set.error.c_str());
        QVERIFY2(update.ok, update.error.c_str());
        // And every reader takes it back.
        QCOMPARE_JSON(RecordStore::dbGet("days", "2025-01-02").value, value);
        QCOMPARE_JSON(RecordStore::dbGet("days", "2025-01-01").value, value);
        const auto list = RecordStore::dbList("days");
        QVERIFY2(list.ok, list.error.c_str());
        QCOMPARE(list.value.size(), std::size_t(2));
    }
}

void TestRecordStore::previousRecord()
{
    TempStore store;
    store.configure();
    for (const char *id : {"2025-03-10", "2025-03-13", "2025-03-14"})
        QVERIFY(RecordStore::dbSet("days", id, Json{{"date", id}}).ok);

    auto previous = RecordStore::dbGetPrevious("days", "2025-03-14");
    QVERIFY(previous.ok);
    QCOMPARE_JSON(previous.value, Json::parse(R"({"date": "2025-03-13", "id": "2025-03-13"})"));

    QVERIFY(RecordStore::dbSet("days", "2025-03-20", Json{{"date", "2025-03-20"}}).ok);
    previous = RecordStore::dbGetPrevious("days", "2025-03-14");
    QCOMPARE_JSON(previous.value["id"], Json("2025-03-20"));

    TempStore only;
    only.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-03-14", Json::object()).ok);
    previous = RecordStore::dbGetPrevious("days", "2025-03-14");
    QVERIFY(previous.ok);
    QVERIFY(previous.value.is_null());

    // Ids compare by bytes: a prefix comes first.
    QVERIFY(RecordStore::dbSet("days", "2025-03-1", Json::array()).ok);
    QVERIFY(RecordStore::dbSet("days", "2025-03-14x", Json::array({1})).ok);
    previous = RecordStore::dbGetPrevious("days", "2025-03-14");
    QCOMPARE_JSON(previous.value, Json::array({1}));
}

void TestRecordStore::previousReadsOnlyTheChosenFile()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.database() / "days" / "2025-01-01.json", "damaged");
    QVERIFY(RecordStore::dbSet("days", "2025-01-02", Json{{"x", 1}}).ok);
    const auto previous = RecordStore::dbGetPrevious("days", "2025-01-03");
    QVERIFY2(previous.ok, previous.error.c_str());
    QCOMPARE_JSON(previous.value, Json::parse(R"({"id": "2025-01-02", "x": 1})"));
}

void TestRecordStore::deleteRecord()
{
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json::object()).ok);
    auto outcome = RecordStore::dbDelete("days", "2025-01-01");
    QVERIFY(outcome.ok);
    // Where it went is tst_trash's business.
    QVERIFY(outcome.value.value("trash", Json()).is_string());
    QVERIFY(!fs::exists(store.database() / "days" / "2025-01-01.json"));
    QVERIFY(fs::is_directory(store.database() / "days"));
    outcome = RecordStore::dbDelete("days", "2025-01-01");
    QVERIFY(outcome.ok);
    QVERIFY(outcome.value.is_null());
    QVERIFY(RecordStore::dbDelete("nothing", "here").ok);
}

void TestRecordStore::emptyIdIsStoredButNeverListed()
{
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "", Json{{"a", 1}}).ok);
    QVERIFY(fs::exists(store.database() / "days" / ".json"));
    QCOMPARE_JSON(RecordStore::dbGet("days", "").value, Json::parse(R"({"a": 1})"));
    QCOMPARE_JSON(listed("days"), Json::array());
}

void TestRecordStore::namesAreCheckedBeforeSettings_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    const QString badId = "Invalid id: path traversal not allowed";
    const QString badSchema = "Invalid schema: path traversal not allowed";
    QTest::newRow("get slash") << "get" << "days" << "../x" << badId;
    QTest::newRow("get colon") << "get" << "days" << "C:\\x" << badId;
    QTest::newRow("set two dots") << "set" << "days" << ".." << badId;
    QTest::newRow("delete dots between") << "delete" << "days" << "a..b" << badId;
    QTest::newRow("set bad schema first") << "set" << "../days" << "../x" << badSchema;
    QTest::newRow("list bad schema") << "list" << "a/b" << "" << badSchema;
    QTest::newRow("scan bad schema") << "scan" << ".." << "" << badSchema;
    QTest::newRow("previous bad current id") << "previous" << "days" << "x/y"
                                             << "Invalid current_id: path traversal not allowed";
    const QString nul(QChar(u'\0'));
    QTest::newRow("get NUL in id") << "get" << "days" << "x" + nul << "Invalid id: control characters not allowed";
    QTest::newRow("set id too long") << "set" << "days" << QString(229, 'a') << "Invalid id: longer than 228 bytes";
    QTest::newRow("list NUL in schema") << "list" << "da" + nul + "ys" << ""
                                        << "Invalid schema: control characters not allowed";
    QTest::newRow("scan schema too long") << "scan" << QString(256, 's') << ""
                                          << "Invalid schema: longer than 255 bytes";
    QTest::newRow("previous line feed in current id") << "previous" << "days" << "2025-01-01\n"
                                                      << "Invalid current_id: control characters not allowed";
}

void TestRecordStore::namesAreCheckedBeforeSettings()
{
    QFETCH(QString, command);
    QFETCH(QString, schema);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    TempStore store; // no settings file at all
    const std::string s = schema.toStdString(), i = id.toStdString();
    morvanta::Outcome outcome;
    if (command == "get")
        outcome = RecordStore::dbGet(s, i);
    else if (command == "set")
        outcome = RecordStore::dbSet(s, i, Json::object());
    else if (command == "delete")
        outcome = RecordStore::dbDelete(s, i);
    else if (command == "list")
        outcome = RecordStore::dbList(s);
    else if (command == "scan")
        outcome = RecordStore::dbScan(s);
    else
        outcome = RecordStore::dbGetPrevious(s, i);
    QVERIFY(!outcome.ok);
    QCOMPARE(QString::fromStdString(outcome.error), expected);
    QVERIFY(!fs::exists(store.root() / "config"));
}

void TestRecordStore::noSettingsFile()
{
    TempStore store;
    for (const auto &outcome : {RecordStore::dbGet("days", "2025-01-01"), RecordStore::dbList("days"),
                                RecordStore::dbScan("days"), RecordStore::dbSet("days", "2025-01-01", Json::object()),
                                RecordStore::dbDelete("days", "x"), RecordStore::dbGetPrevious("days", "x")}) {
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.error, std::string("Settings not configured"));
    }
    QCOMPARE(store.allEntries(), QStringList());
}

void TestRecordStore::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("get: record is a folder") << "record-folder" << "get" << "Failed to read file: Is a directory (os error 21)";
    QTest::newRow("list: record is a folder") << "record-folder" << "list" << "Failed to read file: Is a directory (os error 21)";
    QTest::newRow("get: not UTF-8") << "latin1" << "get" << "Failed to read file: stream did not contain valid UTF-8";
    QTest::newRow("get: damaged") << "damaged" << "get" << "Failed to parse JSON: parse error at line 1, column 2";
    QTest::newRow("list: schema is a file") << "schema-file" << "list" << "Failed to read directory: Not a directory (os error 20)";
    QTest::newRow("scan: schema is a file") << "schema-file" << "scan" << "Failed to read directory: Not a directory (os error 20)";
    QTest::newRow("previous: schema is a file") << "schema-file" << "previous" << "Failed to read directory: Not a directory (os error 20)";
    QTest::newRow("set: schema is a file") << "schema-file" << "set" << "Failed to create directory: Not a directory (os error 20)";
    QTest::newRow("set: record is a folder") << "record-folder" << "set" << "Failed to write file: Is a directory (os error 21)";
    QTest::newRow("set: invalid UTF-8 data") << "" << "set-bad-data" << "Failed to serialize JSON: invalid UTF-8 byte at index 0: 0xFF";
    QTest::newRow("delete: record is a folder") << "record-folder" << "delete" << "Failed to delete file: Is a directory (os error 21)";
}

void TestRecordStore::failures()
{
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    if (setup == "record-folder")
        fs::create_directories(days / "r.json");
    else if (setup == "latin1")
        TempStore::writeFile(days / "r.json", "\"caf\xe9\"");
    else if (setup == "damaged")
        TempStore::writeFile(days / "r.json", "{]");
    else if (setup == "schema-file")
        TempStore::writeFile(days, "I am a file");

    morvanta::Outcome outcome;
    if (command == "get")
        outcome = RecordStore::dbGet("days", "r");
    else if (command == "list")
        outcome = RecordStore::dbList("days");
    else if (command == "scan")
        outcome = RecordStore::dbScan("days");
    else if (command == "previous")
        outcome = RecordStore::dbGetPrevious("days", "x");
    else if (command == "set")
        outcome = RecordStore::dbSet("days", "r", Json::object());
    else if (command == "set-bad-data")
        outcome = RecordStore::dbSet("days", "r", Json{{"t", std::string("\xff")}});
    else
        outcome = RecordStore::dbDelete("days", "r");
    QVERIFY(!outcome.ok);
    QVERIFY2(QString::fromStdString(outcome.error).startsWith(expected), outcome.error.c_str());
}

void TestRecordStore::failedWriteKeepsOldRecord()
{
    TempStore store;
    store.configure();
    QVERIFY(RecordStore::dbSet("days", "2025-01-01", Json{{"v", "old"}}).ok);
    const std::string before = TempStore::readFile(store.database() / "days" / "2025-01-01.json");

    // A file-size limit makes the write fail half-way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto outcome = RecordStore::dbSet("days", "2025-01-01", Json{{"v", std::string(1000, 'n')}});
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.error, std::string("Failed to write file: File too large (os error 27)"));
    QCOMPARE(TempStore::readFile(store.database() / "days" / "2025-01-01.json"), before);
    QStringList entries;
    for (const auto &e : fs::directory_iterator(store.database() / "days"))
        entries << QString::fromStdString(e.path().filename().string());
    QCOMPARE(entries, QStringList({"2025-01-01.json"}));
}

namespace {

using morvanta::RecordChange;

// Adds `value` to the array "items" of the record (a new record when there is none).
RecordChange appendItem(const Json &current, int value)
{
    Json next = current.is_object() ? current : Json{{"items", Json::array()}};
    next["items"].push_back(value);
    return RecordChange::write(next);
}

// Another writer: replaces the file by rename, as a sync client does, or
// rewrites it in place.
void writeBehind(const fs::path &file, const std::string &text, bool inPlace)
{
    if (inPlace) {
        TempStore::writeFile(file, text);
        return;
    }
    const fs::path temporary = file.parent_path() / ".sync-temp";
    TempStore::writeFile(temporary, text);
    fs::rename(temporary, file);
}

} // namespace

void TestRecordStore::updateWorksFromTheFileAsItIsNow_data()
{
    QTest::addColumn<QString>("before");      // the file before the update ("" for none)
    QTest::addColumn<QString>("meanwhile");   // written between the read and the write ("" for nothing)
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("after");       // the record afterwards
    QTest::addColumn<int>("rounds");          // how often the change was worked out

    QTest::newRow("new record") << "" << "" << false << R"({"items":[7]})" << 1;
    QTest::newRow("existing record") << R"({"items":[1]})" << "" << false << R"({"items":[1,7]})" << 1;
    QTest::newRow("replaced by rename meanwhile")
        << R"({"items":[1]})" << R"({"items":[1,2],"notes":"laptop"})" << false
        << R"({"items":[1,2,7],"notes":"laptop"})" << 2;
    QTest::newRow("rewritten in place meanwhile, same size")
        << R"({"items":[1]})" << R"({"items":[3]})" << true << R"({"items":[3,7]})" << 2;
    QTest::newRow("created meanwhile") << "" << R"({"items":[5]})" << false << R"({"items":[5,7]})" << 2;
}

void TestRecordStore::updateWorksFromTheFileAsItIsNow()
{
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(bool, inPlace);
    QFETCH(QString, after);
    QFETCH(int, rounds);

    TempStore store;
    store.configure();
    const fs::path file = store.database() / "days" / "2025-03-14.json";
    if (!before.isEmpty())
        TempStore::writeFile(file, before.toStdString());

    int calls = 0;
    const auto outcome = RecordStore::dbUpdate("days", "2025-03-14", [&](const Json &current) {
        // The other writer strikes after the first read, before the rename.
        if (++calls == 1 && !meanwhile.isEmpty())
            writeBehind(file, meanwhile.toStdString(), inPlace);
        return appendItem(current, 7);
    });
    QVERIFY2(outcome.ok, outcome.error.c_str());
    QCOMPARE(calls, rounds);
    const Json expected = Json::parse(after.toStdString());
    QCOMPARE_JSON(RecordStore::dbGet("days", "2025-03-14").value, expected);
    QCOMPARE_JSON(outcome.value["record"], expected);
    QCOMPARE_JSON(outcome.value["written"], Json(true));
    QVERIFY(outcome.value["refused"].is_null());
    QVERIFY(outcome.value["version"].is_string());

    // Nothing to do and no longer applicable: the file stays as it is.
    const auto identity = morvanta::fileio::identityOf(file);
    const auto kept = RecordStore::dbUpdate("days", "2025-03-14", [](const Json &) { return RecordChange::keep(); });
    QVERIFY(kept.ok);
    QCOMPARE_JSON(kept.value["written"], Json(false));
    QCOMPARE_JSON(kept.value["record"], expected);
    const auto refused = RecordStore::dbUpdate("days", "2025-03-14",
                                               [](const Json &) { return RecordChange::refuse("gone"); });
    QVERIFY(refused.ok);
    QCOMPARE_JSON(refused.value["refused"], Json("gone"));
    QCOMPARE_JSON(refused.value["version"], outcome.value["version"]);
    QVERIFY(morvanta::fileio::identityOf(file) == identity);
}

void TestRecordStore::updateOfUnreadableFileWritesNothing()
{
    TempStore store;
    store.configure();
    const fs::path file = store.database() / "days" / "2025-03-14.json";
    TempStore::writeFile(file, "{\"items\": [1");
    bool asked = false;
    const auto outcome = RecordStore::dbUpdate("days", "2025-03-14", [&](const Json &current) {
        asked = true;
        return appendItem(current, 7);
    });
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.error.rfind("Failed to parse JSON: ", 0) == 0, outcome.error.c_str());
    QVERIFY(!asked);
    QCOMPARE(TempStore::readFile(file), std::string("{\"items\": [1"));

    // A link to a file that is not there is a record that cannot be read,
    // not a missing one: nothing is made at its end or in its place.
    const fs::path link = store.database() / "days" / "2025-03-15.json";
    const fs::path missing = store.root() / "elsewhere" / "2025-03-15.json";
    fs::create_symlink(missing, link);
    const auto dangling = RecordStore::dbUpdate("days", "2025-03-15", [&](const Json &current) {
        asked = true;
        return appendItem(current, 7);
    });
    QVERIFY(!dangling.ok);
    QCOMPARE(dangling.error, std::string("Failed to read file: No such file or directory (os error 2)"));
    QVERIFY(!asked);
    QCOMPARE(fs::read_symlink(link).string(), missing.string());
    QVERIFY(!fs::exists(store.root() / "elsewhere"));

    // A writer that never stops: the update gives up instead of looping.
    TempStore::writeFile(file, "{}");
    int round = 0;
    const auto busy = RecordStore::dbUpdate("days", "2025-03-14", [&](const Json &current) {
        writeBehind(file, "{\"round\": " + std::to_string(++round) + "}", false);
        return appendItem(current, 7);
    });
    QVERIFY(!busy.ok);
    QVERIFY(round > 1);
    QCOMPARE(TempStore::readFile(file), "{\"round\": " + std::to_string(round) + "}");
}

void TestRecordStore::updateVersionFollowsTheFileNotItsName()
{
    // A sync client that renames a record into a copy keeps the file: the
    // copy has the version the record had.
    TempStore store;
    store.configure();
    const auto written =
        RecordStore::dbUpdate("days", "2025-03-14", [](const Json &current) { return appendItem(current, 1); });
    QVERIFY(written.ok);
    fs::rename(store.database() / "days" / "2025-03-14.json", store.database() / "days" / "2025-03-14 (1).json");
    const auto copy = RecordStore::dbUpdate("days", "2025-03-14 (1)", [](const Json &) { return RecordChange::keep(); });
    QVERIFY(copy.ok);
    QCOMPARE_JSON(copy.value["version"], written.value["version"]);
    const auto none = RecordStore::dbUpdate("days", "2025-03-14", [](const Json &) { return RecordChange::keep(); });
    QVERIFY(none.value["version"].is_null());
    QVERIFY(none.value["record"].is_null());
}

void TestRecordStore::ensureDatabaseDir()
{
    TempStore store;
    const fs::path deep = store.root() / "a" / "b" / "c";
    auto outcome = morvanta::RecordStore::ensureDatabaseDir(deep.string());
    QVERIFY(outcome.ok);
    QVERIFY(outcome.value.is_null());
    QVERIFY(fs::is_directory(deep));
    QVERIFY(morvanta::RecordStore::ensureDatabaseDir(deep.string()).ok);
    QVERIFY(!fs::exists(store.settingsFile()));

    TempStore::writeFile(store.root() / "file", "x");
    outcome = morvanta::RecordStore::ensureDatabaseDir((store.root() / "file" / "sub").string());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.error, std::string("Failed to create database directory: Not a directory (os error 20)"));
}

namespace {

// Lets the files written so far grow older than the listings' settle time,
// so that a listing keeps what it reads of them.
void letFilesSettle()
{
    std::this_thread::sleep_for(RecordStore::listingSettleTime() + std::chrono::milliseconds(20));
}

// How many files listings have read since it was made, or since it was last
// asked.
class FilesRead {
public:
    auto sinceLast()
    {
        const auto now = RecordStore::filesReadByListings();
        const auto count = now - m_last;
        m_last = now;
        return count;
    }

private:
    decltype(RecordStore::filesReadByListings()) m_last = RecordStore::filesReadByListings();
};

struct timespec modificationTime(const fs::path &file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        qFatal("cannot stat %s", file.c_str());
    return st.st_mtim;
}

void setModificationTime(const fs::path &file, const struct timespec &time)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, time};
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        qFatal("cannot set the time of %s", file.c_str());
}

} // namespace

// A listing keeps what it parsed and reuses it for a file that is still the
// same file; whatever happens to a file behind the store's back shows in the
// next listing, db_list's and db_scan's alike, exactly as reading every file
// gives it.
void TestRecordStore::listingSeesEveryChangeOfAFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected"); // the listing after the change, sorted

    const QString untouched = QStringLiteral(R"({"id": "b", "n": 2})");
    QTest::newRow("replaced by rename, same size and time")
        << "rename" << QStringLiteral(R"([{"id": "a", "n": 7}, %1])").arg(untouched);
    QTest::newRow("rewritten in place, same size")
        << "in-place" << QStringLiteral(R"([{"id": "a", "n": 7}, %1])").arg(untouched);
    QTest::newRow("rewritten in place, old modification time put back")
        << "touch-back" << QStringLiteral(R"([{"id": "a", "n": 7}, %1])").arg(untouched);
    QTest::newRow("deleted") << "delete" << QStringLiteral(R"([%1])").arg(untouched);
    QTest::newRow("added") << "add"
                           << QStringLiteral(R"([{"id": "a", "n": 1}, %1, {"id": "c", "n": 3.0}])").arg(untouched);
}

void TestRecordStore::listingSeesEveryChangeOfAFile()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    const fs::path a = days / "a.json";
    TempStore::writeFile(a, R"({"n": 1})");
    TempStore::writeFile(days / "b.json", R"({"n": 2})");
    letFilesSettle();
    QCOMPARE_JSON(sortedById(listed("days")), Json::parse(R"([{"id": "a", "n": 1}, {"id": "b", "n": 2}])"));
    const auto kept = RecordStore::filesReadByListings();
    QCOMPARE_JSON(sortedById(listed("days")), Json::parse(R"([{"id": "a", "n": 1}, {"id": "b", "n": 2}])"));
    QCOMPARE(RecordStore::filesReadByListings(), kept); // both were kept

    const struct timespec before = modificationTime(a);
    if (change == "rename") {
        TempStore::writeFile(days / ".sync-temp", R"({"n": 7})");
        setModificationTime(days / ".sync-temp", before);
        fs::rename(days / ".sync-temp", a);
    } else if (change == "in-place" || change == "touch-back") {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a later modification time
        TempStore::writeFile(a, R"({"n": 7})");
        if (change == "touch-back")
            setModificationTime(a, before);
    } else if (change == "delete") {
        fs::remove(a);
    } else {
        TempStore::writeFile(days / "c.json", R"({"n": 3.0})");
    }

    const Json expectedJson = Json::parse(expected.toStdString());
    const Json after = sortedById(listed("days"));
    QCOMPARE_JSON(after, expectedJson);
    QCOMPARE(after.dump(), expectedJson.dump()); // number kinds too
    const auto scan = RecordStore::dbScan("days");
    QVERIFY(scan.ok);
    QCOMPARE(sortedById(scan.value["records"]).dump(), expectedJson.dump());
    QCOMPARE_JSON(scan.value["failures"], Json::array());
    // What the store kept answers what it answers after forgetting it.
    RecordStore::forgetListings();
    QCOMPARE(sortedById(listed("days")).dump(), expectedJson.dump());
}

// Nothing changed, nothing read: a repeated listing (db_list or db_scan)
// reads only the files that changed, were added, or failed before (those
// are read every time).
void TestRecordStore::repeatedListingReadsOnlyWhatChanged()
{
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    for (int i = 1; i <= 4; ++i)
        TempStore::writeFile(days / ("2025-01-0" + std::to_string(i) + ".json"), "{\"n\": " + std::to_string(i) + "}");
    TempStore::writeFile(days / "broken.json", "{\"n\": ");
    FilesRead filesRead;
    letFilesSettle();
    QVERIFY(RecordStore::dbScan("days").ok);
    QCOMPARE(filesRead.sinceLast(), 5u);
    const auto scan = RecordStore::dbScan("days");
    QCOMPARE(filesRead.sinceLast(), 1u); // the broken one
    QCOMPARE(scan.value["records"].size(), 4u);
    QCOMPARE(scan.value["failures"].size(), 1u);
    QCOMPARE(scan.value["modified"].size(), 5u);

    // db_list reuses what db_scan kept, up to the file that fails it.
    fs::remove(days / "broken.json");
    QCOMPARE(listed("days").size(), 4u);
    QCOMPARE(filesRead.sinceLast(), 0u);

    TempStore::writeFile(days / "2025-01-02.json", R"({"n": 22})");
    QCOMPARE_JSON(sortedById(listed("days"))[1], Json::parse(R"({"id": "2025-01-02", "n": 22})"));
    QCOMPARE(filesRead.sinceLast(), 1u);
}

// Listings of more files than the store looks at in one batch (they are
// read in batches, two threads at a time): the answer holds, in directory
// order, what each file holds, on a first listing and after changes spread
// over the batches (kept records mixed with files read again), and the
// first damaged file in that order is the one a listing fails with.
void TestRecordStore::largeListingsAnswerWhatEachFileHolds()
{
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    const auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "r%05d", i);
        return std::string(text);
    };
    std::map<std::string, int> values;
    for (int i = 0; i < 1300; ++i) {
        values[name(i)] = i;
        TempStore::writeFile(days / (name(i) + ".json"), "{\"n\": " + std::to_string(i) + "}");
    }
    // The record files in the order the folder gives them.
    const auto directoryOrder = [&days] {
        std::vector<std::string> ids;
        DIR *dir = ::opendir(days.c_str());
        while (const dirent *entry = ::readdir(dir)) {
            const std::string file = entry->d_name;
            if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0)
                ids.push_back(file.substr(0, file.size() - 5));
        }
        ::closedir(dir);
        return ids;
    };
    const auto expected = [&] {
        Json list = Json::array();
        for (const std::string &id : directoryOrder())
            list.push_back(Json{{"n", values.at(id)}, {"id", id}});
        return list;
    };
    FilesRead filesRead;
    letFilesSettle();
    QCOMPARE(listed("days").dump(), expected().dump());
    QCOMPARE(filesRead.sinceLast(), 1300u);
    QCOMPARE(listed("days").dump(), expected().dump());
    QCOMPARE(filesRead.sinceLast(), 0u);

    // Changes here and there, then a new file and a deleted one.
    for (int i : {3, 300, 600, 900, 1299}) {
        values[name(i)] = 10000 + i;
        TempStore::writeFile(days / (name(i) + ".json"), "{\"n\": " + std::to_string(10000 + i) + "}");
    }
    values["r99999"] = 99999;
    TempStore::writeFile(days / "r99999.json", R"({"n": 99999})");
    values.erase(name(700));
    fs::remove(days / (name(700) + ".json"));
    QCOMPARE(listed("days").dump(), expected().dump());
    QCOMPARE(filesRead.sinceLast(), 6u);
    const auto scan = RecordStore::dbScan("days");
    QVERIFY(scan.ok);
    QCOMPARE(scan.value["records"].dump(), expected().dump());

    // Two damaged files: the listing fails with the first in directory
    // order; the scan names both, in that order.
    const std::vector<std::string> order = directoryOrder();
    const std::string first = order[order.size() / 2];
    const std::string second = order[order.size() - 10];
    TempStore::writeFile(days / (first + ".json"), "{\"a\": ");
    TempStore::writeFile(days / (second + ".json"), "[1, ");
    const auto failed = RecordStore::dbList("days");
    QVERIFY(!failed.ok);
    // The first file's error; the second's is at column 5.
    QVERIFY2(failed.error.rfind("Failed to parse JSON: parse error at line 1, column 7", 0) == 0, failed.error.c_str());
    const auto damaged = RecordStore::dbScan("days");
    QVERIFY(damaged.ok);
    QCOMPARE(damaged.value["failures"].size(), 2u);
    QCOMPARE(damaged.value["failures"][0]["file"].get<std::string>(), first + ".json");
    QCOMPARE(damaged.value["failures"][1]["file"].get<std::string>(), second + ".json");
    QCOMPARE(damaged.value["records"].size(), values.size() - 2);
}

// What listings keep is bound in size (past the bound the files are read
// each time, the answer stays whole) and is dropped when the settings name
// another database folder.
void TestRecordStore::keptRecordsAreBoundAndFollowTheDatabase()
{
    TempStore store;
    store.configure();
    const fs::path days = store.database() / "days";
    const fs::path other = store.root() / "other";
    for (int i = 1; i <= 4; ++i) {
        TempStore::writeFile(days / ("d" + std::to_string(i) + ".json"), "{\"n\": " + std::to_string(i) + "}");
        TempStore::writeFile(other / "days" / ("e" + std::to_string(i) + ".json"), "[" + std::to_string(i) + "]");
    }
    letFilesSettle();
    const auto readBy = [](const auto &list) {
        const auto before = RecordStore::filesReadByListings();
        list();
        return RecordStore::filesReadByListings() - before;
    };
    const auto listDays = [] { QCOMPARE(listed("days").size(), 4u); };

    QCOMPARE(readBy(listDays), 4u);
    QCOMPARE(readBy(listDays), 0u);
    store.configureFolder(other);
    QCOMPARE(readBy(listDays), 4u);
    QCOMPARE_JSON(sortedById(listed("days")), Json::parse("[[1], [2], [3], [4]]"));
    store.configure();
    QCOMPARE(readBy(listDays), 4u); // nothing of the first folder was kept

    // Room for two of the records (all four take the same memory).
    std::string error;
    const std::size_t each = morvanta::RecordDoc::parse("{\"n\": 1}", error)->memoryBytes();
    const std::size_t limit = RecordStore::listingMemoryLimit();
    RecordStore::setListingMemoryLimit(2 * each + each / 2);
    RecordStore::forgetListings();
    QCOMPARE(readBy(listDays), 4u);
    QCOMPARE(readBy(listDays), 2u);
    QCOMPARE_JSON(sortedById(listed("days")), Json::parse(R"([{"id": "d1", "n": 1}, {"id": "d2", "n": 2},
        {"id": "d3", "n": 3}, {"id": "d4", "n": 4}])"));
    RecordStore::setListingMemoryLimit(limit);
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
