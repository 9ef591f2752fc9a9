#include "ui/records/RecordWatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace morvanta;

class TestRecordWatch : public QObject {
    Q_OBJECT
private slots:
    void changeIsSeen_data();
    void changeIsSeen();
    void watchSurvivesReplacement_data();
    void watchSurvivesReplacement();
    void quietFolderGivesNoSignal_data();
    void quietFolderGivesNoSignal();
    void folderThatComesLater();
    void burstGivesOneSignal();
    void manyRecordsTakeOneWatch();
    void folderReplaced_data();
    void folderReplaced();
};

namespace {

enum class Change {
    ReplaceByRename, // a temporary file renamed over the record, as sync clients write
    RewriteInPlace,  // same size, same inode
    Add,
    Delete,
    RenameAway, // moved out of the folder
};

enum class Quiet {
    Untouched,
    OtherFileOfFolder, // watching one file, another record of its folder changes
    Temporary,         // a file not named *.json comes and goes
    OwnWriteSeen,      // a write followed by markSeen()
    Stopped,           // a change after stop()
};

// A days folder with two records, "a" and "b", last written an hour ago:
// a write now gives them other times even within the file system's clock
// tick.
struct Folder {
    Folder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("days"));
        write(QStringLiteral("a"), "{\"n\": 1}");
        write(QStringLiteral("b"), "{\"n\": 1}");
        age(QStringLiteral("a"));
        age(QStringLiteral("b"));
    }

    QString days() const { return dir.path() + QStringLiteral("/days"); }
    QString file(const QString &id) const { return days() + QLatin1Char('/') + id + QStringLiteral(".json"); }

    // Writes in place (truncating the same inode).
    void write(const QString &id, const QByteArray &bytes) const
    {
        QFile f(file(id));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Writes a temporary file beside the record and renames it over.
    void replace(const QString &id, const QByteArray &bytes) const
    {
        const QString temporary = days() + QStringLiteral("/.") + id + QStringLiteral(".json.sync-tmp");
        QFile f(temporary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QCOMPARE(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file(id)).constData()), 0);
    }
    void age(const QString &id) const
    {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file(id)).constData(), &st), 0);
        const timespec times[2] = {{st.st_atim.tv_sec - 3600, 0}, {st.st_mtim.tv_sec - 3600, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file(id)).constData(), times, 0), 0);
    }

    void apply(Change change, const QString &id) const
    {
        switch (change) {
        case Change::ReplaceByRename:
            replace(id, "{\"n\": 22}");
            break;
        case Change::RewriteInPlace:
            write(id, "{\"n\": 2}");
            break;
        case Change::Add:
            write(id, "{\"n\": 3}");
            break;
        case Change::Delete:
            QVERIFY(QFile::remove(file(id)));
            break;
        case Change::RenameAway:
            QVERIFY(QFile::rename(file(id), dir.path() + QStringLiteral("/away.json")));
            break;
        }
    }

    QTemporaryDir dir;
};

// The inotify watches the process holds, over all its inotify instances.
int systemWatches()
{
    int watches = 0;
    QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString &fd : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n'))
            watches += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return watches;
}

// Waits until the file system's clock has moved past the last write of
// `file`, so that a write in place from now on gives it another
// modification time. File times advance in ticks of the kernel's clock
// (a few milliseconds, unless the system gives finer times): a poll tells
// a rewrite of the same size and inode only by that time.
bool waitForTheNextTick(const QString &file)
{
    struct stat written {};
    if (::stat(QFile::encodeName(file).constData(), &written) != 0)
        return false;
    const QString probe = file + QStringLiteral(".clock");
    const auto later = [&] {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("x") != 1)
            return false;
        f.close();
        struct stat now {};
        if (::stat(QFile::encodeName(probe).constData(), &now) != 0)
            return false;
        return now.st_mtim.tv_sec > written.st_mtim.tv_sec ||
               (now.st_mtim.tv_sec == written.st_mtim.tv_sec && now.st_mtim.tv_nsec > written.st_mtim.tv_nsec);
    };
    QElapsedTimer waited;
    waited.start();
    bool passed = later();
    while (!passed && waited.elapsed() < 5000) {
        QThread::usleep(500);
        passed = later();
    }
    QFile::remove(probe);
    return passed;
}

void setUp(RecordWatch &watch, bool polling)
{
    watch.setPollInterval(100);
    watch.setForcePolling(polling);
}

} // namespace

