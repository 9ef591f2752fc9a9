#include "host/FakeColorScheme.h"
#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/DayItemModel.h"
#include "ui/day/UseDay.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/EngineServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <set>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;
using morvanta::testing::waitIdle;

using DayOp = std::function<void(UseDay &, UseDay::Done)>;
Q_DECLARE_METATYPE(DayOp)

namespace {

const std::string newDayBytes = "{\n"
                                "  \"blockers\": [],\n"
                                "  \"dayType\": \"work\",\n"
                                "  \"inOffice\": false,\n"
                                "  \"questions\": [],\n"
                                "  \"tasks\": []\n"
                                "}";

std::filesystem::path dayPath(const UiFixture &f, const QString &id)
{
    return f.recordFile("days", id.toStdString());
}

std::string dayBytes(const UiFixture &f, const QString &id)
{
    return f.recordBytes("days", id.toStdString());
}

Json dayFile(const UiFixture &f, const QString &id)
{
    return f.storedRecord("days", id.toStdString());
}

void putDay(const UiFixture &f, const QString &id, const std::string &text)
{
    f.putRecord("days", id.toStdString(), text);
}

// A QML `var` property as a plain variant.
QStringList stringsOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toStringList();
    return value.toStringList();
}

Json held(const UseDay &day)
{
    return day.record() ? day.record()->stored() : Json();
}

bool isNewItemId(const std::string &id)
{
    const QString text = QString::fromStdString(id);
    const QUuid uuid = QUuid::fromString(text);
    return text.size() == 36 && text == text.toLower() && !uuid.isNull() && uuid.version() == QUuid::Random &&
           uuid.variant() == QUuid::DCE;
}

// The ids of every item of the three lists.
std::vector<std::string> itemIds(const Json &record)
{
    std::vector<std::string> out;
    for (const char *list : {"tasks", "blockers", "questions"}) {
        for (const Json &item : record.value(list, Json::array()))
            out.push_back(item.value("id", ""));
    }
    return out;
}

// Fails the running test whenever a day shows under another Date id than
// the one asked for.
void watchShownDay(UseDay &day)
{
    QObject::connect(&day, &UseDay::dayChanged, &day, [&day] {
        if (day.hasDay())
            QCOMPARE(day.record()->id(), day.dateId());
    });
}

// A done callback that records its answer.
struct Answer {
    std::optional<bool> value;
    UseDay::Done done()
    {
        return [this](bool v) {
            QVERIFY2(!value, "answered twice");
            value = v;
        };
    }
};

// A day with four tasks, two blockers, two questions and notes.
const char *fixture = R"({
  "blockers": [{"id": "b1", "title": "B1"}, {"id": "b2", "title": "B2"}],
  "dayType": "work",
  "inOffice": false,
  "notes": "n",
  "questions": [{"id": "q1", "title": "Q1"}, {"id": "q2", "title": "Q2"}],
  "tasks": [
    {"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
    {"completed": false, "id": "t2", "labels": [], "title": "B"},
    {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
    {"completed": false, "id": "t4", "labels": [], "title": "D"}
  ]
})";

} // namespace

class TestUseDay : public QObject {
    Q_OBJECT
private slots:
    void missingDayStoresNewRecordFirst();
    void unknownFieldsCarriedOver();
    void failedLoadHoldsNothing_data();
    void failedLoadHoldsNothing();
    void notADateStoresNothing();

    void changes_data();
    void changes();
    void dayTypeAndOfficeFlag();
    void changesIgnoredWithoutDay();
    void failedWriteKeepsChange();
    void changeKeepsAnotherComputersChange_data();
    void changeKeepsAnotherComputersChange();
    void refreshFollowsTheFile();

    void importPreviousDay();
    void importWithoutDayTypeOrNotes();
    void importNothingToImport_data();
    void importNothingToImport();

    void dateChangeDropsStaleLoad();
    void dateChangeWhileCreating();
    void dateChangeWhileWriting();
    void dateChangeDropsImport();
    void reloadReadsAgain();
    void reloadAnswerOlderThanChangeIsDropped();
    void quickChangesReachFileInOrder();

    void qmlFacing();
};

void TestUseDay::missingDayStoresNewRecordFirst()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    QVERIFY(day.loading());
    QVERIFY(!day.hasDay());
    QCOMPARE(day.day(), QVariant::fromValue(nullptr));

    // When the day first shows, its record is already on disk.
    std::string bytesWhenShown = "<not shown>";
    connect(&day, &UseDay::dayChanged, &day, [&] {
        if (day.hasDay())
            bytesWhenShown = dayBytes(f, "2025-03-14");
    });
    QSignalSpy loaded(&day, &UseDay::dayLoaded);
    f.waitIdle();

    QCOMPARE(bytesWhenShown, newDayBytes);
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QVERIFY(!day.loading());
    QVERIFY(day.hasDay());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE_JSON(day.record()->json(), Json::parse(R"({"id": "2025-03-14", "inOffice": false, "dayType": "work",
                                                      "tasks": [], "blockers": [], "questions": []})"));
    const QVariantMap map = day.day().toMap();
    QCOMPARE(map.value("id").toString(), QString("2025-03-14"));
    QCOMPARE(day.dayType(), QString("work"));
    QCOMPARE(day.notes(), QString());
    QVERIFY(!day.inOffice());
    QCOMPARE(day.tasks()->count(), 0);
}

