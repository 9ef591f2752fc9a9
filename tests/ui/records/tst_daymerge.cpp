#include "support/JsonCompare.h"
#include "ui/records/DayMerge.h"

#include <QTest>

using morvanta::Json;
using morvanta::mergeDayVersions;
using morvanta::mergeSeparateChanges;

class TestDayMerge : public QObject {
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void freshIdsNeverRepeatAnId();
    void separateChanges_data();
    void separateChanges();
};

// Records are written compactly in the table: `t(id, title)` is a task
// {"id", "title"}; lists a record leaves out are empty.
void TestDayMerge::merge_data()
{
    QTest::addColumn<QString>("day");       // JSON, or empty for no day record
    QTest::addColumn<QStringList>("copies"); // JSON each
    QTest::addColumn<QString>("expected");  // JSON, or empty for no answer

    const QString empty = R"({"tasks": [], "blockers": [], "questions": []})";

    QTest::newRow("day alone, its id dropped")
        << R"({"id": "2025-01-09", "dayType": "sick", "inOffice": true, "x": 1, "tasks": [{"id": "a", "title": "A"}],
              "blockers": [], "questions": [], "notes": "n"})"
        << QStringList()
        << R"({"dayType": "sick", "inOffice": true, "x": 1, "tasks": [{"id": "a", "title": "A"}], "blockers": [],
              "questions": [], "notes": "n"})";
    QTest::newRow("no day: the first copy leads")
        << QString()
        << QStringList{R"j({"id": "2025-01-09 (1)", "dayType": "work", "inOffice": false, "tasks": [], "blockers": [],
                          "questions": [{"id": "q", "title": "Q"}]})j",
                       R"({"dayType": "annual-leave", "inOffice": true, "tasks": [], "blockers": [], "questions": []})"}
        << R"({"dayType": "work", "inOffice": false, "tasks": [], "blockers": [], "questions": [{"id": "q", "title": "Q"}]})";
    QTest::newRow("day type and office from the day")
        << R"({"dayType": "work", "inOffice": false, "tasks": [], "blockers": [], "questions": []})"
        << QStringList{R"({"dayType": "sick", "inOffice": true, "tasks": [], "blockers": [], "questions": []})"}
        << R"({"dayType": "work", "inOffice": false, "tasks": [], "blockers": [], "questions": []})";
    QTest::newRow("items only in copies come after, in copy order")
        << R"({"tasks": [{"id": "a", "title": "A"}], "blockers": [], "questions": []})"
        << QStringList{R"({"tasks": [{"id": "c", "title": "C"}, {"id": "a", "title": "A"}], "blockers": [{"id": "b1", "title": "B1"}],
                          "questions": []})",
                       R"({"tasks": [{"id": "d", "title": "D"}, {"id": "c", "title": "C"}], "blockers": [],
                          "questions": [{"id": "q1", "title": "Q1"}]})"}
        << R"({"tasks": [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}],
              "blockers": [{"id": "b1", "title": "B1"}], "questions": [{"id": "q1", "title": "Q1"}]})";
    QTest::newRow("same id, other content: both kept, side by side")
        << R"({"tasks": [{"id": "a", "title": "A", "completed": true}, {"id": "b", "title": "B"}], "blockers": [],
              "questions": []})"
        << QStringList{R"({"tasks": [{"id": "a", "title": "A", "completed": false}, {"id": "b", "title": "B"}],
                          "blockers": [], "questions": []})"}
        << R"({"tasks": [{"id": "a", "title": "A", "completed": true}, {"id": "new-1", "title": "A", "completed": false},
              {"id": "b", "title": "B"}], "blockers": [], "questions": []})";
    QTest::newRow("a conflicting version twice is kept once")
        << R"({"tasks": [], "blockers": [{"id": "b", "title": "Day"}], "questions": []})"
        << QStringList{R"({"tasks": [], "blockers": [{"id": "b", "title": "Laptop"}], "questions": []})",
                       R"({"tasks": [], "blockers": [{"id": "b", "title": "Phone"}, {"id": "b2", "title": "Other"}], "questions": []})",
                       R"({"tasks": [], "blockers": [{"id": "b", "title": "Laptop"}], "questions": []})"}
        << R"({"tasks": [], "blockers": [{"id": "b", "title": "Day"}, {"id": "new-1", "title": "Laptop"},
              {"id": "new-2", "title": "Phone"}, {"id": "b2", "title": "Other"}], "questions": []})";
    QTest::newRow("items without an id: equal ones once")
        << R"({"tasks": ["odd", {"title": "no id"}], "blockers": [], "questions": []})"
        << QStringList{R"({"tasks": [{"title": "no id"}, "odd", {"title": "other"}], "blockers": [], "questions": []})"}
        << R"({"tasks": ["odd", {"title": "no id"}, {"title": "other"}], "blockers": [], "questions": []})";
    QTest::newRow("lists missing from the day come from the copies")
        << R"({"inOffice": true})"
        << QStringList{R"({"tasks": [{"id": "a", "title": "A"}]})"}
        << R"({"inOffice": true, "tasks": [{"id": "a", "title": "A"}]})";

    QTest::newRow("notes that differ are joined")
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": "From the desk"})"
        << QStringList{R"({"tasks": [], "blockers": [], "questions": [], "notes": "From the train\nline two"})"}
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": "From the desk\n\nFrom the train\nline two"})";
    QTest::newRow("identical and empty notes are not repeated")
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": "Same"})"
        << QStringList{R"({"tasks": [], "blockers": [], "questions": [], "notes": "Same\n"})",
                       R"({"tasks": [], "blockers": [], "questions": [], "notes": "  "})",
                       R"({"tasks": [], "blockers": [], "questions": []})",
                       R"({"tasks": [], "blockers": [], "questions": [], "notes": "Zoë 🙂"})"}
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": "Same\n\nZoë 🙂"})";
    QTest::newRow("notes only in a copy")
        << empty << QStringList{R"({"tasks": [], "blockers": [], "questions": [], "notes": "late"})"}
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": "late"})";
    QTest::newRow("blank notes everywhere: none")
        << R"({"tasks": [], "blockers": [], "questions": [], "notes": " "})"
        << QStringList{R"({"tasks": [], "blockers": [], "questions": [], "notes": ""})"}
        << empty;

    QTest::newRow("a copy that is no object is skipped")
        << QString() << QStringList{"[1]", R"({"inOffice": true, "tasks": []})"}
        << R"({"inOffice": true, "tasks": []})";
    QTest::newRow("nothing to merge") << QString() << QStringList{"[1]", "null"} << QString();
}

