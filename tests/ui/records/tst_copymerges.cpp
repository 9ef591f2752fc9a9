#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/UseDay.h"
#include "ui/records/CopyMerges.h"
#include "ui/records/UseDays.h"

#include <QSignalSpy>
#include <QTest>

#include <filesystem>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

class TestCopyMerges : public QObject {
    Q_OBJECT
private slots:
    void copyMergedByItself_data();
    void copyMergedByItself();
    void knownVersionOutlivesTheProgram();
};

namespace {

const std::string dayId = "2025-03-14";
const std::string copyId = "2025-03-14.sync-conflict-20250314-101010-LAPTOP";

// The day as both computers had it: one task, no notes.
const char *const shared = R"({"blockers": [], "dayType": "work", "inOffice": false, "questions": [],
    "tasks": [{"completed": false, "id": "s", "labels": [], "title": "Shared task"}]})";

// What this computer does to the day before the sync client finds the
// other computer's version.
enum class Here { AddTask, WriteNotes, DeleteShared, NothingShown, OnlyShown };
// How the sync client leaves the two versions.
enum class Arrival { OursBecameCopy, TheirsAsCopy };

Json withTask(Json record, const std::string &id, const std::string &title)
{
    record["tasks"].push_back(Json{{"completed", false}, {"id", id}, {"labels", Json::array()}, {"title", title}});
    return record;
}

} // namespace

Q_DECLARE_METATYPE(Here)
Q_DECLARE_METATYPE(Arrival)

void TestCopyMerges::copyMergedByItself_data()
{
    QTest::addColumn<Here>("here");
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<QByteArray>("theirs");  // the other computer's version, from `shared`
    QTest::addColumn<bool>("typeAfter");     // here, a change once their record is shown
    QTest::addColumn<QByteArray>("expected"); // the day's record after; "" when left for review

    const Json base = Json::parse(shared);
    Json notes = base;
    notes["notes"] = "Notes from the laptop";
    const QByteArray theirNotes = QByteArray::fromStdString(notes.dump());
    Json edited = base;
    edited["tasks"][0]["completed"] = true;

    Json both = withTask(notes, "mine", "Task typed here");
    QTest::newRow("task here, ours became the copy") << Here::AddTask << Arrival::OursBecameCopy << theirNotes << false
                                                     << QByteArray::fromStdString(both.dump());
    QTest::newRow("task here, theirs came as a copy") << Here::AddTask << Arrival::TheirsAsCopy << theirNotes << false
                                                      << QByteArray::fromStdString(both.dump());
    Json typedAfter = both;
    typedAfter["inOffice"] = true;
    QTest::newRow("task here, then the office once theirs is shown")
        << Here::AddTask << Arrival::OursBecameCopy << theirNotes << true
        << QByteArray::fromStdString(typedAfter.dump());
    Json sharedGone = notes;
    sharedGone["tasks"] = Json::array();
    QTest::newRow("a task deleted here, notes there") << Here::DeleteShared << Arrival::OursBecameCopy << theirNotes
                                                      << false << QByteArray::fromStdString(sharedGone.dump());

    QTest::newRow("notes on both") << Here::WriteNotes << Arrival::OursBecameCopy << theirNotes << false << QByteArray();
    QTest::newRow("deleted here, ticked there")
        << Here::DeleteShared << Arrival::TheirsAsCopy << QByteArray::fromStdString(edited.dump()) << false
        << QByteArray();
    QTest::newRow("a day never shown here: nothing known")
        << Here::NothingShown << Arrival::TheirsAsCopy << theirNotes << false << QByteArray();
}