void TestUseDay::unknownFieldsCarriedOver()
{
    UiFixture f;
    f.store.configure();
    // No dayType, a stray id, fields of later versions on the record and on items.
    putDay(f, "2025-03-14", R"({"id": "2020-01-01", "inOffice": false, "mood": {"score": 3},
        "tasks": [{"id": "t1", "title": "A", "completed": false, "labels": [], "estimate": 2.5}],
        "blockers": [], "questions": [{"id": "q1", "title": "Q", "answer": "later"}]})");
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QVERIFY(day.hasDay());
    QCOMPARE(day.record()->id(), QString("2025-03-14"));
    QCOMPARE(day.dayType(), QString("work"));

    Answer answer;
    day.update(UseDay::Tasks, "t1", Json{{"completed", true}}, answer.done());
    day.setInOffice(true);
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(true));
    const Json expected = Json::parse(R"({"inOffice": true, "mood": {"score": 3},
        "tasks": [{"id": "t1", "title": "A", "completed": true, "labels": [], "estimate": 2.5}],
        "blockers": [], "questions": [{"id": "q1", "title": "Q", "answer": "later"}]})");
    QCOMPARE_JSON(dayFile(f, "2025-03-14"), expected);
    QCOMPARE_JSON(held(day), expected);

    // Picking a type adds the field.
    day.setDayType("work");
    f.waitIdle();
    QCOMPARE_JSON(dayFile(f, "2025-03-14")["dayType"], "work");
}

void TestUseDay::failedLoadHoldsNothing_data()
{
    QTest::addColumn<std::string>("content");
    QTest::addColumn<QString>("logged");
    QTest::newRow("damaged file") << std::string(R"({"inOffice": tr)") << QString("Failed to parse JSON: ");
    QTest::newRow("not an object") << std::string("[1, 2]") << QString("not a day record");
    QTest::newRow("no settings") << std::string() << QString("Settings not configured");
}

void TestUseDay::failedLoadHoldsNothing()
{
    QFETCH(std::string, content);
    QFETCH(QString, logged);
    UiFixture f;
    if (!content.empty()) {
        f.store.configure();
        putDay(f, "2025-03-14", content);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load day.*" + QRegularExpression::escape(logged)));
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QVERIFY(!day.loading());
    QVERIFY(!day.hasDay());

    // Nothing is created or overwritten, also when changes are asked for.
    Answer answer;
    day.setNotes("x", answer.done());
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(false));
    if (content.empty())
        QVERIFY(!std::filesystem::exists(f.store.database()));
    else
        QCOMPARE(dayBytes(f, "2025-03-14"), content);

    // The reason is there for the screen to show, and goes once the record
    // reads again.
    QVERIFY2(day.loadProblem().contains(logged, Qt::CaseInsensitive), qPrintable(day.loadProblem()));
    if (content.empty())
        return;
    putDay(f, "2025-03-14", R"({"dayType": "work", "inOffice": true, "tasks": [], "blockers": [], "questions": []})");
    QSignalSpy problemChanged(&day, &UseDay::loadProblemChanged);
    day.reload();
    f.waitIdle();
    QVERIFY(day.hasDay());
    QCOMPARE(day.loadProblem(), QString());
    QCOMPARE(problemChanged.count(), 1);
}

void TestUseDay::notADateStoresNothing()
{
    UiFixture f;
    f.store.configure();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a date.*2025-02-30"));
    UseDay day(f.writes, "2025-02-30");
    f.waitIdle();
    QVERIFY(!day.loading());
    QVERIFY(!day.hasDay());
    QVERIFY(!std::filesystem::exists(f.store.database() / "days"));
}

