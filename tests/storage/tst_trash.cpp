// The record store's removals go to the desktop's Trash: where the files
// and their information files land, what the information says, that
// nothing in the Trash is ever replaced, and deletion where no Trash can be
// had. XDG_DATA_HOME points at a temporary folder (TempStore).

#include "storage/RecordStore.h"
#include "storage/Trash.h"
#include "support/EnvironmentVariable.h"
#include "support/TempStore.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using morvanta::Json;
using morvanta::RecordStore;
using morvanta::testing::EnvironmentVariable;
using morvanta::testing::TempStore;
namespace fs = std::filesystem;
namespace trash = morvanta::trash;

namespace {

// The Path= and DeletionDate= of an information file, checked for its form:
// exactly the three lines the Trash rules ask for.
struct Info {
    QString path;
    QDateTime deleted;
};

Info readInfo(const fs::path &file)
{
    const QString text = QString::fromStdString(TempStore::readFile(file));
    static const QRegularExpression form(
        QStringLiteral("^\\[Trash Info\\]\nPath=([^\n]+)\nDeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n$"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {QStringLiteral("<not an information file: %1>").arg(text), {}};
    return {QUrl::fromPercentEncoding(match.captured(1).toUtf8()),
            QDateTime::fromString(match.captured(2), Qt::ISODate)};
}

QString plainPath(const fs::path &path)
{
    return QString::fromStdString(path.lexically_normal().string());
}

} // namespace

class TestTrash : public QObject {
    Q_OBJECT
private slots:
    void deletedRecordGoesToTheHomeTrash();
    void sameNameNeverReplacesWhatIsInTheTrash();
    void namesTakenByAnotherTrashingAreSkipped();
    void pathIsPercentEncoded_data();
    void pathIsPercentEncoded();
    void originalPathWithSpacesAndAccents();
    void copyLeavesTheRecordInPlace();
    void withoutTrashTheRecordIsDeleted();
    void linkIsRemovedNotTrashed();
    void otherFileSystemUsesTheTrashAtItsTop();
};

void TestTrash::deletedRecordGoesToTheHomeTrash()
{
    TempStore store;
    store.configure();
    const fs::path record = store.database() / "days" / "2025-03-14.json";
    TempStore::writeFile(record, "{\n  \"notes\": \"kept\"\n}");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const auto outcome = RecordStore::dbDelete("days", "2025-03-14");

    QVERIFY2(outcome.ok, outcome.error.c_str());
    const fs::path trashed = store.trash() / "files" / "2025-03-14.json";
    QCOMPARE(QString::fromStdString(outcome.value.value("trash", std::string())), plainPath(trashed));
    QVERIFY(!fs::exists(record));
    QCOMPARE(TempStore::readFile(trashed), std::string("{\n  \"notes\": \"kept\"\n}"));
    const Info info = readInfo(store.trash() / "info" / "2025-03-14.json.trashinfo");
    QCOMPARE(info.path, plainPath(record));
    QVERIFY2(info.deleted >= before.addMSecs(-before.time().msec()) && info.deleted <= QDateTime::currentDateTime(),
             qPrintable(info.deleted.toString(Qt::ISODate)));
    // The Trash is made private to its user, as the XDG rules make folders.
    struct stat st {};
    QCOMPARE(::stat(store.trash().c_str(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    // Nothing but the trashed file and its information is left there.
    QCOMPARE(fs::directory_entry(store.trash() / "files").exists(), true);
    QCOMPARE(std::distance(fs::directory_iterator(store.trash() / "info"), fs::directory_iterator()), 1);
}

void TestTrash::sameNameNeverReplacesWhatIsInTheTrash()
{
    TempStore store;
    store.configure();
    for (const char *notes : {"first", "second", "third"}) {
        QVERIFY(RecordStore::dbSet("days", "2025-03-14", Json{{"notes", notes}}).ok);
        QVERIFY(RecordStore::dbDelete("days", "2025-03-14").ok);
    }
    const fs::path files = store.trash() / "files";
    QCOMPARE(Json::parse(TempStore::readFile(files / "2025-03-14.json")).value("notes", ""), "first");
    QCOMPARE(Json::parse(TempStore::readFile(files / "2025-03-14.2.json")).value("notes", ""), "second");
    QCOMPARE(Json::parse(TempStore::readFile(files / "2025-03-14.3.json")).value("notes", ""), "third");
    for (const char *name : {"2025-03-14.json", "2025-03-14.2.json", "2025-03-14.3.json"})
        QCOMPARE(readInfo(store.trash() / "info" / (std::string(name) + ".trashinfo")).path,
                 plainPath(store.database() / "days" / "2025-03-14.json"));
}

void TestTrash::namesTakenByAnotherTrashingAreSkipped()
{
    // Another program's trashing under way has claimed the first name by
    // its information file, and a file without one holds the second: both
    // stay as they are.
    TempStore store;
    store.configure();
    TempStore::writeFile(store.trash() / "info" / "2025-03-14.json.trashinfo", "claimed");
    TempStore::writeFile(store.trash() / "files" / "2025-03-14.2.json", "someone else's");
    QVERIFY(RecordStore::dbSet("days", "2025-03-14", Json{{"notes", "mine"}}).ok);

    const auto outcome = RecordStore::dbDelete("days", "2025-03-14");

    QVERIFY(outcome.ok);
    const fs::path mine = store.trash() / "files" / "2025-03-14.3.json";
    QCOMPARE(QString::fromStdString(outcome.value.value("trash", std::string())), plainPath(mine));
    QCOMPARE(Json::parse(TempStore::readFile(mine)).value("notes", ""), "mine");
    QCOMPARE(TempStore::readFile(store.trash() / "info" / "2025-03-14.json.trashinfo"), std::string("claimed"));
    QCOMPARE(TempStore::readFile(store.trash() / "files" / "2025-03-14.2.json"), std::string("someone else's"));
    QVERIFY(!fs::exists(store.trash() / "files" / "2025-03-14.json"));
    QVERIFY(!fs::exists(store.trash() / "info" / "2025-03-14.2.json.trashinfo"));
}

void TestTrash::pathIsPercentEncoded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain") << "/home/me/db/days/2025-03-14.json" << "/home/me/db/days/2025-03-14.json";
    QTest::newRow("unreserved") << "/a-b_c.d~e/F9" << "/a-b_c.d~e/F9";
    QTest::newRow("space and percent") << "/my db/100%.json" << "/my%20db/100%25.json";
    QTest::newRow("utf-8 bytes") << "/Bürö/日.json" << "/B%C3%BCr%C3%B6/%E6%97%A5.json";
    QTest::newRow("reserved") << "/a#b?c&d=e+f:g" << "/a%23b%3Fc%26d%3De%2Bf%3Ag";
    QTest::newRow("newline") << "/a\nb" << "/a%0Ab";
}

void TestTrash::pathIsPercentEncoded()
{
    QFETCH(QString, path);
    QFETCH(QString, encoded);
    QCOMPARE(QString::fromStdString(trash::encodePath(path.toStdString())), encoded);
}

void TestTrash::originalPathWithSpacesAndAccents()
{
    TempStore store;
    const fs::path folder = store.root() / "My Böx #1";
    fs::create_directories(folder);
    store.configureFolder(folder);
    QVERIFY(RecordStore::dbSet("days", "2025-03-14", Json::object()).ok);
    QVERIFY(RecordStore::dbDelete("days", "2025-03-14").ok);
    const std::string text = TempStore::readFile(store.trash() / "info" / "2025-03-14.json.trashinfo");
    QVERIFY2(text.find("/My%20B%C3%B6x%20%231/days/2025-03-14.json\n") != std::string::npos, text.c_str());
    QCOMPARE(readInfo(store.trash() / "info" / "2025-03-14.json.trashinfo").path,
             plainPath(folder / "days" / "2025-03-14.json"));
}

void TestTrash::copyLeavesTheRecordInPlace()
{
    TempStore store;
    store.configure();
    const fs::path record = store.database() / "days" / "2025-03-14.json";
    TempStore::writeFile(record, "{\"tasks\": []}");

    const auto copied = RecordStore::dbTrashCopy("days", "2025-03-14");
    const auto again = RecordStore::dbTrashCopy("days", "2025-03-14");

    QVERIFY2(copied.ok, copied.error.c_str());
    QVERIFY(again.ok);
    QCOMPARE(TempStore::readFile(record), std::string("{\"tasks\": []}"));
    QCOMPARE(QString::fromStdString(copied.value.value("trash", std::string())),
             plainPath(store.trash() / "files" / "2025-03-14.json"));
    QCOMPARE(QString::fromStdString(again.value.value("trash", std::string())),
             plainPath(store.trash() / "files" / "2025-03-14.2.json"));
    QCOMPARE(TempStore::readFile(store.trash() / "files" / "2025-03-14.json"), std::string("{\"tasks\": []}"));
    QCOMPARE(readInfo(store.trash() / "info" / "2025-03-14.json.trashinfo").path, plainPath(record));
    // Only the two copies and their information are there: the copy was
    // written aside and renamed in, and nothing of that is left.
    QStringList left;
    for (const auto &entry : fs::recursive_directory_iterator(store.trash()))
        left << QString::fromStdString(fs::relative(entry.path(), store.trash()).string());
    left.sort();
    QCOMPARE(left, QStringList({"files", "files/2025-03-14.2.json", "files/2025-03-14.json", "info",
                                "info/2025-03-14.2.json.trashinfo", "info/2025-03-14.json.trashinfo"}));

    const auto none = RecordStore::dbTrashCopy("days", "2025-03-15");
    QVERIFY(none.ok);
    QVERIFY(none.value.is_null());
    fs::create_directories(store.database() / "days" / "folder.json");
    const auto folder = RecordStore::dbTrashCopy("days", "folder");
    QVERIFY(!folder.ok);
    QCOMPARE(folder.error, std::string("Failed to read file: Is a directory (os error 21)"));
}

void TestTrash::withoutTrashTheRecordIsDeleted()
{
    // XDG_DATA_HOME lies below a plain file: no Trash can be made there.
    TempStore store;
    store.configure();
    TempStore::writeFile(store.root() / "blocker", "a file, not a folder");
    EnvironmentVariable data("XDG_DATA_HOME", QByteArray::fromStdString((store.root() / "blocker" / "share").string()));
    const fs::path record = store.database() / "days" / "2025-03-14.json";
    TempStore::writeFile(record, "{}");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No copy of .*2025-03-14.json in the Trash before it is "
                                                       "replaced: Cannot make the Trash .*Not a directory"));
    const auto copy = RecordStore::dbTrashCopy("days", "2025-03-14");
    QVERIFY(copy.ok);
    QVERIFY(copy.value.contains("trash") && copy.value["trash"].is_null());
    QVERIFY(fs::exists(record));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Deleted .*2025-03-14.json for good, not moved to the "
                                                          "Trash: Cannot make the Trash .*Not a directory"));
    const auto outcome = RecordStore::dbDelete("days", "2025-03-14");
    QVERIFY2(outcome.ok, outcome.error.c_str());
    QVERIFY(outcome.value.contains("trash") && outcome.value["trash"].is_null());
    QVERIFY(!fs::exists(record));
}

