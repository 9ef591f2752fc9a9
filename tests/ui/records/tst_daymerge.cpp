#include "support/JsonCompare.h"
#include "ui/records/DayMerge.h"

#include <QTest>

using morvanta::Json;
using morvanta::mergeDayVersions;

class TestDayMerge : public QObject {
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void freshIdsNeverRepeatAnId();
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

QTEST_GUILESS_MAIN(TestDayMerge)
#include "tst_daymerge.moc"