void TestUseDay::changes_data()
{
    QTest::addColumn<DayOp>("op");
    // The stored record afterwards, as a merge patch on the fixture; new
    // item ids read "NEW".
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("answer");
    // Patterns of the diagnostic lines the change logs.
    QTest::addColumn<QStringList>("logged");

    const auto row = [](const char *name, DayOp op, const char *patch, bool writes = true, bool answer = true,
                        QStringList logged = {}) {
        QTest::newRow(name) << op << QByteArray(patch) << writes << answer << logged;
    };
    using D = UseDay::Done;
    row("office on", [](UseDay &d, D done) { d.setInOffice(true, done); }, R"({"inOffice": true})");
    row("office unchanged still writes", [](UseDay &d, D done) { d.setInOffice(false, done); }, "{}");
    row("sick day goes to the office", [](UseDay &d, D done) { d.setDayType("sick", done); },
        R"({"dayType": "sick", "inOffice": true})");
    row("annual leave goes to the office", [](UseDay &d, D done) { d.setDayType("annual-leave", done); },
        R"({"dayType": "annual-leave", "inOffice": true})");
    row("unknown day type refused", [](UseDay &d, D done) { d.setDayType("holiday", done); }, "{}", false, false,
        {"Not a day type"});
    row("empty notes removed", [](UseDay &d, D done) { d.setNotes("", done); }, R"({"notes": null})");
    row("notes of spaces kept", [](UseDay &d, D done) { d.setNotes("  ", done); }, R"({"notes": "  "})");
    row("notes untrimmed with line breaks", [](UseDay &d, D done) { d.setNotes(" a\nb ", done); },
        R"({"notes": " a\nb "})");

    row("add task", [](UseDay &d, D done) { d.add(UseDay::Tasks, "E", {}, done); },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"},
                      {"completed": false, "id": "NEW", "labels": [], "title": "E"}]})");
    row("add task with references, empty ones left out",
        [](UseDay &d, D done) { d.add(UseDay::Tasks, "E", {QString("T-9"), QString(""), QString("tr1")}, done); },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"},
                      {"completed": false, "id": "NEW", "labels": [], "ticket": "T-9", "title": "E",
                       "tracker": "tr1"}]})");
    row("add blocker", [](UseDay &d, D done) { d.add(UseDay::Blockers, "B3", {}, done); },
        R"({"blockers": [{"id": "b1", "title": "B1"}, {"id": "b2", "title": "B2"}, {"id": "NEW", "title": "B3"}]})");
    row("add question", [](UseDay &d, D done) { d.add(UseDay::Questions, "Q3", {}, done); },
        R"({"questions": [{"id": "q1", "title": "Q1"}, {"id": "q2", "title": "Q2"},
                          {"id": "NEW", "title": "Q3"}]})");

    row("update task fields",
        [](UseDay &d, D done) {
            d.update(UseDay::Tasks, "t2", Json::parse(R"({"completed": true, "labels": ["l2", "l1"], "epic": "E-1"})"), done);
        },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": true, "epic": "E-1", "id": "t2", "labels": ["l2", "l1"], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"}]})");
    row("update clears optional fields",
        [](UseDay &d, D done) { d.update(UseDay::Tasks, "t1", Json::parse(R"({"ticket": null, "notes": ""})"), done); },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "title": "A"},
                      {"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"}]})");
    row("update keeps id and shape",
        [](UseDay &d, D done) {
            d.update(UseDay::Tasks, "t4", Json::parse(R"({"id": "x", "title": "D2", "bogus": 1, "completed": "yes",
                                               "labels": [1]})"), done);
        },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D2"}]})",
        true, true, {"ignored a change of labels", "ignored a change of completed"});
    row("update unknown task writes unchanged",
        [](UseDay &d, D done) { d.update(UseDay::Tasks, "nope", Json{{"title", "X"}}, done); }, "{}");
    row("update blocker",
        [](UseDay &d, D done) { d.update(UseDay::Blockers, "b2", Json::parse(R"({"title": "B2!", "notes": "x"})"), done); },
        R"({"blockers": [{"id": "b1", "title": "B1"}, {"id": "b2", "title": "B2!"}]})");
    row("update question", [](UseDay &d, D done) { d.update(UseDay::Questions, "q1", Json{{"title", "Q1!"}}, done); },
        R"({"questions": [{"id": "q1", "title": "Q1!"}, {"id": "q2", "title": "Q2"}]})");
    row("update blocker id of a task writes unchanged",
        [](UseDay &d, D done) { d.update(UseDay::Blockers, "t1", Json{{"title", "X"}}, done); }, "{}");

    row("delete task", [](UseDay &d, D done) { d.remove(UseDay::Tasks, "t2", done); },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"}]})");
    row("delete blocker", [](UseDay &d, D done) { d.remove(UseDay::Blockers, "b1", done); },
        R"({"blockers": [{"id": "b2", "title": "B2"}]})");
    row("delete question", [](UseDay &d, D done) { d.remove(UseDay::Questions, "q2", done); },
        R"({"questions": [{"id": "q1", "title": "Q1"}]})");
    row("delete unknown writes unchanged", [](UseDay &d, D done) { d.remove(UseDay::Questions, "b1", done); }, "{}");

    row("first of four onto third", [](UseDay &d, D done) { d.move(UseDay::Tasks, "t1", "t3", done); },
        R"({"tasks": [{"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
                      {"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"}]})");
    row("last onto second goes before it", [](UseDay &d, D done) { d.move(UseDay::Tasks, "t4", "t2", done); },
        R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
                      {"completed": false, "id": "t4", "labels": [], "title": "D"},
                      {"completed": false, "id": "t2", "labels": [], "title": "B"},
                      {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"}]})");
    row("reorder blockers", [](UseDay &d, D done) { d.move(UseDay::Blockers, "b2", "b1", done); },
        R"({"blockers": [{"id": "b2", "title": "B2"}, {"id": "b1", "title": "B1"}]})");
    row("reorder questions", [](UseDay &d, D done) { d.move(UseDay::Questions, "q1", "q2", done); },
        R"({"questions": [{"id": "q2", "title": "Q2"}, {"id": "q1", "title": "Q1"}]})");
    row("task dropped on a blocker writes nothing", [](UseDay &d, D done) { d.move(UseDay::Tasks, "t1", "b1", done); },
        "{}", false);
    row("question dropped on a blocker writes nothing",
        [](UseDay &d, D done) { d.move(UseDay::Questions, "q1", "b2", done); }, "{}", false);
    row("unknown moved item writes nothing", [](UseDay &d, D done) { d.move(UseDay::Blockers, "x", "b2", done); }, "{}",
        false);
}

void TestUseDay::changes()
{
    QFETCH(DayOp, op);
    QFETCH(QByteArray, patch);
    QFETCH(bool, writes);
    QFETCH(bool, answer);
    QFETCH(QStringList, logged);
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-14", fixture);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QVERIFY(day.hasDay());

    // With the file gone, whether the change wrote shows in whether it is back.
    std::filesystem::remove(dayPath(f, "2025-03-14"));
    QSignalSpy changed(&day, &UseDay::dayChanged);
    Answer answered;
    for (const QString &pattern : logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(pattern));
    op(day, answered.done());
    // The change shows at once, before its write has been answered.
    QCOMPARE(changed.count(), writes ? 1 : 0);
    const Json shown = held(day);
    f.waitIdle();
    QCOMPARE(answered.value, std::optional<bool>(answer));

    const Json original = Json::parse(fixture);
    Json expected = original;
    expected.merge_patch(Json::parse(patch.toStdString()));
    Json actual = shown;
    for (const char *list : {"tasks", "blockers", "questions"}) {
        std::set<std::string> before;
        for (const Json &item : original[list])
            before.insert(item["id"].get<std::string>());
        for (Json &item : actual[list]) {
            const std::string id = item["id"];
            if (!before.count(id)) {
                QVERIFY2(isNewItemId(id), id.c_str());
                item["id"] = "NEW";
            }
        }
    }
    QCOMPARE_JSON(actual, expected);
    QCOMPARE_JSON(held(day), shown);
    QCOMPARE(std::filesystem::exists(dayPath(f, "2025-03-14")), writes);
    if (writes)
        QCOMPARE_JSON(dayFile(f, "2025-03-14"), shown);

    // The models show the held lists.
    for (const auto &[list, model] : {std::pair{"tasks", day.tasks()}, {"blockers", day.blockers()},
                                      {"questions", day.questions()}}) {
        QCOMPARE(static_cast<size_t>(model->count()), shown[list].size());
        for (int row = 0; row < model->count(); ++row)
            QCOMPARE_JSON(model->items()[static_cast<size_t>(row)], shown[list][static_cast<size_t>(row)]);
    }
}

