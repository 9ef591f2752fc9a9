#include "host/FakeColorScheme.h"
#include "support/UiFixture.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/SettingsContext.h"
#include "ui/records/OfficeStats.h"
#include "ui/records/UseDays.h"
#include "ui/ModelRows.h"
#include "storage/RecordStore.h"

#include <QQmlComponent>
#include <QSignalSpy>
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
    void dayModelAppliesOnlyTheDifference_data();
    void dayModelAppliesOnlyTheDifference();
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
    QCOMPARE(days.days()->rowCount(), 11);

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
            property int dayCount: useDays.days.count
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

namespace {

// Days by date, newest first; a date with "*" has one task (a changed row).
std::vector<DaySummary> summariesOf(const QStringList &days)
{
    std::vector<DaySummary> out;
    for (QString day : days) {
        const bool changed = day.endsWith(QLatin1Char('*'));
        day.chop(changed ? 1 : 0);
        out.push_back(DaySummary{day, true, changed ? 1 : 0});
    }
    return out;
}

} // namespace

void TestUseDays::dayModelAppliesOnlyTheDifference_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // What a view is told, in order: rows removed, inserted or changed.
    QTest::addColumn<QStringList>("told");
    const QString a = "2025-01-01", b = "2025-01-02", c = "2025-01-03", d = "2025-01-04", e = "2025-01-05";
    QTest::newRow("first list") << QStringList{} << QStringList{c, b, a} << QStringList{"insert 0-2"};
    QTest::newRow("all gone") << QStringList{c, b, a} << QStringList{} << QStringList{"remove 0-2"};
    QTest::newRow("the same") << QStringList{c, b, a} << QStringList{c, b, a} << QStringList{};
    QTest::newRow("new days on top") << QStringList{b, a} << QStringList{d, c, b, a} << QStringList{"insert 0-1"};
    QTest::newRow("a day between") << QStringList{c, a} << QStringList{c, b, a} << QStringList{"insert 1-1"};
    QTest::newRow("the oldest gone") << QStringList{c, b, a} << QStringList{c} << QStringList{"remove 1-2"};
    QTest::newRow("neighbours changed") << QStringList{c, b, a} << QStringList{c + "*", b + "*", a}
                                        << QStringList{"change 0-1"};
    QTest::newRow("everything at once")
        << QStringList{d, c, b} << QStringList{e, d + "*", b, a}
        << QStringList{"insert 0-0", "change 1-1", "remove 2-2", "insert 3-3"};
}

void TestUseDays::dayModelAppliesOnlyTheDifference()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, told);
    DaySummaryModel model;
    model.setSummaries(summariesOf(before));
    QStringList log;
    connect(&model, &QAbstractItemModel::rowsRemoved, &model,
            [&](const QModelIndex &, int first, int last) { log << QStringLiteral("remove %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::rowsInserted, &model,
            [&](const QModelIndex &, int first, int last) { log << QStringLiteral("insert %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::dataChanged, &model, [&](const QModelIndex &from, const QModelIndex &to) {
        log << QStringLiteral("change %1-%2").arg(from.row()).arg(to.row());
    });
    connect(&model, &QAbstractItemModel::modelReset, &model, [&] { log << QStringLiteral("reset"); });
    QSignalSpy counted(&model, &DaySummaryModel::countChanged);

    model.setSummaries(summariesOf(after));
    QCOMPARE(log, told);
    QCOMPARE(counted.count(), before.size() == after.size() ? 0 : 1);
    QCOMPARE(model.summaries(), summariesOf(after));
    // What a view reads.
    const QVariantList rows = modelRows(model);
    QCOMPARE(rows.size(), after.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QVariantMap shown = rows[row].toMap();
        const DaySummary &day = model.summaries()[static_cast<std::size_t>(row)];
        QCOMPARE(shown.value("dateId").toString(), day.id);
        QCOMPARE(shown.value("taskCount").toInt(), day.taskCount);
        QCOMPARE(shown.value("inOffice"), QVariant(true));
    }
}

QTEST_GUILESS_MAIN(TestUseDays)
#include "tst_usedays.moc"
