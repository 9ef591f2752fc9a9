// Settling the copies a sync client left beside day records, on disk.

#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/UseDay.h"
#include "ui/frame/RecentDeletion.h"
#include "ui/history/ConflictReview.h"
#include "ui/records/UseDays.h"

#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <optional>

using namespace morvanta;
using morvanta::testing::UiFixture;

class TestConflictReview : public QObject {
    Q_OBJECT
private slots:
    void versionsAreShownSideBySide();
    void settle_data();
    void settle();
    void copyDamagedSinceShownStopsTheStep();
    void reviewedVersionIsThisComputersOwn();
};

namespace {

// The two versions share task t1 and differ in the rest. A merge has to show t1 once, take t2 and
// b1 from the copy, and choose between two values of dayType and inOffice.
const char *const deskRecord = R"({"blockers": [], "dayType": "work", "inOffice": true, "notes": "From the desk",
  "questions": [], "tasks": [{"completed": false, "id": "t1", "title": "Shared task"}]})";
const char *const laptopCopy = R"({"blockers": [{"id": "b1", "title": "Waiting on review"}], "dayType": "sick",
  "inOffice": false, "notes": "From the laptop", "questions": [],
  "tasks": [{"completed": false, "id": "t1", "title": "Shared task"}, {"completed": true, "id": "t2", "title": "Laptop task"}]})";

const std::string dayId = "2025-01-09";
// The date in front of the sync client's marker ties a copy to its day. This copy has a day record
// beside it; the next one, for 2025-01-13, has none.
const std::string copyId = "2025-01-09.sync-conflict-20250110-101010-ABCDEFG";
const std::string loneCopyId = "2025-01-13 (Laptop's conflicted copy 2025-01-14)";

// 2025-01-10 is a day without copies. It must stay out of the review, which is why
// versionsAreShownSideBySide expects two days and not three.
void writeFolder(const UiFixture &f)
{
    f.putRecord("days", dayId, deskRecord);
    f.putRecord("days", copyId, laptopCopy);
    f.putRecord("days", loneCopyId, laptopCopy);
    f.putRecord("days", "2025-01-10", R"({"blockers": [], "inOffice": false, "questions": [], "tasks": []})");
}

// Looks at the disk and not at the list, so a copy that merely left the list still counts as
// present.
bool exists(const UiFixture &f, const std::string &id)
{
    return std::filesystem::exists(f.recordFile("days", id));
}

// The folder above, written before the list is made (it starts reading at
// once), the list, and its review.
struct Review {
    // Does its work in the constructor, so that the files can be written in the middle of the
    // member initialisation of Review.
    struct Folder {
        explicit Folder(const UiFixture &f)
        {
            f.store.configure();
            writeFolder(f);
        }
    };

    UiFixture f;
    Folder folder{f};
    UseDays days{f.writes};
    ConflictReview review{f.writes};

    // The review is handed a pointer to days. Since days is declared before review, it is
    // destroyed after it.
    Review() { review.setDayList(&days); }
};

// Runs one step and answers its error text ("" on success).
template <typename Step>
QString run(UiFixture &f, Step step)
{
    // Empty means not answered yet. A plain QString could not tell that from a success, which
    // answers with an empty text.
    std::optional<QString> answer;
    step([&](const QString &error) { answer = error; });
    // QTRY_VERIFY leaves its function with a bare return when it fails, which a function returning
    // QString does not allow, hence the lambda. On a timeout run() goes on and returns "no
    // answer".
    [&] { QTRY_VERIFY(answer.has_value()); }();
    f.waitIdle();
    return answer.value_or(QStringLiteral("no answer"));
}

} // namespace