void TestUseDay::dayTypeAndOfficeFlag()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QSignalSpy changed(&day, &UseDay::dayChanged);
    day.setDayType("sick");
    QVERIFY(day.inOffice()); // shown at once
    QCOMPARE(day.dayType(), QString("sick"));
    day.setDayType("work");
    QVERIFY(day.inOffice()); // "work" leaves the flag alone
    day.setInOffice(false);
    QVERIFY(!day.inOffice());
    QCOMPARE(changed.count(), 3);
    f.waitIdle();
    QCOMPARE_JSON(dayFile(f, "2025-03-14"),
                  Json::parse(R"({"inOffice": false, "dayType": "work", "tasks": [], "blockers": [],
                                  "questions": []})"));
}

void TestUseDay::changesIgnoredWithoutDay()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    // Nothing is held until the first load has finished.
    Answer office, import;
    day.setInOffice(true, office.done());
    day.importPreviousDay(import.done());
    QVERIFY(!office.value); // answers arrive later, never during the call
    f.waitIdle();
    QCOMPARE(office.value, std::optional<bool>(false));
    QCOMPARE(import.value, std::optional<bool>(false));
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QVERIFY(!day.inOffice());
}

void TestUseDay::failedWriteKeepsChange()
{
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-14", fixture);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();

    // The database folder becomes unusable: a file stands where the days
    // folder should be created.
    const std::filesystem::path db = f.store.database();
    std::filesystem::rename(db, f.store.root() / "moved");
    TempStore::writeFile(db, "not a folder");
    Answer answer;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to save day.*Failed to create directory: "));
    day.setNotes("kept", answer.done());
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(false));
    QCOMPARE(day.notes(), QString("kept"));

    // The next successful write stores the change that failed.
    std::filesystem::remove(db);
    std::filesystem::rename(f.store.root() / "moved", db);
    answer.value.reset();
    day.setInOffice(true, answer.done());
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(true));
    QCOMPARE_JSON(dayFile(f, "2025-03-14")["notes"], "kept");
    QCOMPARE_JSON(dayFile(f, "2025-03-14")["inOffice"], true);
}

namespace {

// The record with new item ids (not in `known`) read as "NEW".
Json withNewIdsMarked(Json record, const Json &known)
{
    std::set<std::string> before;
    for (const char *list : {"tasks", "blockers", "questions"})
        for (const Json &item : known.value(list, Json::array()))
            before.insert(item.value("id", ""));
    for (const char *list : {"tasks", "blockers", "questions"})
        for (Json &item : record[list])
            if (!before.count(item.value("id", "")))
                item["id"] = "NEW";
    return record;
}

// The other computer's versions of the fixture day, as merge patches.
const char *laptopAdded = R"({"notes": "from the laptop", "tasks": [
    {"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
    {"completed": false, "id": "t2", "labels": [], "title": "B"},
    {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
    {"completed": false, "id": "t4", "labels": [], "title": "D"},
    {"completed": false, "id": "tl", "labels": [], "title": "Task typed on the laptop"}]})";
const char *laptopDeletedB = R"({"notes": "from the laptop", "tasks": [
    {"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
    {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
    {"completed": false, "id": "t4", "labels": [], "title": "D"}],
    "questions": [{"id": "q1", "title": "Q1"}]})";

} // namespace