void TestDayMerge::merge()
{
    QFETCH(QString, day);
    QFETCH(QStringList, copies);
    QFETCH(QString, expected);

    std::optional<Json> dayRecord;
    if (!day.isEmpty())
        dayRecord = Json::parse(day.toStdString());
    std::vector<Json> copyRecords;
    for (const QString &copy : copies)
        copyRecords.push_back(Json::parse(copy.toStdString()));
    int made = 0;
    const auto makeId = [&] { return QStringLiteral("new-%1").arg(++made); };

    const std::optional<Json> merged = mergeDayVersions(dayRecord, copyRecords, makeId);
    if (expected.isEmpty()) {
        QVERIFY(!merged);
        return;
    }
    QVERIFY(merged);
    QCOMPARE_JSON(*merged, Json::parse(expected.toStdString()));
}

// A maker that hands out ids already in the list is asked again.
void TestDayMerge::freshIdsNeverRepeatAnId()
{
    const Json day = Json::parse(R"({"tasks": [{"id": "a", "title": "A"}, {"id": "x1", "title": "X"}]})");
    const std::vector<Json> copies = {Json::parse(R"({"tasks": [{"id": "a", "title": "changed"}]})")};
    QStringList given{"a", "x1", "x2"};
    const auto makeId = [&] { return given.takeFirst(); };
    const auto merged = mergeDayVersions(day, copies, makeId);
    QVERIFY(merged);
    QCOMPARE_JSON((*merged)["tasks"], Json::parse(R"([{"id": "a", "title": "A"}, {"id": "x2", "title": "changed"},
                                                      {"id": "x1", "title": "X"}])"));

    // The default maker gives a new random id.
    const auto random = mergeDayVersions(day, copies);
    QVERIFY(random);
    const std::string id = (*random)["tasks"][1]["id"].get<std::string>();
    QCOMPARE(id.size(), std::size_t(36));
    QVERIFY(id != "a" && id != "x1");
}

