#include "host/FakeColorScheme.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/SettingsContext.h"
#include "ui/records/OfficeStats.h"
#include "ui/records/UseDays.h"
#include "storage/RecordStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <filesystem>
#include <fstream>
#include <memory>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;
using morvanta::testing::waitIdle;

class TestUseDays : public QObject {
    Q_OBJECT
private slots:
    void copiesAndDamagedFilesStayOutOfTheDays();
    void summariesFollowEveryRewrite();
    void listsFollowTheFolder();
    void qmlSeesTheLists();
    void followsTheFolderOnDisk_data();
    void followsTheFolderOnDisk();
    void followingStopsAndMoves();
};

namespace {

std::string day(bool inOffice)
{
    return std::string(R"({"blockers": [], "dayType": "work", "inOffice": )") + (inOffice ? "true" : "false") +
           R"(, "questions": [], "tasks": []})";
}

const char *const halfSynced = "{\"blockers\": [], \"dayType\": \"wo";
const QString halfSyncedReason = QStringLiteral(
    "Failed to parse JSON: parse error at line 1, column 32: syntax error while parsing value - invalid string: "
    "missing closing quote; last read: '\"wo'");

// A synchronised days folder: ten days of January 2025 (six in the office),
// one of December, three copies left by sync clients (one of a day whose
// own record is not there), a half-synced day, a day record without its
// lists and a file that is no day at all.
void writeSyncedFolder(const UiFixture &f)
{
    const std::vector<std::pair<const char *, bool>> days = {
        {"2025-01-02", true},  {"2025-01-03", true},  {"2025-01-06", true}, {"2025-01-07", false},
        {"2025-01-08", true},  {"2025-01-09", true},  {"2025-01-10", true}, {"2025-01-14", false},
        {"2025-01-15", false}, {"2025-01-16", false}, {"2024-12-20", true},
    };
    for (const auto &[id, office] : days)
        f.putRecord("days", id, day(office));
    f.putRecord("days", "2025-01-09.sync-conflict-20250110-101010-ABCDEFG", day(true));
    f.putRecord("days", "2025-01-10 (conflicted copy 2025-01-11 101010)", day(false));
    f.putRecord("days", "2025-01-13 (Laptop's conflicted copy 2025-01-14)", day(true));
    f.putRecord("days", "2025-01-31", halfSynced);
    f.putRecord("days", "2025-02-03", R"({"inOffice": true})");
    f.putRecord("days", "notes", R"({"text": "where the days are"})");
}

QStringList ids(const std::vector<DaySummary> &days)
{
    QStringList out;
    for (const DaySummary &d : days)
        out << d.id;
    return out;
}

} // namespace

void TestUseDays::copiesAndDamagedFilesStayOutOfTheDays()
{
    UiFixture f;
    f.store.configure();
    writeSyncedFolder(f);

    UseDays days(f.writes);
    f.waitIdle();
    QVERIFY(!days.loading());

    // One entry per real date, newest first.
    QCOMPARE(ids(days.summaries()),
             (QStringList{"2025-01-16", "2025-01-15", "2025-01-14", "2025-01-10", "2025-01-09", "2025-01-08",
                          "2025-01-07", "2025-01-06", "2025-01-03", "2025-01-02", "2024-12-20"}));
    QCOMPARE(days.days().size(), 11);

    const MonthStats january = computeMonthStats(days.summaries(), QStringLiteral("2025-01"));
    QCOMPARE(january.recordedDays, 10);
    QCOMPARE(january.officeDays, 6);
    QCOMPARE(formatPercent(january.officeDays, january.recordedDays), QStringLiteral("60.0%"));

    // The copies under the day they belong to, newest day first.
    const std::vector<DayCopies> expectedCopies = {
        {"2025-01-13", false, {"2025-01-13 (Laptop's conflicted copy 2025-01-14)"}},
        {"2025-01-10", true, {"2025-01-10 (conflicted copy 2025-01-11 101010)"}},
        {"2025-01-09", true, {"2025-01-09.sync-conflict-20250110-101010-ABCDEFG"}},
    };
    QCOMPARE(days.conflicts(), expectedCopies);
    QCOMPARE(days.conflictDayCount(), 3);

    const std::vector<UnreadableRecord> expectedUnreadable = {
        {"2025-01-31.json", halfSyncedReason},
        {"2025-02-03.json", "day record 2025-02-03 has no list tasks"},
    };
    QCOMPARE(days.unreadable(), expectedUnreadable);
    QCOMPARE(days.unreadableCount(), 2);
    QCOMPARE(days.otherFiles(), QStringList{"notes.json"});
    QCOMPARE(days.otherCount(), 1);
}

