// Carrying the open items of the last working day over to a new day: which
// day is the source, which of its items are carried and how the copies
// look, and the offer's text.

#include "support/JsonCompare.h"
#include "ui/day/CarryOver.h"

#include <QTest>

using namespace morvanta;

using Summaries = std::vector<DaySummary>;
Q_DECLARE_METATYPE(Summaries)
Q_DECLARE_METATYPE(morvanta::HolidayMap)

class TestCarryOver : public QObject {
    Q_OBJECT
private slots:
    void sourceDay_data();
    void sourceDay();
    void openItemsLeaveDoneTasksOut();
    void copiesKeepFieldsWithNewIds();
    void offerText_data();
    void offerText();
    void freshDay_data();
    void freshDay();
};

namespace {

// A recorded working day with `open` unfinished tasks.
DaySummary worked(const char *id, int open = 1)
{
    DaySummary day;
    day.id = id;
    day.taskCount = open;
    day.dayType = "work";
    return day;
}

DaySummary ofType(const char *id, const char *type)
{
    DaySummary day = worked(id);
    day.dayType = type;
    return day;
}

} // namespace

void TestCarryOver::sourceDay_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<Summaries>("days");
    QTest::addColumn<HolidayMap>("holidays");
    QTest::addColumn<QString>("source"); // "" for none

    // 2025-03-17 is a Monday.
    const QString monday = "2025-03-17";
    QTest::newRow("Monday after a Friday")
        << monday << Summaries{worked("2025-03-13"), worked("2025-03-14")} << HolidayMap{} << "2025-03-14";
    QTest::newRow("the listing's order does not matter")
        << monday << Summaries{worked("2025-03-14"), worked("2025-03-12"), worked("2025-03-13")} << HolidayMap{}
        << "2025-03-14";
    QTest::newRow("a public holiday on the Friday: Thursday")
        << monday << Summaries{worked("2025-03-13"), worked("2025-03-14")}
        << HolidayMap{{"2025-03-14", "Spring holiday"}} << "2025-03-13";
    QTest::newRow("sick on Friday: Thursday")
        << monday << Summaries{worked("2025-03-13"), ofType("2025-03-14", "sick")} << HolidayMap{} << "2025-03-13";
    QTest::newRow("annual leave all of last week")
        << monday
        << Summaries{worked("2025-03-07"), ofType("2025-03-10", "annual-leave"), ofType("2025-03-11", "annual-leave"),
                     ofType("2025-03-12", "annual-leave"), ofType("2025-03-13", "annual-leave"),
                     ofType("2025-03-14", "annual-leave")}
        << HolidayMap{} << "2025-03-07";
    QTest::newRow("a Saturday's record is skipped")
        << monday << Summaries{worked("2025-03-14"), worked("2025-03-15")} << HolidayMap{} << "2025-03-14";
    QTest::newRow("a Sunday's record is skipped")
        << monday << Summaries{worked("2025-03-13"), worked("2025-03-16")} << HolidayMap{} << "2025-03-13";
    QTest::newRow("only weekend records: nothing")
        << monday << Summaries{worked("2025-03-15"), worked("2025-03-16")} << HolidayMap{} << "";
    QTest::newRow("nothing recorded before: nothing")
        << monday << Summaries{worked("2025-03-17"), worked("2025-03-18")} << HolidayMap{} << "";
    QTest::newRow("no records at all: nothing") << monday << Summaries{} << HolidayMap{} << "";
    QTest::newRow("today itself is not the source")
        << "2025-03-14" << Summaries{worked("2025-03-13"), worked("2025-03-14")} << HolidayMap{} << "2025-03-13";
    QTest::newRow("later days do not count")
        << "2025-03-13" << Summaries{worked("2025-03-12"), worked("2025-03-14")} << HolidayMap{} << "2025-03-12";
    {
        DaySummary planned = worked("2025-03-14");
        planned.planned = true;
        QTest::newRow("a day planned ahead is not a recorded day")
            << monday << Summaries{worked("2025-03-13"), planned} << HolidayMap{} << "2025-03-13";
    }
    QTest::newRow("an empty record (the day merely opened) is skipped")
        << monday << Summaries{worked("2025-03-13"), worked("2025-03-14", 0)} << HolidayMap{} << "2025-03-13";
    {
        DaySummary notesOnly = worked("2025-03-14", 0);
        notesOnly.hasNotes = true;
        QTest::newRow("a day with notes alone is the source")
            << monday << Summaries{worked("2025-03-13"), notesOnly} << HolidayMap{} << "2025-03-14";
    }
    {
        DaySummary allDone = worked("2025-03-14", 2);
        allDone.completedTaskCount = 2;
        QTest::newRow("a day with only done tasks is the source (nothing is offered from it)")
            << monday << Summaries{worked("2025-03-13"), allDone} << HolidayMap{} << "2025-03-14";
    }
    QTest::newRow("across the turn of the year and its holiday")
        << "2025-01-02" << Summaries{worked("2024-12-30"), worked("2024-12-31"), ofType("2025-01-01", "work")}
        << HolidayMap{{"2025-01-01", "New Year's Day"}} << "2024-12-31";
    QTest::newRow("a listed id that is no date is ignored")
        << monday << Summaries{worked("2025-03-13"), worked("2025-02-30")} << HolidayMap{} << "2025-03-13";
    QTest::newRow("today no date: nothing") << "nonsense" << Summaries{worked("2025-03-13")} << HolidayMap{} << "";
}