// Three versions in a row: the base, the day's record and its copy, each
// compact JSON with `T` standing for `"tasks"`; the expected record, or the
// collisions when nothing is merged. `sameAsReview` marks the rows whose
// result is what the review's Merge gives (the sides only add).
void TestDayMerge::separateChanges_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("expected");      // empty: nothing merged
    QTest::addColumn<QStringList>("collisions");
    QTest::addColumn<bool>("sameAsReview");

    const auto row = [](const char *name, const char *base, const char *day, const char *copy, const char *expected,
                        QStringList collisions = {}, bool sameAsReview = false) {
        const auto expand = [](const char *text) { return QString(text).replace("T:", "\"tasks\":"); };
        QTest::newRow(name) << expand(base) << expand(day) << expand(copy) << expand(expected) << collisions
                            << sameAsReview;
    };
    const char *abc = R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "c", "title": "C"}]})";

    // Items.
    row("items added on both sides",
        R"({T: [{"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "d", "title": "Day"}]})",
        R"({T: [{"id": "c", "title": "Copy"}, {"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "d", "title": "Day"}, {"id": "c", "title": "Copy"}]})", {}, true);
    row("the same item added on both sides",
        R"({T: []})", R"({T: [{"id": "n", "title": "N"}]})", R"({T: [{"id": "n", "title": "N"}]})",
        R"({T: [{"id": "n", "title": "N"}]})", {}, true);
    row("one id added on both sides with other content",
        R"({T: []})", R"({T: [{"id": "n", "title": "Day"}]})", R"({T: [{"id": "n", "title": "Copy"}]})",
        "", {R"(tasks: "Day")"});
    row("an item edited on one side", abc,
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B", "completed": true}, {"id": "c", "title": "C"}]})",
        abc,
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B", "completed": true}, {"id": "c", "title": "C"}]})");
    row("an item edited alike on both sides", R"({T: [{"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A2"}]})", R"({T: [{"id": "a", "title": "A2"}]})", R"({T: [{"id": "a", "title": "A2"}]})");
    row("an item edited differently on both sides", R"({T: [{"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A", "completed": true}]})", R"({T: [{"id": "a", "title": "A, edited"}]})",
        "", {R"(tasks: "A")"});
    row("an item deleted on one side", abc,
        R"({T: [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})");
    row("an item deleted on both sides", abc, R"({T: [{"id": "a", "title": "A"}]})", R"({T: [{"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A"}]})");
    row("an item edited on one side and deleted on the other", abc,
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B, edited"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})",
        "", {R"(tasks: "B, edited")"});
    row("every list on its own",
        R"({"blockers": [], "questions": [{"id": "q", "title": "Q"}], T: []})",
        R"({"blockers": [{"id": "x", "title": "X"}], "questions": [{"id": "q", "title": "Q"}], T: []})",
        R"({"blockers": [], "questions": [], T: [{"id": "t", "title": "T"}]})",
        R"({"blockers": [{"id": "x", "title": "X"}], "questions": [], T: [{"id": "t", "title": "T"}]})");

    // Fields.
    row("notes added on one side, a task on the other",
        R"({T: [], "inOffice": false})", R"({T: [], "inOffice": false, "notes": "From the desk"})",
        R"({T: [{"id": "t", "title": "T"}], "inOffice": false})",
        R"({T: [{"id": "t", "title": "T"}], "inOffice": false, "notes": "From the desk"})", {}, true);
    row("notes changed on one side only: the new text, not both",
        R"({T: [], "notes": "Plan"})", R"({T: [], "notes": "Plan"})", R"({T: [], "notes": "Plan, then lunch"})",
        R"({T: [], "notes": "Plan, then lunch"})");
    row("notes removed on one side", R"({T: [], "notes": "Plan"})", R"({T: [{"id": "t", "title": "T"}], "notes": "Plan"})",
        R"({T: []})", R"({T: [{"id": "t", "title": "T"}]})");
    row("notes changed on both sides", R"({T: [], "notes": "Plan"})", R"({T: [], "notes": "Plan A"})",
        R"({T: [], "notes": "Plan B"})", "", {"notes"});
    row("the office on one side, the day type on the other",
        R"({T: [], "dayType": "work", "inOffice": false})", R"({T: [], "dayType": "work", "inOffice": true})",
        R"({T: [], "dayType": "sick", "inOffice": false})", R"({T: [], "dayType": "sick", "inOffice": true})");
    row("the same field changed on both sides", R"({T: [], "dayType": "work"})", R"({T: [], "dayType": "sick"})",
        R"({T: [], "dayType": "annual-leave"})", "", {"dayType"});
    row("the same field changed alike", R"({T: [], "inOffice": false})", R"({T: [], "inOffice": true})",
        R"({T: [], "inOffice": true})", R"({T: [], "inOffice": true})");
    row("fields this program does not know", R"({T: [], "x": 1})", R"({T: [], "x": 2})", R"({T: [], "x": 1, "y": [3]})",
        R"({T: [], "x": 2, "y": [3]})");
    row("several collisions are all named", R"({T: [{"id": "a", "title": "A"}], "notes": "n"})",
        R"({T: [{"id": "a", "title": "A1"}], "notes": "n1"})", R"({T: [{"id": "a", "title": "A2"}], "notes": "n2"})",
        "", {"notes", R"(tasks: "A1")"});

    // Order.
    row("reordered on one side, an item added on the other", abc,
        R"({T: [{"id": "c", "title": "C"}, {"id": "a", "title": "A"}, {"id": "b", "title": "B"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})",
        R"({T: [{"id": "c", "title": "C"}, {"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "d", "title": "D"}]})");
    row("reordered in the copy: its order leads", abc,
        R"({T: [{"id": "a", "title": "A"}, {"id": "b", "title": "B"}, {"id": "c", "title": "C"}, {"id": "x", "title": "X"}]})",
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "x", "title": "X"}]})");
    row("reordered on one side, an item deleted on the other", abc,
        R"({T: [{"id": "c", "title": "C"}, {"id": "b", "title": "B"}, {"id": "a", "title": "A"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "c", "title": "C"}, {"id": "a", "title": "A"}]})");
    row("reordered alike on both sides", abc,
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})",
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "d", "title": "D"}]})");
    row("reordered differently on both sides", abc,
        R"({T: [{"id": "b", "title": "B"}, {"id": "a", "title": "A"}, {"id": "c", "title": "C"}]})",
        R"({T: [{"id": "a", "title": "A"}, {"id": "c", "title": "C"}, {"id": "b", "title": "B"}]})",
        "", {"the order of tasks"});

    // Lists and versions the rule cannot take apart.
    row("items without ids: the list is one thing",
        R"({T: ["odd"]})", R"({T: ["odd", "odder"]})", R"({T: ["odd"], "notes": "n"})", R"({T: ["odd", "odder"], "notes": "n"})");
    row("items without ids changed on both sides", R"({T: ["odd"]})", R"({T: []})", R"({T: ["odd", "odder"]})", "",
        {"tasks"});
    row("two items under one id: the list is one thing",
        R"({T: [{"id": "a"}, {"id": "a"}]})", R"({T: [{"id": "a"}]})", R"({T: [{"id": "a"}, {"id": "a"}, {"id": "b"}]})",
        "", {"tasks"});
    row("a list missing on one side", R"({T: []})", R"({"notes": "n"})", R"({T: [{"id": "t", "title": "T"}]})", "",
        {"tasks"});
    row("ids of the versions are ignored", R"({"id": "2025-01-09", T: []})",
        R"({"id": "2025-01-09", T: [], "inOffice": true})", R"j({"id": "2025-01-09 (1)", T: []})j",
        R"({T: [], "inOffice": true})");
    row("nothing changed", abc, abc, abc, abc);
    row("a version that is not an object", R"({T: []})", R"({T: []})", "[1]", "",
        {"a version that is not a day record"});
}

void TestDayMerge::separateChanges()
{
    QFETCH(QString, base);
    QFETCH(QString, day);
    QFETCH(QString, copy);
    QFETCH(QString, expected);
    QFETCH(QStringList, collisions);
    QFETCH(bool, sameAsReview);

    const Json dayRecord = Json::parse(day.toStdString());
    const Json copyRecord = Json::parse(copy.toStdString());
    const auto result = mergeSeparateChanges(Json::parse(base.toStdString()), dayRecord, copyRecord);
    QCOMPARE(result.collisions, collisions);
    if (expected.isEmpty()) {
        QVERIFY(!result.merged);
        return;
    }
    QVERIFY(result.merged);
    QCOMPARE_JSON(*result.merged, Json::parse(expected.toStdString()));
    if (sameAsReview) {
        const std::vector<Json> copies{copyRecord};
        QCOMPARE_JSON(*result.merged, *mergeDayVersions(dayRecord, copies));
    }
}

QTEST_GUILESS_MAIN(TestDayMerge)
#include "tst_daymerge.moc"