void TestUseDay::changeKeepsAnotherComputersChange_data()
{
    QTest::addColumn<QByteArray>("laptop");  // the other computer's change, a patch on the fixture
    QTest::addColumn<bool>("inPlace");       // written in place, or by rename as sync clients do
    QTest::addColumn<DayOp>("op");
    QTest::addColumn<QByteArray>("patch");   // the file afterwards, a patch on the laptop's version
    QTest::addColumn<bool>("applies");       // false: nothing written, the reason shown

    using D = UseDay::Done;
    struct Row {
        const char *name;
        const char *laptop;
        DayOp op;
        const char *patch;
        bool applies;
    };
    const std::vector<Row> rows = {
        {"add task", laptopAdded,
         [](UseDay &d, D done) { d.add(UseDay::Tasks, "E", {}, done); },
         R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
            {"completed": false, "id": "t2", "labels": [], "title": "B"},
            {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
            {"completed": false, "id": "t4", "labels": [], "title": "D"},
            {"completed": false, "id": "tl", "labels": [], "title": "Task typed on the laptop"},
            {"completed": false, "id": "NEW", "labels": [], "title": "E"}]})",
         true},
        {"tick a task", laptopAdded,
         [](UseDay &d, D done) { d.update(UseDay::Tasks, "t2", Json{{"completed", true}}, done); },
         R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
            {"completed": true, "id": "t2", "labels": [], "title": "B"},
            {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
            {"completed": false, "id": "t4", "labels": [], "title": "D"},
            {"completed": false, "id": "tl", "labels": [], "title": "Task typed on the laptop"}]})",
         true},
        {"delete a task", laptopAdded, [](UseDay &d, D done) { d.remove(UseDay::Tasks, "t1", done); },
         R"({"tasks": [{"completed": false, "id": "t2", "labels": [], "title": "B"},
            {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
            {"completed": false, "id": "t4", "labels": [], "title": "D"},
            {"completed": false, "id": "tl", "labels": [], "title": "Task typed on the laptop"}]})",
         true},
        {"move a task up", laptopAdded, [](UseDay &d, D done) { d.move(UseDay::Tasks, "t4", "t1", done); },
         R"({"tasks": [{"completed": false, "id": "t4", "labels": [], "title": "D"},
            {"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
            {"completed": false, "id": "t2", "labels": [], "title": "B"},
            {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
            {"completed": false, "id": "tl", "labels": [], "title": "Task typed on the laptop"}]})",
         true},
        {"office", laptopAdded, [](UseDay &d, D done) { d.setInOffice(true, done); }, R"({"inOffice": true})", true},
        {"day type", laptopAdded, [](UseDay &d, D done) { d.setDayType("sick", done); },
         R"({"dayType": "sick", "inOffice": true})", true},
        {"notes typed here win", laptopAdded, [](UseDay &d, D done) { d.setNotes("typed here", done); },
         R"({"notes": "typed here"})", true},
        {"add blocker", laptopAdded, [](UseDay &d, D done) { d.add(UseDay::Blockers, "B3", {}, done); },
         R"({"blockers": [{"id": "b1", "title": "B1"}, {"id": "b2", "title": "B2"}, {"id": "NEW", "title": "B3"}]})",
         true},
        {"rename blocker", laptopAdded, [](UseDay &d, D done) { d.update(UseDay::Blockers, "b2", Json{{"title", "B2!"}}, done); },
         R"({"blockers": [{"id": "b1", "title": "B1"}, {"id": "b2", "title": "B2!"}]})", true},
        {"move blocker", laptopAdded, [](UseDay &d, D done) { d.move(UseDay::Blockers, "b1", "b2", done); },
         R"({"blockers": [{"id": "b2", "title": "B2"}, {"id": "b1", "title": "B1"}]})", true},
        {"add question", laptopAdded, [](UseDay &d, D done) { d.add(UseDay::Questions, "Q3", {}, done); },
         R"({"questions": [{"id": "q1", "title": "Q1"}, {"id": "q2", "title": "Q2"}, {"id": "NEW", "title": "Q3"}]})",
         true},
        {"delete question", laptopAdded, [](UseDay &d, D done) { d.remove(UseDay::Questions, "q1", done); },
         R"({"questions": [{"id": "q2", "title": "Q2"}]})", true},
        // The same item changed on both computers.
        {"tick a task deleted there", laptopDeletedB,
         [](UseDay &d, D done) { d.update(UseDay::Tasks, "t2", Json{{"completed", true}}, done); }, "{}", false},
        {"move a task deleted there", laptopDeletedB, [](UseDay &d, D done) { d.move(UseDay::Tasks, "t2", "t1", done); },
         "{}", false},
        {"edit a question deleted there", laptopDeletedB,
         [](UseDay &d, D done) { d.update(UseDay::Questions, "q2", Json{{"title", "Q2?"}}, done); }, "{}", false},
        {"delete a task deleted there", laptopDeletedB, [](UseDay &d, D done) { d.remove(UseDay::Tasks, "t2", done); }, "{}",
         true},
        {"tick a task, another deleted there", laptopDeletedB,
         [](UseDay &d, D done) { d.update(UseDay::Tasks, "t4", Json{{"completed", true}}, done); },
         R"({"tasks": [{"completed": false, "id": "t1", "labels": [], "notes": "tn", "ticket": "T-1", "title": "A"},
            {"completed": true, "id": "t3", "labels": ["l1"], "title": "C"},
            {"completed": true, "id": "t4", "labels": [], "title": "D"}]})",
         true},
    };
    for (const Row &row : rows) {
        for (const bool inPlace : {false, true}) {
            QTest::newRow(QStringLiteral("%1, %2").arg(QLatin1String(row.name), inPlace ? "in place" : "by rename")
                              .toUtf8()
                              .constData())
                << QByteArray(row.laptop) << inPlace << row.op << QByteArray(row.patch) << row.applies;
        }
    }
}

void TestUseDay::changeKeepsAnotherComputersChange()
{
    QFETCH(QByteArray, laptop);
    QFETCH(bool, inPlace);
    QFETCH(DayOp, op);
    QFETCH(QByteArray, patch);
    QFETCH(bool, applies);

    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-14", fixture);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QVERIFY(day.hasDay());

    // The other computer's version arrives while the day is shown, unseen.
    Json theirs = Json::parse(fixture);
    theirs.merge_patch(Json::parse(laptop.toStdString()));
    const std::filesystem::path file = dayPath(f, "2025-03-14");
    const std::string bytes = theirs.dump(2);
    if (inPlace) {
        TempStore::writeFile(file, bytes);
    } else {
        TempStore::writeFile(file.parent_path() / ".sync-tmp", bytes);
        std::filesystem::rename(file.parent_path() / ".sync-tmp", file);
    }

    QSignalSpy refreshed(&day, &UseDay::dayRefreshed);
    Answer answered;
    op(day, answered.done());
    f.waitIdle();
    QCOMPARE(answered.value, std::optional<bool>(applies));

    Json expected = theirs;
    expected.merge_patch(Json::parse(patch.toStdString()));
    const Json stored = dayFile(f, "2025-03-14");
    QCOMPARE_JSON(withNewIdsMarked(stored, theirs), expected);
    // The screen shows the record as stored, with the laptop's change.
    QCOMPARE_JSON(held(day), stored);
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(!refreshed.first().first().toStringList().isEmpty());
    if (applies) {
        QCOMPARE(day.refusal(), QString());
    } else {
        QVERIFY2(day.refusal().contains("deleted on another computer"), qPrintable(day.refusal()));
        QCOMPARE(dayBytes(f, "2025-03-14"), bytes);
    }
}