void TestRecordWatch::changeIsSeen_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("id");

    const std::pair<const char *, Change> changes[] = {
        {"replaced by rename", Change::ReplaceByRename},
        {"rewritten in place", Change::RewriteInPlace},
        {"added", Change::Add},
        {"deleted", Change::Delete},
        {"renamed away", Change::RenameAway},
    };
    for (const bool polling : {false, true}) {
        for (const bool wholeFolder : {true, false}) {
            for (const auto &[name, change] : changes) {
                // Added: a new record of the folder, or the watched file
                // that was not there yet.
                const QString id = change == Change::Add ? QStringLiteral("c") : QStringLiteral("a");
                QTest::addRow("%s %s%s", wholeFolder ? "folder:" : "file:", name, polling ? ", polling" : "")
                    << wholeFolder << polling << change << id;
            }
        }
    }
}

void TestRecordWatch::changeIsSeen()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, polling);
    QFETCH(Change, change);
    QFETCH(QString, id);
    const Folder folder;
    RecordWatch watch;
    setUp(watch, polling);
    QSignalSpy changed(&watch, &RecordWatch::changed);
    if (wholeFolder)
        watch.watchFolder(folder.days());
    else
        watch.watchFile(folder.file(id));
    QCOMPARE(watch.polling(), polling);

    folder.apply(change, id);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
}

void TestRecordWatch::watchSurvivesReplacement_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<bool>("recreate");

    for (const bool polling : {false, true}) {
        for (const bool wholeFolder : {true, false}) {
            for (const bool recreate : {false, true}) {
                QTest::addRow("%s %s%s", wholeFolder ? "folder:" : "file:",
                              recreate ? "removed and written again" : "replaced by rename",
                              polling ? ", polling" : "")
                    << wholeFolder << polling << recreate;
            }
        }
    }
}

// After the watched record is replaced (a new inode under its name), later
// writes to it in place are still seen.
void TestRecordWatch::watchSurvivesReplacement()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, polling);
    QFETCH(bool, recreate);
    const Folder folder;
    const QString a = QStringLiteral("a");
    RecordWatch watch;
    setUp(watch, polling);
    QSignalSpy changed(&watch, &RecordWatch::changed);
    if (wholeFolder)
        watch.watchFolder(folder.days());
    else
        watch.watchFile(folder.file(a));

    if (recreate) {
        QVERIFY(QFile::remove(folder.file(a)));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
        folder.write(a, "{\"n\": 5}");
    } else {
        folder.replace(a, "{\"n\": 5}");
    }
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), recreate ? 2 : 1, 2000);
    const int before = changed.count();

    // The same size and inode as the write just seen: a poll tells it by
    // its time, which a write within the same clock tick does not change.
    QVERIFY(waitForTheNextTick(folder.file(a)));
    folder.write(a, "{\"n\": 6}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), before + 1, 2000);
    QVERIFY(waitForTheNextTick(folder.file(a)));
    folder.write(a, "{\"n\": 77}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), before + 2, 2000);
}

void TestRecordWatch::quietFolderGivesNoSignal_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<Quiet>("quiet");

    for (const bool polling : {false, true}) {
        const char *suffix = polling ? ", polling" : "";
        QTest::addRow("folder: untouched%s", suffix) << true << polling << Quiet::Untouched;
        QTest::addRow("file: untouched%s", suffix) << false << polling << Quiet::Untouched;
        QTest::addRow("file: another record changes%s", suffix) << false << polling << Quiet::OtherFileOfFolder;
        QTest::addRow("folder: a temporary file%s", suffix) << true << polling << Quiet::Temporary;
        QTest::addRow("folder: own write, seen%s", suffix) << true << polling << Quiet::OwnWriteSeen;
        QTest::addRow("file: own write, seen%s", suffix) << false << polling << Quiet::OwnWriteSeen;
        QTest::addRow("folder: stopped%s", suffix) << true << polling << Quiet::Stopped;
    }
}

void TestRecordWatch::quietFolderGivesNoSignal()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, polling);
    QFETCH(Quiet, quiet);
    const Folder folder;
    const QString a = QStringLiteral("a");
    RecordWatch watch;
    setUp(watch, polling);
    QSignalSpy changed(&watch, &RecordWatch::changed);
    if (wholeFolder)
        watch.watchFolder(folder.days());
    else
        watch.watchFile(folder.file(a));

    switch (quiet) {
    case Quiet::Untouched:
        break;
    case Quiet::OtherFileOfFolder:
        folder.write(QStringLiteral("b"), "{\"n\": 2}");
        folder.replace(QStringLiteral("c"), "{\"n\": 2}");
        break;
    case Quiet::Temporary: {
        QFile temporary(folder.days() + QStringLiteral("/~syncthing~a.json.Ab12Cd.tmp"));
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.write("{}");
        temporary.close();
        QVERIFY(temporary.remove());
        break;
    }
    case Quiet::OwnWriteSeen:
        folder.replace(a, "{\"n\": 9}");
        watch.markSeen();
        break;
    case Quiet::Stopped:
        watch.stop();
        QVERIFY(!watch.watching());
        folder.replace(a, "{\"n\": 9}");
        break;
    }
    // Several polls, and well past the settling time of the watcher.
    QTest::qWait(800);
    QCOMPARE(changed.count(), 0);
}