void TestConflictReview::versionsAreShownSideBySide()
{
    Review r;
    QTRY_VERIFY(!r.review.loading());
    [[maybe_unused]] UiFixture &f = r.f;
    [[maybe_unused]] UseDays &days = r.days;
    ConflictReview &review = r.review;

    const QVariantList shown = review.days();
    // 2025-01-09 with its copy, and 2025-01-13 with a copy alone.
    QCOMPARE(shown.size(), 2);
    // Newest day first; the day's own record before its copy.
    const QVariantMap lone = shown[0].toMap();
    QCOMPARE(lone.value("dateId").toString(), QStringLiteral("2025-01-13"));
    QCOMPARE(lone.value("versions").toList().size(), 1);
    const QVariantList versions = shown[1].toMap().value("versions").toList();
    QCOMPARE(versions.size(), 2);
    const QVariantMap own = versions[0].toMap();
    const QVariantMap copy = versions[1].toMap();
    QCOMPARE(own.value("file").toString(), QStringLiteral("2025-01-09.json"));
    QVERIFY(own.value("isDayRecord").toBool());
    QCOMPARE(copy.value("file").toString(), QString::fromStdString(copyId) + ".json");
    QVERIFY(!copy.value("isDayRecord").toBool());
    // The time differs from run to run, so the test asks only that there is one.
    QVERIFY(!copy.value("modified").toString().isEmpty());
    QCOMPARE(own.value("inOffice").toBool(), true);
    QCOMPARE(copy.value("dayType").toString(), QStringLiteral("sick"));
    // A completed task is marked with a tick in its text; the open one stands as it is.
    QCOMPARE(copy.value("tasks").toStringList(), (QStringList{"Shared task", "\u2713 Laptop task"}));
    QCOMPARE(copy.value("blockers").toStringList(), QStringList{"Waiting on review"});
    QCOMPARE(copy.value("notes").toString(), QStringLiteral("From the laptop"));
}

void TestConflictReview::settle_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dateId");
    QTest::addColumn<QString>("versionId");
    // The day's record afterwards, compared as JSON; new item ids read "NEW".
    QTest::addColumn<QByteArray>("expected");

    // The day's own record wins where both hold a single value: "work" over "sick", true over
    // false. Lists are joined by item id, so t1 comes once, and the notes follow each other with a
    // blank line between. The version id is empty because merge() takes none.
    QTest::newRow("merge") << "merge" << "2025-01-09" << ""
                           << QByteArray(R"({"blockers": [{"id": "b1", "title": "Waiting on review"}], "dayType": "work",
  "inOffice": true, "notes": "From the desk\n\nFrom the laptop", "questions": [],
  "tasks": [{"completed": false, "id": "t1", "title": "Shared task"}, {"completed": true, "id": "t2", "title": "Laptop task"}]})");
    QTest::newRow("keep the copy") << "keep" << "2025-01-09" << QString::fromStdString(copyId)
                                   << QByteArray(laptopCopy);
    // The record keeps its content, but the copy beside it must go all the same.
    QTest::newRow("keep the day's record") << "keep" << "2025-01-09" << "2025-01-09" << QByteArray(deskRecord);
    QTest::newRow("a lone copy becomes the day") << "keep" << "2025-01-13" << QString::fromStdString(loneCopyId)
                                                 << QByteArray(laptopCopy);
}

// Each step writes the day's record and removes the copies that went into
// it; the other days and their copies stay as they were.
void TestConflictReview::settle()
{
    QFETCH(QString, action);
    QFETCH(QString, dateId);
    QFETCH(QString, versionId);
    QFETCH(QByteArray, expected);

    Review r;
    QTRY_VERIFY(!r.review.loading());
    [[maybe_unused]] UiFixture &f = r.f;
    [[maybe_unused]] UseDays &days = r.days;
    ConflictReview &review = r.review;

    const QString error = run(f, [&](ConflictReview::Done done) {
        if (action == "merge")
            review.merge(dateId, std::move(done));
        else
            review.keep(dateId, versionId, std::move(done));
    });
    QCOMPARE(error, QString());

    QCOMPARE_JSON(f.storedRecord("days", dateId.toStdString()), Json::parse(expected.toStdString()));
    const bool otherDay = dateId == "2025-01-13";
    QCOMPARE(exists(f, copyId), otherDay);
    QCOMPARE(exists(f, loneCopyId), !otherDay);
    // The list is read again: the settled day has no copies left.
    QTRY_COMPARE(days.conflicts().size(), std::size_t(1));
    QTRY_COMPARE(review.days().size(), 1);

    // Undo writes every version back as it was before the step.
    RecentDeletion &undo = RecentDeletion::of(f.writes);
    QVERIFY(undo.available());
    QVERIFY2(undo.text().startsWith("Settled the versions of "), qPrintable(undo.text()));
    undo.undo();
    f.waitIdle();
    QVERIFY(exists(f, otherDay ? loneCopyId : copyId));
    QCOMPARE_JSON(f.storedRecord("days", (otherDay ? loneCopyId : copyId)), Json::parse(laptopCopy));
    if (!otherDay)
        QCOMPARE_JSON(f.storedRecord("days", dayId), Json::parse(deskRecord));
    QTRY_COMPARE(days.conflicts().size(), std::size_t(2));
}

