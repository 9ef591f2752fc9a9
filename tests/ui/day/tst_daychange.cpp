#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/DayChange.h"
#include "ui/day/UseDay.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvanta;
using morvanta::testing::UiFixture;

Q_DECLARE_METATYPE(morvanta::DayChange)

class TestDayChange : public QObject {
    Q_OBJECT
private slots:
    void inverseTakesBackOnlyThisChange_data();
    void inverseTakesBackOnlyThisChange();
    void journalFormReadsBack();
    void undoAndRedoReachTheFile();
};

namespace {

const char *const dayText = R"({"inOffice": false, "dayType": "work", "notes": "old",
    "tasks": [{"id": "t1", "title": "One", "completed": false, "labels": []},
              {"id": "t2", "title": "Two", "completed": false, "labels": [], "ticket": "A-1"},
              {"id": "t3", "title": "Three", "completed": false, "labels": []}],
    "blockers": [{"id": "b1", "title": "Wait"}], "questions": []})";

DayRecord day()
{
    return DayRecord::fromStored(Json::parse(dayText), "2027-01-02");
}

} // namespace

void TestDayChange::inverseTakesBackOnlyThisChange_data()
{
    QTest::addColumn<DayChange>("change");
    QTest::newRow("office") << DayChange::setInOffice(true);
    QTest::newRow("absence also sets the office") << DayChange::setDayType("sick");
    QTest::newRow("notes") << DayChange::setNotes("new");
    QTest::newRow("notes removed") << DayChange::setNotes("");
    QTest::newRow("add") << DayChange::add(DayList::Blockers, Json{{"id", "b2"}, {"title", "New"}});
    QTest::newRow("update adds and removes fields")
        << DayChange::update(DayList::Tasks, "t2", Json{{"completed", true}, {"ticket", nullptr}, {"epic", "E"}}, true);
    QTest::newRow("delete the middle one") << DayChange::remove(DayList::Tasks, "t2");
    QTest::newRow("delete the last one") << DayChange::remove(DayList::Tasks, "t3");
    QTest::newRow("move down") << DayChange::move(DayList::Tasks, "t1", "t3");
    QTest::newRow("move up") << DayChange::move(DayList::Tasks, "t3", "t1");
    QTest::newRow("carry over into two lists")
        << DayChange::carryOver("2026-12-31", Json::parse(R"({"tasks": [{"id": "c1", "title": "Carried",
            "completed": false, "labels": ["l"], "ticket": "X-1"}], "blockers": [{"id": "c2", "title": "Still"}]})"));
    // The carried items are the last of their lists.
    QTest::newRow("remove carried items")
        << DayChange::removeItems(Json::parse(R"({"tasks": ["t3"], "blockers": ["b1"]})"), "2026-12-31");
    QTest::newRow("import") << DayChange::import(Json::parse(R"({"inOffice": true, "tasks": []})"),
                                                 day().stored());
}

void TestDayChange::inverseTakesBackOnlyThisChange()
{
    QFETCH(DayChange, change);
    const DayRecord before = day();
    DayRecord after = before;
    QCOMPARE(change.apply(after), DayChange::Result::Changed);
    QVERIFY(after.json() != before.json());
    const std::optional<DayChange> inverse = change.inverse(before);
    QVERIFY(inverse);
    DayRecord undone = after;
    inverse->apply(undone);
    QCOMPARE_JSON(undone.json(), before.json());

    // Another computer's change in between stays when this one is undone
    // (an import excepted: undoing it restores the day as it was).
    if (change.toJson()["op"] == "import")
        return;
    DayRecord elsewhere = after;
    elsewhere.appendItem(DayList::Questions, Json{{"id", "q9"}, {"title", "From the laptop"}});
    inverse->apply(elsewhere);
    DayRecord expected = before;
    expected.appendItem(DayList::Questions, Json{{"id", "q9"}, {"title", "From the laptop"}});
    QCOMPARE_JSON(elsewhere.json(), expected.json());
}

void TestDayChange::journalFormReadsBack()
{
    const DayChange change = DayChange::update(DayList::Tasks, "t2", Json{{"completed", true}}, true).titled("Two");
    const std::optional<DayChange> back = DayChange::fromJson(change.toJson());
    QVERIFY(back);
    QCOMPARE_JSON(back->toJson(), change.toJson());
    QCOMPARE(back->describe("2027-01-02"), QString("Changed task “Two” on Saturday, January 2"));
    const DayChange carried =
        DayChange::carryOver("2026-12-31", Json::parse(R"({"tasks": [{"id": "c1", "title": "A"}],
                                                          "questions": [{"id": "c2", "title": "B"}]})"));
    const std::optional<DayChange> carriedBack = DayChange::fromJson(carried.toJson());
    QVERIFY(carriedBack);
    QCOMPARE_JSON(carriedBack->toJson(), carried.toJson());
    QCOMPARE(carriedBack->describe("2027-01-02"), QString("Carried over 2 items from Thursday, December 31 to Saturday, January 2"));
    // Applied twice (sent again after a failed write): the items are there once.
    DayRecord twice = day();
    QCOMPARE(carried.apply(twice), DayChange::Result::Changed);
    QCOMPARE(carried.apply(twice), DayChange::Result::Unchanged);
    QCOMPARE(twice.items(DayList::Tasks).size(), std::size_t(4));
    for (const char *text : {R"({"op": "carryOver", "from": "x", "items": {"tasks": [{"title": "no id"}]}})",
                             R"({"op": "carryOver", "from": "x", "items": {"notes": []}})",
                             R"({"op": "removeItems", "ids": {"tasks": [1]}})"})
        QVERIFY2(!DayChange::fromJson(Json::parse(text)), text);
    for (const char *text : {R"({"op": "add", "list": "tasks", "item": {}})", R"({"op": "update", "list": "nope",
                              "itemId": "t", "changes": {}})", R"({"op": "fly"})", R"([1])", R"({"op": "setNotes"})"})
        QVERIFY2(!DayChange::fromJson(Json::parse(text)), text);
}

void TestDayChange::undoAndRedoReachTheFile()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2027-01-02", dayText);
    UseDay day(f.writes, "2027-01-02");
    f.waitIdle();
    QVERIFY(!day.canUndo());
    const Json before = f.storedRecord("days", "2027-01-02");

    day.remove(UseDay::Tasks, "t2", UseDay::Done{});
    f.waitIdle();
    QCOMPARE(day.undoText(), QString("Deleted task “Two” from Saturday, January 2"));
    QCOMPARE(f.storedRecord("days", "2027-01-02")["tasks"].size(), std::size_t(2));
    day.undo();
    f.waitIdle();
    // Back on disk at its place.
    QCOMPARE_JSON(f.storedRecord("days", "2027-01-02"), before);
    QVERIFY(!day.canUndo());
    QVERIFY(day.canRedo());
    day.redo();
    f.waitIdle();
    QCOMPARE(f.storedRecord("days", "2027-01-02")["tasks"].size(), std::size_t(2));
    QVERIFY(day.canUndo());

    // A new change after an undo clears what could be redone.
    day.undo();
    f.waitIdle();
    day.setNotes("newer", UseDay::Done{});
    f.waitIdle();
    QVERIFY(!day.canRedo());
    // Another day: its history starts empty.
    day.setDateId("2027-01-03");
    QVERIFY(!day.canUndo());
}

QTEST_GUILESS_MAIN(TestDayChange)
#include "tst_daychange.moc"