void TestCarryOver::sourceDay()
{
    QFETCH(QString, today);
    QFETCH(Summaries, days);
    QFETCH(HolidayMap, holidays);
    QFETCH(QString, source);
    QCOMPARE(carrySourceDay(today, days, holidays).value_or(QString()), source);
}

void TestCarryOver::openItemsLeaveDoneTasksOut()
{
    const Json day = Json::parse(R"({"inOffice": true, "notes": "n",
        "tasks": [{"id": "t1", "title": "Done", "completed": true, "labels": []},
                  {"id": "t2", "title": "Open", "completed": false, "labels": ["l1"], "ticket": "ABC-1"},
                  {"id": "t3", "title": "No flag", "labels": []},
                  {"title": "No id", "completed": false},
                  "not an item"],
        "blockers": [{"id": "b1", "title": "Waiting for access"}],
        "questions": []})");
    QCOMPARE_JSON(openItems(day), Json::parse(R"({
        "tasks": [{"id": "t2", "title": "Open", "completed": false, "labels": ["l1"], "ticket": "ABC-1"},
                  {"id": "t3", "title": "No flag", "labels": []}],
        "blockers": [{"id": "b1", "title": "Waiting for access"}]})"));

    // Only done tasks: nothing at all, so no offer.
    QCOMPARE_JSON(openItems(Json::parse(R"({"tasks": [{"id": "t1", "title": "Done", "completed": true}],
        "blockers": [], "questions": []})")),
                  Json::object());
    QCOMPARE_JSON(openItems(Json()), Json::object());
}

void TestCarryOver::copiesKeepFieldsWithNewIds()
{
    const Json open = Json::parse(R"({
        "tasks": [{"id": "t2", "title": "Open", "completed": false, "labels": ["l1", "l2"], "ticket": "ABC-1",
                   "epic": "E-9", "tracker": "jira", "estimate": 3},
                  {"id": "t3", "title": "No flag", "labels": []}],
        "questions": [{"id": "q1", "title": "Who owns the budget?"}]})");
    int next = 0;
    const Json copies = carriedCopies(open, [&next] { return QString("new-%1").arg(++next); });
    QCOMPARE_JSON(copies, Json::parse(R"({
        "tasks": [{"id": "new-1", "title": "Open", "completed": false, "labels": ["l1", "l2"], "ticket": "ABC-1",
                   "epic": "E-9", "tracker": "jira", "estimate": 3},
                  {"id": "new-2", "title": "No flag", "completed": false, "labels": []}],
        "questions": [{"id": "new-3", "title": "Who owns the budget?"}]})"));

    // With the real ids: new and different from each other and the old ones.
    const Json real = carriedCopies(open);
    QSet<std::string> ids{"t2", "t3", "q1"};
    for (const auto &[key, items] : real.items())
        for (const Json &item : items)
            ids.insert(item["id"].get<std::string>());
    QCOMPARE(ids.size(), 6);
}

void TestCarryOver::offerText_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("text");

    // Today is Monday 2025-03-17 in every row.
    QTest::newRow("tasks from Friday") << 3 << 0 << "2025-03-14" << "Carry over 3 open tasks from Friday";
    QTest::newRow("one task") << 1 << 0 << "2025-03-14" << "Carry over 1 open task from Friday";
    QTest::newRow("with blockers or questions: items")
        << 3 << 1 << "2025-03-14" << "Carry over 4 open items from Friday";
    QTest::newRow("a question alone") << 0 << 1 << "2025-03-14" << "Carry over 1 open item from Friday";
    QTest::newRow("yesterday by its name") << 2 << 0 << "2025-03-16" << "Carry over 2 open tasks from Sunday";
    QTest::newRow("six days back: the weekday is clear")
        << 2 << 0 << "2025-03-11" << "Carry over 2 open tasks from Tuesday";
    QTest::newRow("a week back: the date too")
        << 2 << 0 << "2025-03-10" << "Carry over 2 open tasks from Monday, March 10";
    QTest::newRow("another year: with the year")
        << 2 << 0 << "2024-12-20" << "Carry over 2 open tasks from Friday, December 20, 2024";
}

void TestCarryOver::offerText()
{
    QFETCH(int, tasks);
    QFETCH(int, others);
    QFETCH(QString, from);
    QFETCH(QString, text);
    QCOMPARE(carryOfferText(tasks, others, from, "2025-03-17"), text);
}

void TestCarryOver::freshDay_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("fresh");
    QTest::newRow("the new day record") << R"({"inOffice": false, "dayType": "work", "tasks": [], "blockers": [],
        "questions": []})" << true;
    QTest::newRow("the office already set") << R"({"inOffice": true, "tasks": [], "blockers": [],
        "questions": []})" << true;
    QTest::newRow("a task") << R"({"tasks": [{"id": "t", "title": "x", "completed": false}], "blockers": [],
        "questions": []})" << false;
    QTest::newRow("a question") << R"({"tasks": [], "blockers": [], "questions": [{"id": "q", "title": "x"}]})"
                                << false;
    QTest::newRow("notes") << R"({"tasks": [], "blockers": [], "questions": [], "notes": "x"})" << false;
    QTest::newRow("sick") << R"({"dayType": "sick", "tasks": [], "blockers": [], "questions": []})" << false;
}

void TestCarryOver::freshDay()
{
    QFETCH(QString, record);
    QFETCH(bool, fresh);
    QCOMPARE(isFreshDay(DayRecord::fromStored(Json::parse(record.toStdString()), "2025-03-17")), fresh);
}

QTEST_GUILESS_MAIN(TestCarryOver)
#include "tst_carryover.moc"
