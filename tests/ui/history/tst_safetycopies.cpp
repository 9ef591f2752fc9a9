// The copies taken before the steps that change much at once, through the
// real store client and command table: an import from the previous day, a
// merge or keep of a day's copies, a change of the database folder. What
// the records hold afterwards is the business of each step's own tests;
// here it is what went into the Trash and into the snapshots.

#include "storage/SnapshotStore.h"
#include "support/UiFixture.h"
#include "ui/day/UseDay.h"
#include "ui/history/ConflictReview.h"
#include "ui/records/UseDays.h"
#include "ui/setup/SettingsWriter.h"

#include <QTest>

#include <filesystem>
#include <optional>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;
namespace fs = std::filesystem;

namespace {

// The snapshot taken for `reason` (there must be exactly one): its folder.
fs::path snapshotFor(const UiFixture &f, const std::string &reason)
{
    std::vector<fs::path> found;
    for (const Json &snapshot : SnapshotStore::list().value)
        if (snapshot.value("reason", "") == reason)
            found.push_back(f.store.snapshots() / snapshot.value("name", ""));
    if (found.size() != 1)
        return "<" + std::to_string(found.size()) + " snapshots for " + reason + ">";
    return found.front();
}

const char *const kMine = R"({"inOffice": false, "notes": "mine", "tasks": [], "blockers": [], "questions": []})";

} // namespace

class TestSafetyCopies : public QObject {
    Q_OBJECT
private slots:
    void init() { SnapshotStore::forgetDayOfUse(); }
    void importKeepsTheReplacedDay();
    void settlingCopiesKeepsEveryVersion_data();
    void settlingCopiesKeepsEveryVersion();
    void changeOfFolderKeepsTheSettings();
    void firstChangeOfTheDayKeepsTheRecord();
};

void TestSafetyCopies::importKeepsTheReplacedDay()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-03-13", R"({"inOffice": true, "notes": "before", "tasks": [], "blockers": [], "questions": []})");
    f.putRecord("days", "2025-03-14", kMine);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();

    std::optional<bool> imported;
    day.importPreviousDay([&](bool ok) { imported = ok; });
    f.waitIdle();
    QCOMPARE(imported, std::optional<bool>(true));
    QCOMPARE(f.storedRecord("days", "2025-03-14").value("notes", ""), "before");

    // The file it replaced, in the Trash with where it was, and in a
    // snapshot.
    QCOMPARE(TempStore::readFile(f.store.trash() / "files" / "2025-03-14.json"), std::string(kMine));
    const std::string info = TempStore::readFile(f.store.trash() / "info" / "2025-03-14.json.trashinfo");
    QVERIFY2(info.find("\nPath=" + f.recordFile("days", "2025-03-14").string() + "\n") != std::string::npos,
             info.c_str());
    QCOMPARE(TempStore::readFile(snapshotFor(f, "import") / "days" / "2025-03-14.json"), std::string(kMine));
    // The previous day is only read.
    QVERIFY(!fs::exists(f.store.trash() / "files" / "2025-03-13.json"));
}

void TestSafetyCopies::settlingCopiesKeepsEveryVersion_data()
{
    QTest::addColumn<bool>("merge");
    QTest::newRow("merge") << true;
    QTest::newRow("keep") << false;
}

void TestSafetyCopies::settlingCopiesKeepsEveryVersion()
{
    QFETCH(bool, merge);
    UiFixture f;
    f.store.configure();
    const std::string copyId = "2025-01-09.sync-conflict-20250110-101010-ABCDEFG";
    const std::string copy = R"({"inOffice": true, "notes": "laptop", "tasks": [], "blockers": [], "questions": []})";
    f.putRecord("days", "2025-01-09", kMine);
    f.putRecord("days", copyId, copy);
    UseDays days(f.writes);
    ConflictReview review(f.writes);
    review.setDayList(&days);
    QTRY_VERIFY(!review.loading());

    std::optional<QString> error;
    const auto done = [&](const QString &e) { error = e; };
    if (merge)
        review.merge("2025-01-09", done);
    else
        review.keep("2025-01-09", "2025-01-09", done);
    QTRY_VERIFY(error.has_value());
    f.waitIdle();
    QCOMPARE(*error, QString());

    const fs::path snapshot = snapshotFor(f, "merge");
    QCOMPARE(TempStore::readFile(snapshot / "days" / "2025-01-09.json"), std::string(kMine));
    QCOMPARE(TempStore::readFile(snapshot / "days" / (copyId + ".json")), copy);
    // The copy that went into the record is in the Trash, not gone.
    QVERIFY(!fs::exists(f.recordFile("days", copyId)));
    QCOMPARE(TempStore::readFile(f.store.trash() / "files" / (copyId + ".json")), copy);
}

void TestSafetyCopies::changeOfFolderKeepsTheSettings()
{
    UiFixture f;
    f.store.configure();
    const std::string before = TempStore::readFile(f.store.settingsFile());
    SettingsWriter writer(f.writes, nullptr);
    std::optional<bool> saved;
    writer.saveDatabase(QString::fromStdString((f.store.root() / "other").string()), true,
                        [&](bool ok) { saved = ok; });
    f.waitIdle();
    QCOMPARE(saved, std::optional<bool>(true));
    QVERIFY(TempStore::readFile(f.store.settingsFile()) != before);
    QCOMPARE(TempStore::readFile(snapshotFor(f, "database") / "settings.json"), before);
}

void TestSafetyCopies::firstChangeOfTheDayKeepsTheRecord()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-03-14", kMine);
    UseDay day(f.writes, "2025-03-14");
    f.waitIdle();
    for (const char *notes : {"first", "second"}) {
        day.setNotes(QString::fromLatin1(notes), UseDay::Done());
        f.waitIdle();
    }
    QCOMPARE(f.storedRecord("days", "2025-03-14").value("notes", ""), "second");
    // One snapshot for the day, of the record before its first change.
    QCOMPARE(TempStore::readFile(snapshotFor(f, "day") / "days" / "2025-03-14.json"), std::string(kMine));
}

QTEST_MAIN(TestSafetyCopies)
#include "tst_safetycopies.moc"