void TestTrash::linkIsRemovedNotTrashed()
{
    TempStore store;
    store.configure();
    TempStore::writeFile(store.root() / "elsewhere.json", "{}");
    fs::create_directories(store.database() / "days");
    fs::create_symlink(store.root() / "elsewhere.json", store.database() / "days" / "2025-03-14.json");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("for good, not moved to the Trash: it is a symbolic link"));
    QVERIFY(RecordStore::dbDelete("days", "2025-03-14").ok);

    QVERIFY(!fs::exists(fs::symlink_status(store.database() / "days" / "2025-03-14.json")));
    QCOMPARE(TempStore::readFile(store.root() / "elsewhere.json"), std::string("{}"));
    QVERIFY(!fs::exists(store.trash() / "files" / "2025-03-14.json"));
}

void TestTrash::otherFileSystemUsesTheTrashAtItsTop()
{
    // /dev/shm is a file system of its own on most machines: its top
    // folder takes .Trash-<uid>, and Path= is the path from there.
    TempStore store;
    struct stat shm {};
    struct stat home {};
    if (::stat("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0 || ::stat(store.root().c_str(), &home) != 0 ||
        shm.st_dev == home.st_dev)
        QSKIP("no writable file system apart from the temporary folder's");
    struct stat shared {};
    if (::lstat("/dev/shm/.Trash", &shared) == 0)
        QSKIP("/dev/shm has an administrator's Trash");
    const fs::path top = "/dev/shm";
    const fs::path own = top / (".Trash-" + std::to_string(::getuid()));
    const bool hadOwn = fs::exists(own);
    QTemporaryDir folder(QStringLiteral("/dev/shm/morvanta-trash-XXXXXX"));
    QVERIFY(folder.isValid());
    const fs::path database = fs::path(folder.path().toStdString()) / "db";
    fs::create_directories(database);
    store.configureFolder(database);
    QVERIFY(RecordStore::dbSet("days", "2025-03-14", Json{{"notes", "on shm"}}).ok);

    const auto outcome = RecordStore::dbDelete("days", "2025-03-14");

    QVERIFY2(outcome.ok, outcome.error.c_str());
    const fs::path trashed = fs::path(outcome.value.value("trash", std::string()));
    const fs::path info = own / "info" / (trashed.filename().string() + ".trashinfo");
    const QString recorded = readInfo(info).path;
    const bool inOwn = trashed.parent_path() == own / "files";
    std::error_code ec;
    fs::remove(trashed, ec);
    fs::remove(info, ec);
    if (!hadOwn)
        fs::remove_all(own, ec);
    QVERIFY2(inOwn, trashed.c_str());
    QCOMPARE(recorded, QString::fromStdString(fs::relative(database / "days" / "2025-03-14.json", top).string()));
    QVERIFY(!fs::exists(store.trash()));
}

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