void TestUseDay::refreshFollowsTheFile()
{
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-14", fixture);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QSignalSpy refreshed(&day, &UseDay::dayRefreshed);
    QSignalSpy loaded(&day, &UseDay::dayLoaded);

    // Nothing changed: nothing to tell.
    day.refresh();
    f.waitIdle();
    QCOMPARE(refreshed.count(), 0);

    Json theirs = Json::parse(fixture);
    theirs.merge_patch(Json::parse(R"({"notes": "laptop", "inOffice": true})"));
    putDay(f, "2025-03-14", theirs.dump());
    day.refresh();
    f.waitIdle();
    QCOMPARE(refreshed.count(), 1);
    QStringList fields = refreshed.first().first().toStringList();
    fields.sort();
    QCOMPARE(fields, QStringList({"inOffice", "notes"}));
    QCOMPARE(day.notes(), QString("laptop"));
    QVERIFY(day.inOffice());
    // A refresh is not a new load: views keep what is being typed.
    QCOMPARE(loaded.count(), 0);

    // A file gone for a moment, or half written, leaves the day on show.
    std::filesystem::remove(dayPath(f, "2025-03-14"));
    day.refresh();
    f.waitIdle();
    putDay(f, "2025-03-14", "{\"tasks\": [");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to read day .*2025-03-14.* again"));
    day.refresh();
    f.waitIdle();
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(day.notes(), QString("laptop"));
    QCOMPARE(day.tasks()->count(), 4);
}

void TestUseDay::importPreviousDay()
{
    UiFixture f;
    f.store.configure();
    const std::string previous = R"({"inOffice": true, "dayType": "sick", "notes": "prev notes", "mood": 1,
        "tasks": [{"id": "p1", "title": "Done one", "completed": true, "labels": ["deleted-label", "l1"],
                   "ticket": "T-1", "epic": "E-1", "tracker": "gone", "notes": "task notes", "estimate": 2},
                  {"id": "p2", "title": "Open", "completed": false, "labels": []}],
        "blockers": [{"id": "pb", "title": "Blocked"}],
        "questions": [{"id": "pq", "title": "Why?"}, {"id": "pq2", "title": "How?"}]})";
    putDay(f, "2025-03-10", R"({"inOffice": false, "tasks": [], "blockers": [], "questions": []})");
    putDay(f, "2025-03-13", previous);
    putDay(f, "2025-03-14", R"({"inOffice": false, "dayType": "work", "notes": "mine", "extra": true,
        "tasks": [{"id": "m1", "title": "Mine", "completed": false, "labels": []}], "blockers": [], "questions": []})");
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    QSignalSpy loaded(&day, &UseDay::dayLoaded);

    Answer first;
    day.importPreviousDay(first.done());
    f.waitIdle();
    QCOMPARE(first.value, std::optional<bool>(true));
    QCOMPARE(loaded.count(), 1);
    const Json stored = dayFile(f, "2025-03-14");
    QCOMPARE_JSON(held(day), stored);
    QCOMPARE(day.record()->id(), QString("2025-03-14"));

    // Everything of the previous day but its own unknown fields, with new ids.
    const std::vector<std::string> ids = itemIds(stored);
    QCOMPARE(ids.size(), size_t(5));
    QCOMPARE(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    for (const std::string &id : ids)
        QVERIFY2(isNewItemId(id), id.c_str());
    Json withoutIds = stored;
    for (const char *list : {"tasks", "blockers", "questions"}) {
        for (Json &item : withoutIds[list])
            item.erase("id");
    }
    QCOMPARE_JSON(withoutIds, Json::parse(R"({"inOffice": true, "dayType": "sick", "notes": "prev notes",
        "tasks": [{"title": "Done one", "completed": true, "labels": ["deleted-label", "l1"], "ticket": "T-1",
                   "epic": "E-1", "tracker": "gone", "notes": "task notes", "estimate": 2},
                  {"title": "Open", "completed": false, "labels": []}],
        "blockers": [{"title": "Blocked"}],
        "questions": [{"title": "Why?"}, {"title": "How?"}]})"));
    QCOMPARE(dayBytes(f, "2025-03-13"), previous);

    // A second import gives new ids again.
    Answer second;
    day.importPreviousDay(second.done());
    f.waitIdle();
    QCOMPARE(second.value, std::optional<bool>(true));
    for (const std::string &id : itemIds(dayFile(f, "2025-03-14")))
        QVERIFY(std::find(ids.begin(), ids.end(), id) == ids.end());
    QCOMPARE(dayBytes(f, "2025-03-13"), previous);
}

void TestUseDay::importWithoutDayTypeOrNotes()
{
    UiFixture f;
    f.store.configure();
    // A later day counts as the previous one when it is the latest recorded.
    putDay(f, "2025-03-20", R"({"inOffice": false, "tasks": [], "blockers": [], "questions": []})");
    putDay(f, "2025-03-14", R"({"inOffice": true, "dayType": "sick", "notes": "mine", "tasks": [],
                                    "blockers": [], "questions": []})");
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    Answer answer;
    day.importPreviousDay(answer.done());
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(true));
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QCOMPARE(day.notes(), QString());
}

void TestUseDay::importNothingToImport_data()
{
    QTest::addColumn<std::string>("otherDay");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no other day") << std::string() << QString();
    QTest::newRow("previous day damaged") << std::string("{") << QString("Failed to read the day before");
}