// A copy that can no longer be read when the step runs stops it before
// anything is written or removed.
void TestConflictReview::copyDamagedSinceShownStopsTheStep()
{
    Review r;
    QTRY_VERIFY(!r.review.loading());
    [[maybe_unused]] UiFixture &f = r.f;
    [[maybe_unused]] UseDays &days = r.days;
    ConflictReview &review = r.review;

    const std::string half = R"({"blockers": [], "dayType": "wo)";
    // Written after loading has ended, so the review still shows the good version while the file
    // now stops in the middle of a string.
    f.putRecord("days", copyId, half);
    // Must come before the step. It also makes the warning a requirement: the test fails if no
    // such message arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Conflict not settled"));
    const QString error = run(f, [&](ConflictReview::Done done) { review.merge("2025-01-09", std::move(done)); });
    QVERIFY2(error.contains("could not be read"), qPrintable(error));
    // Compared byte by byte and not as JSON, so that even a rewrite with the same content in
    // another layout would be noticed.
    QCOMPARE(f.recordBytes("days", dayId), std::string(deskRecord));
    QCOMPARE(f.recordBytes("days", copyId), half);
    // A failed step has to give up its busy state as well.
    QVERIFY(!review.busy());
}

// What the review writes is this computer's own version, which the other
// computer has not seen: when the two meet again in a copy, it must not be
// taken for the version both started from (the other computer's version
// would then seem to have deleted what only the review brought in).
void TestConflictReview::reviewedVersionIsThisComputersOwn()
{
    UiFixture f;
    f.store.configure();
    const char *shared = R"({"blockers": [], "dayType": "work", "inOffice": false, "questions": [],
        "tasks": [{"completed": false, "id": "s", "title": "Shared"}]})";
    f.putRecord("days", dayId, shared);
    UseDay day(f.writes, QString::fromStdString(dayId));
    f.waitIdle();

    // Both changed the notes: left for the review, which merges.
    Json theirs = Json::parse(shared);
    theirs["notes"] = "From the desk";
    Json copy = Json::parse(shared);
    copy["notes"] = "From the laptop";
    copy["tasks"].push_back(Json{{"completed", false}, {"id", "l"}, {"title", "Laptop task"}});
    f.putRecord("days", dayId, theirs.dump());
    f.putRecord("days", copyId, copy.dump());
    UseDays days(f.writes);
    ConflictReview review(f.writes);
    review.setDayList(&days);
    QTRY_VERIFY(!review.loading());
    QVERIFY(exists(f, copyId));
    QCOMPARE(run(f, [&](ConflictReview::Done done) { review.merge(QString::fromStdString(dayId), std::move(done)); }),
             QString());
    day.refresh();
    f.waitIdle();
    day.setInOffice(true, UseDay::Done());
    f.waitIdle();
    const Json ours = f.storedRecord("days", dayId);
    QCOMPARE(ours["tasks"].size(), std::size_t(2));

    // The desk goes on from its own version; ours is moved aside.
    Json desk = theirs;
    desk["tasks"].push_back(Json{{"completed", false}, {"id", "d"}, {"title", "Desk task"}});
    const auto folder = f.recordFile("days", dayId).parent_path();
    std::filesystem::rename(folder / (dayId + ".json"), folder / (copyId + ".json"));
    f.putRecord("days", dayId, desk.dump());
    days.reload(UseDays::Done());
    f.waitIdle();

    // Both versions changed the notes since the version both had: a
    // collision, left for the review, with nothing lost.
    QVERIFY(exists(f, copyId));
    QCOMPARE_JSON(f.storedRecord("days", copyId), ours);
    QCOMPARE_JSON(f.storedRecord("days", dayId), desk);
}

QTEST_MAIN(TestConflictReview)
#include "tst_conflictreview.moc"