// The day is shown here and changed (or not); then the sync client leaves
// the two versions; the day list finds them.
void TestCopyMerges::copyMergedByItself()
{
    QFETCH(Here, here);
    QFETCH(Arrival, arrival);
    QFETCH(QByteArray, theirs);
    QFETCH(bool, typeAfter);
    QFETCH(QByteArray, expected);

    UiFixture f;
    f.store.configure();
    f.putRecord("days", dayId, shared);
    std::unique_ptr<UseDay> day;
    if (here != Here::NothingShown) {
        day = std::make_unique<UseDay>(f.writes, QString::fromStdString(dayId));
        f.waitIdle();
        QVERIFY(day->hasDay());
    }
    UseDay::Done none;
    if (here == Here::AddTask)
        day->add(UseDay::Tasks, "Task typed here", {{}, {}, {}, {}}, none);
    else if (here == Here::WriteNotes)
        day->setNotes("Notes typed here", none);
    else if (here == Here::DeleteShared)
        day->remove(UseDay::Tasks, "s", none);
    f.waitIdle();
    // The task typed here is "mine" in the rows.
    const Json ours = f.storedRecord("days", dayId);
    const std::string mine = here == Here::AddTask ? ours["tasks"][1]["id"].get<std::string>() : std::string();
    const auto named = [&mine](Json record) {
        for (Json &task : record["tasks"])
            if (task["id"] == mine)
                task["id"] = "mine";
        return record;
    };

    const auto folder = f.recordFile("days", dayId).parent_path();
    if (arrival == Arrival::OursBecameCopy) {
        std::filesystem::rename(folder / (dayId + ".json"), folder / (copyId + ".json"));
        f.putRecord("days", dayId, theirs.toStdString());
    } else {
        f.putRecord("days", copyId, theirs.toStdString());
    }
    if (typeAfter) {
        day->refresh();
        f.waitIdle();
        day->setInOffice(true, none);
        f.waitIdle();
    }
    const Json recordBefore = f.storedRecord("days", dayId);

    CopyMerges &merges = CopyMerges::of(f.writes);
    QSignalSpy merged(&merges, &CopyMerges::merged);
    UseDays days(f.writes);
    f.waitIdle();

    if (expected.isEmpty()) {
        QVERIFY(std::filesystem::exists(folder / (copyId + ".json")));
        QCOMPARE_JSON(f.storedRecord("days", dayId), recordBefore);
        QCOMPARE(days.conflictDayCount(), 1);
        QCOMPARE(merged.count(), 0);
        QCOMPARE(merges.notice(), QString());
        return;
    }
    QCOMPARE_JSON(named(f.storedRecord("days", dayId)), Json::parse(expected.toStdString()));
    QVERIFY(!std::filesystem::exists(folder / (copyId + ".json")));
    QCOMPARE(days.conflictDayCount(), 0);
    QCOMPARE(days.summaries().size(), std::size_t(1));
    QCOMPARE(merged.count(), 1);
    QCOMPARE(merged.at(0).at(0).toString(), QString::fromStdString(dayId));
    QCOMPARE(merged.at(0).at(1).toString(), QString::fromStdString(copyId));
    QCOMPARE(merges.notice(), QString("Merged the two versions of Friday, March 14, 2025"));
    QCOMPARE(merges.dateId(), QString::fromStdString(dayId));
    QCOMPARE_JSON(merges.last().dayBefore, recordBefore);
    QCOMPARE_JSON(named(merges.last().merged), Json::parse(expected.toStdString()));
    merges.dismiss();
    QCOMPARE(merges.notice(), QString());

    // The day on show follows, and a later change of it builds on the merge.
    day->refresh();
    f.waitIdle();
    QCOMPARE(day->notes(), QString("Notes from the laptop"));
    day->setDayType("sick", none);
    f.waitIdle();
    Json next = Json::parse(expected.toStdString());
    next["dayType"] = "sick";
    next["inOffice"] = true;
    QCOMPARE_JSON(named(f.storedRecord("days", dayId)), next);
}

// What was known before a change is kept across a restart: the program
// that starts again reads its own unsynced version and must not take it
// for the version the other computer had.
void TestCopyMerges::knownVersionOutlivesTheProgram()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", dayId, shared);
    {
        StoreClient client(f.commands);
        UnsavedWrites writes(client);
        UseDay day(writes, QString::fromStdString(dayId));
        testing::waitIdle(client);
        day.add(UseDay::Tasks, "Task typed here", {{}, {}, {}, {}}, UseDay::Done());
        testing::waitIdle(client);
    }
    const Json ours = f.storedRecord("days", dayId);
    QCOMPARE(ours["tasks"].size(), std::size_t(2));
    QVERIFY(std::filesystem::exists(f.store.stateDir() / "base" / "days" / (dayId + ".json")));
    QVERIFY(!std::filesystem::exists(f.store.database() / "base"));

    // The next start shows our version; then the sync client runs.
    UseDay day(f.writes, QString::fromStdString(dayId));
    f.waitIdle();
    const auto folder = f.recordFile("days", dayId).parent_path();
    std::filesystem::rename(folder / (dayId + ".json"), folder / (copyId + ".json"));
    Json theirs = Json::parse(shared);
    theirs["notes"] = "Notes from the laptop";
    f.putRecord("days", dayId, theirs.dump());

    UseDays days(f.writes);
    f.waitIdle();
    Json expected = ours;
    expected["notes"] = "Notes from the laptop";
    QCOMPARE_JSON(f.storedRecord("days", dayId), expected);
    QVERIFY(!std::filesystem::exists(folder / (copyId + ".json")));
}

QTEST_MAIN(TestCopyMerges)
#include "tst_copymerges.moc"