void TestUseDay::importNothingToImport()
{
    QFETCH(std::string, otherDay);
    QFETCH(QString, logged);
    UiFixture f;
    f.store.configure();
    const std::string mine = R"({"inOffice": true, "notes": "mine", "tasks": [], "blockers": [], "questions": []})";
    putDay(f, "2025-03-14", mine);
    if (!otherDay.empty())
        putDay(f, "2025-03-13", otherDay);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    const Json before = held(day);
    QSignalSpy changed(&day, &UseDay::dayChanged);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
    Answer answer;
    day.importPreviousDay(answer.done());
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(false));
    QCOMPARE(changed.count(), 0);
    QCOMPARE_JSON(held(day), before);
    QCOMPARE(dayBytes(f, "2025-03-14"), mine);
}

void TestUseDay::dateChangeDropsStaleLoad()
{
    UiFixture f;
    f.store.configure();
    const std::string a = R"({"inOffice": true, "notes": "day A", "tasks": [], "blockers": [], "questions": []})";
    putDay(f, "2025-03-13", a);
    UseDay day(f.writes, "2025-03-13");
    QSignalSpy dateChanged(&day, &UseDay::dateIdChanged);
    day.setDateId("2025-03-14"); // the load of 13 March is still unanswered
    QCOMPARE(dateChanged.count(), 1);
    // Whenever a day shows, it is the day asked for.
    watchShownDay(day);
    f.waitIdle();
    QCOMPARE(day.dateId(), QString("2025-03-14"));
    QVERIFY(day.hasDay());
    QCOMPARE(day.notes(), QString());
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QCOMPARE(dayBytes(f, "2025-03-13"), a);

    // Back and forth before anything is answered: only the last date loads,
    // and a day without a record that was only passed through gets none.
    day.setDateId("2025-03-12");
    day.setDateId("2025-03-13");
    QVERIFY(!day.hasDay());
    f.waitIdle();
    QCOMPARE(day.notes(), QString("day A"));
    QVERIFY(!std::filesystem::exists(dayPath(f, "2025-03-12")));
}

void TestUseDay::dateChangeWhileCreating()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-13");
    watchShownDay(day);
    // Queued behind the read of 13 March: when it is answered, that read has
    // found nothing and the new record's write is waiting.
    f.client.invoke("settings", Json::object(), &day, [&](const Outcome &) {
        QCOMPARE(f.client.pendingCount(), 1);
        day.setDateId("2025-03-14");
    });
    f.waitIdle();
    QCOMPARE(day.record()->id(), QString("2025-03-14"));
    QCOMPARE(dayBytes(f, "2025-03-13"), newDayBytes);
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
}

void TestUseDay::dateChangeWhileWriting()
{
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-14", R"({"inOffice": false, "notes": "B", "tasks": [], "blockers": [], "questions": []})");
    UseDay day(f.writes, "2025-03-13");
    watchShownDay(day);
    f.waitIdle();
    Answer answer;
    day.setNotes("for A", answer.done());
    day.add(UseDay::Tasks, "A task", UseDay::TaskFields{}, UseDay::Done{});
    day.setDateId("2025-03-14");
    day.setNotes("ignored while nothing is held");
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(true));
    QCOMPARE_JSON(dayFile(f, "2025-03-13")["notes"], "for A");
    QCOMPARE(dayFile(f, "2025-03-13")["tasks"].size(), size_t(1));
    QCOMPARE_JSON(dayFile(f, "2025-03-14"),
                  Json::parse(R"({"inOffice": false, "notes": "B", "tasks": [], "blockers": [], "questions": []})"));
    QCOMPARE(day.notes(), QString("B"));
}

void TestUseDay::dateChangeDropsImport()
{
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-12", R"({"inOffice": true, "notes": "old", "tasks": [], "blockers": [], "questions": []})");
    UseDay day(f.writes, "2025-03-13");
    watchShownDay(day);
    f.waitIdle();
    Answer answer;
    day.importPreviousDay(answer.done());
    day.setDateId("2025-03-14");
    f.waitIdle();
    QCOMPARE(answer.value, std::optional<bool>(false));
    QCOMPARE(dayBytes(f, "2025-03-13"), newDayBytes);
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QCOMPARE(day.notes(), QString());
}

void TestUseDay::reloadReadsAgain()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    day.add(UseDay::Tasks, "Kept row", UseDay::TaskFields{}, UseDay::Done{});
    f.waitIdle();
    const QString taskId = day.tasks()->get(0).value("id").toString();
    const QPersistentModelIndex row(day.tasks()->index(0));

    // Another writer (a synchronised copy) changes the file.
    Json external = dayFile(f, "2025-03-14");
    external["notes"] = "from elsewhere";
    external["tasks"][0]["completed"] = true;
    putDay(f, "2025-03-14", external.dump());
    QSignalSpy loaded(&day, &UseDay::dayLoaded);
    day.reload();
    QVERIFY(!day.loading()); // a reload does not show loading again
    f.waitIdle();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(day.notes(), QString("from elsewhere"));
    // The row of the task stays the same row, only its data changed.
    QVERIFY(row.isValid());
    QCOMPARE(row.data(DayItemModel::ItemIdRole).toString(), taskId);
    QVERIFY(row.data(DayItemModel::CompletedRole).toBool());

    // A record removed meanwhile is created anew on reload.
    std::filesystem::remove(dayPath(f, "2025-03-14"));
    day.reload();
    f.waitIdle();
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QCOMPARE(day.tasks()->count(), 0);

    // A reload that cannot read the file lets the day go and leaves the file.
    putDay(f, "2025-03-14", "{");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to load day"));
    day.reload();
    f.waitIdle();
    QVERIFY(!day.hasDay());
    day.setInOffice(true);
    f.waitIdle();
    QCOMPARE(dayBytes(f, "2025-03-14"), std::string("{"));
}