// The store hands out the records it kept for unchanged files, and the list
// sums up again only what it read again: every kind of rewrite must still
// show in the list, the rest stays as it was.
void TestUseDays::summariesFollowEveryRewrite()
{
    const auto settle = RecordStore::listingSettleTime();
    RecordStore::setListingSettleTime(std::chrono::milliseconds(0)); // keep files just written
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-01-02", day(true));
    f.putRecord("days", "2025-01-03", day(false));
    UseDays days(f.writes);
    f.waitIdle();
    const auto offices = [&] {
        QList<bool> out;
        for (const DaySummary &d : days.summaries())
            out << d.isInOffice();
        return out;
    };
    const auto reload = [&] {
        days.reload(UseDays::Done());
        f.waitIdle();
    };
    QCOMPARE(offices(), (QList<bool>{false, true}));
    reload();
    QCOMPARE(offices(), (QList<bool>{false, true}));

    // Rewritten in place with a text of the same size, a clock tick of the
    // file system later (the store's settle time covers that in use).
    QTest::qWait(50);
    const std::filesystem::path file = f.store.database() / "days" / "2025-01-03.json";
    std::string text = day(false);
    text.replace(text.find("false"), 5, "true ");
    {
        std::ofstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    reload();
    QCOMPARE(offices(), (QList<bool>{true, true}));

    // Replaced by another file, and one with tasks.
    f.putRecord("days", "2025-01-02",
                R"({"blockers": [1], "inOffice": false, "questions": [], "tasks": [{"completed": true}]})");
    reload();
    QCOMPARE(offices(), (QList<bool>{true, false}));
    QCOMPARE(days.summaries()[1].completedTaskCount, 1);
    QCOMPARE(days.summaries()[1].blockerCount, 1);

    // Gone, and the store's kept records forgotten: read afresh, same list.
    std::filesystem::remove(file);
    RecordStore::forgetListings();
    reload();
    QCOMPARE(ids(days.summaries()), QStringList{"2025-01-02"});
    QCOMPARE(offices(), QList<bool>{false});
    RecordStore::setListingSettleTime(settle);
}

void TestUseDays::listsFollowTheFolder()
{
    UiFixture f;
    f.store.configure();
    writeSyncedFolder(f);
    UseDays days(f.writes);
    f.waitIdle();

    // A second copy of the same day joins its group; repairing the
    // half-synced day brings it into the list.
    f.putRecord("days", "2025-01-09 (1)", day(false));
    f.putRecord("days", "2025-01-31", day(true));
    QSignalSpy files(&days, &UseDays::filesChanged);
    QString error = QStringLiteral("not answered");
    days.reload([&](const Outcome &outcome) { error = QString::fromStdString(outcome.error); });
    f.waitIdle();
    QCOMPARE(error, QString());
    QCOMPARE(files.count(), 1);
    QCOMPARE(days.summaries().front().id, QStringLiteral("2025-01-31"));
    QCOMPARE(days.conflicts().back(),
             (DayCopies{"2025-01-09", true, {"2025-01-09 (1)", "2025-01-09.sync-conflict-20250110-101010-ABCDEFG"}}));
    QCOMPARE(days.unreadableCount(), 1);

    // Deleting a day whose copies stay leaves the copies without their day.
    bool deleted = false;
    days.deleteDay(QStringLiteral("2025-01-10"), [&](const Outcome &outcome) { deleted = outcome.ok; });
    f.waitIdle();
    QVERIFY(deleted);
    QCOMPARE(days.conflicts()[1].dateId, QStringLiteral("2025-01-10"));
    QVERIFY(!days.conflicts()[1].hasDayRecord);

    // A folder that cannot be listed still fails the load, and the lists stay.
    std::filesystem::remove_all(f.store.database() / "days");
    TempStore::writeFile(f.store.database() / "days", "a file");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load days: Failed to read directory: .*"));
    days.reload([&](const Outcome &outcome) { error = QString::fromStdString(outcome.error); });
    f.waitIdle();
    QVERIFY(error.startsWith("Failed to read directory"));
    QCOMPARE(days.summaries().size(), std::size_t(11));
    QCOMPARE(days.conflictDayCount(), 3);
}

void TestUseDays::qmlSeesTheLists()
{
    UiFixture f;
    f.store.configure();
    writeSyncedFolder(f);
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    provideServices(engine, {&app});
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Morvanta
        QtObject {
            property UseDays useDays: UseDays {}
            property string firstConflict: useDays.conflictDayCount > 0
                ? useDays.conflictDays[0].dateId + " " + useDays.conflictDays[0].hasDayRecord + " "
                  + useDays.conflictDays[0].copyIds.length : ""
            property string lastConflictCopy: useDays.conflictDayCount > 0
                ? useDays.conflictDays[useDays.conflictDayCount - 1].copyIds[0] : ""
            property string unreadable: useDays.unreadableCount > 0
                ? useDays.unreadableFiles[1].file + ": " + useDays.unreadableFiles[1].reason : ""
            property string other: useDays.otherCount > 0 ? useDays.otherFiles[0] : ""
            property int dayCount: useDays.days.length
        }
    )", QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    waitIdle(app.client());
    QCOMPARE(root->property("firstConflict").toString(), QStringLiteral("2025-01-13 false 1"));
    QCOMPARE(root->property("lastConflictCopy").toString(),
             QStringLiteral("2025-01-09.sync-conflict-20250110-101010-ABCDEFG"));
    QCOMPARE(root->property("unreadable").toString(),
             QStringLiteral("2025-02-03.json: day record 2025-02-03 has no list tasks"));
    QCOMPARE(root->property("other").toString(), QStringLiteral("notes.json"));
    QCOMPARE(root->property("dayCount").toInt(), 11);
}