// A folder that does not exist yet is polled; once it is there it is
// watched.
void TestRecordWatch::folderThatComesLater()
{
    const QTemporaryDir dir;
    const QString days = dir.path() + QStringLiteral("/days");
    RecordWatch watch;
    watch.setPollInterval(100);
    QSignalSpy changed(&watch, &RecordWatch::changed);
    watch.watchFolder(days);
    QVERIFY(watch.polling());

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("days")));
    QFile record(days + QStringLiteral("/2025-01-02.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write("{\"n\": 1}");
    record.close();
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
    QVERIFY(!watch.polling());

    QVERIFY(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    record.write("{\"n\": 2}");
    record.close();
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);

    // Gone again: back to polling, and the removal is told.
    QVERIFY(QDir(days).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 2000);
    QVERIFY(watch.polling());
}

// A sync client bringing many files at once gives one signal, not one per
// file.
void TestRecordWatch::burstGivesOneSignal()
{
    const Folder folder;
    RecordWatch watch;
    QSignalSpy changed(&watch, &RecordWatch::changed);
    watch.watchFolder(folder.days());
    for (int i = 1; i <= 20; ++i)
        folder.replace(QStringLiteral("2025-01-%1").arg(i, 2, 10, QLatin1Char('0')), "{}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
    QTest::qWait(400);
    QCOMPARE(changed.count(), 1);
}

// Years of records are followed with one watch on their folder, which still
// tells a write in place to any one of them.
void TestRecordWatch::manyRecordsTakeOneWatch()
{
    const Folder folder;
    for (int i = 0; i < 300; ++i)
        folder.write(QStringLiteral("2020-%1").arg(i, 3, 10, QLatin1Char('0')), "{\"n\": 1}");
    const int before = systemWatches();
    RecordWatch watch;
    QSignalSpy changed(&watch, &RecordWatch::changed);
    watch.watchFolder(folder.days());
    QVERIFY(!watch.polling());
    QCOMPARE(systemWatches(), before + 1);

    // Same size, same inode: only the write itself tells.
    folder.write(QStringLiteral("2020-217"), "{\"n\": 2}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
    QCOMPARE(systemWatches(), before + 1);
    watch.stop();
    QCOMPARE(systemWatches(), before);
}

void TestRecordWatch::folderReplaced_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("moveAway");

    for (const bool wholeFolder : {true, false}) {
        const char *mode = wholeFolder ? "folder" : "file";
        QTest::addRow("%s: removed and made again", mode) << wholeFolder << false;
        QTest::addRow("%s: renamed away, another in its place", mode) << wholeFolder << true;
    }
}

// The days folder itself replaced (as a sync client restoring it may do):
// the records under the path are followed from then on, and the old folder
// no longer is.
void TestRecordWatch::folderReplaced()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, moveAway);
    const Folder folder;
    const QString a = QStringLiteral("a");
    const QString old = folder.dir.path() + QStringLiteral("/days-old");
    RecordWatch watch;
    watch.setPollInterval(100);
    QSignalSpy changed(&watch, &RecordWatch::changed);
    if (wholeFolder)
        watch.watchFolder(folder.days());
    else
        watch.watchFile(folder.file(a));

    if (moveAway)
        QVERIFY(QDir().rename(folder.days(), old));
    else
        QVERIFY(QDir(folder.days()).removeRecursively());
    QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("days")));
    folder.write(a, "{\"n\": 1}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
    QVERIFY(!watch.polling());

    folder.write(a, "{\"n\": 2}");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);
    if (moveAway) {
        QFile moved(old + QStringLiteral("/a.json"));
        QVERIFY(moved.open(QIODevice::WriteOnly | QIODevice::Truncate));
        moved.write("{\"n\": 3}");
        moved.close();
        QTest::qWait(600);
        QCOMPARE(changed.count(), 2);
    }
}

QTEST_GUILESS_MAIN(TestRecordWatch)
#include "tst_recordwatch.moc"