void TestUseDay::reloadAnswerOlderThanChangeIsDropped()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    Json external = dayFile(f, "2025-03-14");
    external["notes"] = "from elsewhere";
    putDay(f, "2025-03-14", external.dump());

    // The read goes out first, then a change: the read's answer predates the
    // change, and the change's write replaces the file whole.
    day.reload();
    day.setInOffice(true);
    f.waitIdle();
    QCOMPARE_JSON(held(day), dayFile(f, "2025-03-14"));
    QVERIFY(day.inOffice());
}

void TestUseDay::quickChangesReachFileInOrder()
{
    UiFixture f;
    f.store.configure();
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();

    std::vector<int> answers;
    const auto note = [&answers](int n) { return [&answers, n](bool ok) { answers.push_back(ok ? n : -n); }; };
    for (int i = 1; i <= 4; ++i)
        day.add(UseDay::Tasks, QString("T%1").arg(i), {}, note(i));
    const QString t1 = day.tasks()->get(0).value("id").toString();
    const QString t3 = day.tasks()->get(2).value("id").toString();
    day.update(UseDay::Tasks, t3, Json{{"completed", true}}, note(5));
    day.move(UseDay::Tasks, t1, t3, note(6));
    day.setNotes("first", note(7));
    day.setNotes("second", note(8));
    day.setInOffice(true, note(9));
    day.remove(UseDay::Tasks, day.tasks()->get(0).value("id").toString(), note(10));
    // All ten are on their way at once (each beside a note of the version
    // this computer knows).
    QCOMPARE(f.client.pendingDescriptions().count("db_update days/2025-03-14"), 10);
    f.waitIdle();

    QCOMPARE(answers, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const Json stored = dayFile(f, "2025-03-14");
    QCOMPARE_JSON(stored, held(day));
    std::vector<std::pair<std::string, bool>> tasks;
    for (const Json &t : stored["tasks"])
        tasks.emplace_back(t["title"], t["completed"]);
    QCOMPARE(tasks, (std::vector<std::pair<std::string, bool>>{{"T3", true}, {"T1", false}, {"T4", false}}));
    QCOMPARE_JSON(stored["notes"], "second");
    QCOMPARE_JSON(stored["inOffice"], true);
}

void TestUseDay::qmlFacing()
{
    UiFixture f;
    f.store.configure();
    putDay(f, "2025-03-13", R"({"inOffice": true, "tasks": [{"id": "p", "title": "Prev", "completed": false,
                                    "labels": []}], "blockers": [], "questions": []})");
    FakeColorScheme scheme;
    AppContext app(f.commands, scheme);
    QQmlEngine engine;
    engine.addImportPath("qrc:/");
    provideServices(engine, {&app});
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Morvanta
        UseDay {
            id: day
            dateId: "2025-03-14"
            property var answers: []
            property var typeTexts: DayInfo.dayTypes.map(t => t.key + "=" + t.text)
            property string today: DayInfo.todayDateId()
            function addItems() {
                day.add(UseDay.Tasks, "Task", {ticket: "T-1", epic: "", tracker: undefined, labels: null},
                        ok => answers.push("add " + ok))
                day.add(UseDay.Blockers, "Blocker")
                day.add(UseDay.Questions, "Question", {}, null)
            }
            function edit() {
                const id = day.tasks.get(0).id
                day.update(UseDay.Tasks, id, {ticket: undefined, epic: "E-1", labels: ["b", "a"], completed: true},
                           ok => answers.push("update " + ok))
                day.setDayType("annual-leave")
            }
            function importIt() {
                day.importPreviousDay(imported => answers.push("import " + imported))
            }
        }
    )",
                      QUrl("qrc:/tst_useday/UseDayHost.qml"));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *day = qobject_cast<UseDay *>(object.get());
    QVERIFY(day);
    QCOMPARE(object->property("today").toString(), todayDateId());
    QCOMPARE(stringsOf(object->property("typeTexts")),
             QStringList({"work=Work", "sick=Absence - sick day", "annual-leave=Absence - annual leave"}));
    waitIdle(app.client());
    QCOMPARE(dayBytes(f, "2025-03-14"), newDayBytes);
    QVERIFY(day->property("hasDay").toBool());

    QMetaObject::invokeMethod(object.get(), "addItems");
    waitIdle(app.client());
    QMetaObject::invokeMethod(object.get(), "edit");
    waitIdle(app.client());
    Json stored = dayFile(f, "2025-03-14");
    QCOMPARE(stored["tasks"].size(), size_t(1));
    stored["tasks"][0].erase("id");
    stored["blockers"][0].erase("id");
    stored["questions"][0].erase("id");
    QCOMPARE_JSON(stored, Json::parse(R"({"inOffice": true, "dayType": "annual-leave",
        "tasks": [{"title": "Task", "completed": true, "labels": ["b", "a"], "epic": "E-1"}],
        "blockers": [{"title": "Blocker"}], "questions": [{"title": "Question"}]})"));
    QCOMPARE(day->property("dayType").toString(), QString("annual-leave"));
    QVERIFY(day->property("inOffice").toBool());

    QMetaObject::invokeMethod(object.get(), "importIt");
    waitIdle(app.client());
    QCOMPARE(stringsOf(object->property("answers")), QStringList({"add true", "update true", "import true"}));
    QCOMPARE(day->tasks()->get(0).value("title").toString(), QString("Prev"));
}

QTEST_MAIN(TestUseDay)
#include "tst_useday.moc"