namespace {

enum class DiskChange { Added, RewrittenInPlace, CopyAdded, Deleted };

// Writes a record as sync clients do: a temporary file renamed over it.
void replaceRecord(const UiFixture &f, const std::string &id, const std::string &bytes)
{
    const std::filesystem::path temporary = f.store.database() / "days" / ("." + id + ".json.part");
    TempStore::writeFile(temporary, bytes);
    std::filesystem::rename(temporary, f.recordFile("days", id));
}

// A day list made in QML, as the screens make theirs, in a window on the
// fixture's store; its first load done.
struct QmlDays {
    explicit QmlDays(UiFixture &f) : app(f.commands, scheme)
    {
        app.start();
        engine.addImportPath("qrc:/");
        provideServices(engine, {&app});
        QQmlComponent component(&engine);
        component.setData("import Morvanta\nUseDays {}\n", QUrl());
        days.reset(qobject_cast<UseDays *>(component.create()));
        QVERIFY2(days, qPrintable(component.errorString()));
        waitIdle(app.client());
    }
    FakeColorScheme scheme;
    AppContext app;
    QQmlEngine engine;
    std::unique_ptr<UseDays> days;
};

} // namespace

void TestUseDays::followsTheFolderOnDisk_data()
{
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<bool>("newestInOffice");
    QTest::addColumn<int>("dayCount");
    QTest::addColumn<int>("conflictDays");

    QTest::newRow("a day added by rename") << DiskChange::Added << "2025-01-20" << true << 12 << 3;
    QTest::newRow("a day rewritten in place") << DiskChange::RewrittenInPlace << "2025-01-16" << true << 11 << 3;
    QTest::newRow("a copy added") << DiskChange::CopyAdded << "2025-01-16" << false << 11 << 4;
    QTest::newRow("a day deleted") << DiskChange::Deleted << "2025-01-15" << false << 10 << 3;
}

// A sync client changes the days folder behind the program's back: the
// lists follow by themselves, without going back to `loading`.
void TestUseDays::followsTheFolderOnDisk()
{
    QFETCH(DiskChange, change);
    QFETCH(QString, newest);
    QFETCH(bool, newestInOffice);
    QFETCH(int, dayCount);
    QFETCH(int, conflictDays);
    UiFixture f;
    f.store.configure();
    writeSyncedFolder(f);
    QmlDays window(f);
    QVERIFY(window.days);
    UseDays &days = *window.days;
    QCOMPARE(days.summaries().size(), std::size_t(11));
    QSignalSpy loading(&days, &UseDays::loadingChanged);

    switch (change) {
    case DiskChange::Added:
        replaceRecord(f, "2025-01-20", day(true));
        break;
    case DiskChange::RewrittenInPlace: // the same size, the same file
        f.putRecord("days", "2025-01-16",
                    R"({"blockers": [], "dayType": "work", "inOffice": true , "questions": [], "tasks": []})");
        break;
    case DiskChange::CopyAdded:
        replaceRecord(f, "2025-01-16 (1)", day(true));
        break;
    case DiskChange::Deleted:
        std::filesystem::remove(f.recordFile("days", "2025-01-16"));
        break;
    }
    const auto shown = [&] {
        return static_cast<int>(days.summaries().size()) == dayCount && days.conflictDayCount() == conflictDays &&
               days.summaries().front().id == newest &&
               days.summaries().front().inOffice.value_or(false) == newestInOffice;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 2000);
    QCOMPARE(loading.count(), 0);
    QVERIFY(!days.loading());
}

// Nothing is followed while inactive (becoming active reads what changed
// meanwhile), and a new database folder in the settings is followed.
void TestUseDays::followingStopsAndMoves()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-01-02", day(true));
    QmlDays window(f);
    QVERIFY(window.days);
    UseDays &days = *window.days;
    QSignalSpy changed(&days, &UseDays::daysChanged);

    days.setActive(false);
    replaceRecord(f, "2025-01-03", day(false));
    QTest::qWait(600);
    QCOMPARE(changed.count(), 0);
    days.setActive(true);
    QTRY_COMPARE_WITH_TIMEOUT(days.summaries().size(), std::size_t(2), 2000);

    // Another database folder: its days are read and followed.
    const std::filesystem::path other = f.store.root() / "other";
    TempStore::writeFile(other / "days" / "2024-06-01.json", day(true));
    f.store.configureFolder(other);
    window.app.settings().refreshSettings();
    QTRY_COMPARE_WITH_TIMEOUT(days.summaries().size(), std::size_t(1), 2000);
    QCOMPARE(days.summaries().front().id, QStringLiteral("2024-06-01"));
    TempStore::writeFile(other / "days" / "2024-06-02.json", day(false));
    QTRY_COMPARE_WITH_TIMEOUT(days.summaries().size(), std::size_t(2), 2000);
}

QTEST_GUILESS_MAIN(TestUseDays)
#include "tst_usedays.moc"
