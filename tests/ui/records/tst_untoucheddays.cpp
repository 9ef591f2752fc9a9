#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/UseDay.h"
#include "ui/records/UseDays.h"

#include <QTest>

#include <filesystem>

using namespace morvanta;
using morvanta::testing::TempStore;
using morvanta::testing::UiFixture;

class TestUntouchedDays : public QObject {
    Q_OBJECT
private slots:
    void emptyNewDayGivesWay_data();
    void emptyNewDayGivesWay();
};

namespace {

const char *const theirs = R"({"blockers": [], "dayType": "work", "inOffice": true, "notes": "from the desktop",
    "questions": [], "tasks": [{"completed": false, "id": "d1", "labels": [], "title": "Task of the desktop"}]})";
const char *const emptyDay =
    R"({"blockers": [], "dayType": "work", "inOffice": false, "questions": [], "tasks": []})";

enum class Arrival {
    // The sync client renamed the record created here into a copy and put
    // the other computer's record in its place.
    OursBecameCopy,
    // The other computer's record arrived as a copy beside ours.
    TheirsAsCopy,
};

} // namespace

Q_DECLARE_METATYPE(Arrival)

void TestUntouchedDays::emptyNewDayGivesWay_data()
{
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<bool>("createdHere");   // ours was made by opening the day here
    QTest::addColumn<bool>("touched");       // and then changed here
    QTest::addColumn<QByteArray>("other");   // the other computer's version
    QTest::addColumn<bool>("extraCopy");     // a third version of the day
    QTest::addColumn<bool>("givesWay");

    QTest::newRow("ours renamed to a copy") << Arrival::OursBecameCopy << true << false << QByteArray(theirs) << false
                                            << true;
    QTest::newRow("theirs as a copy") << Arrival::TheirsAsCopy << true << false << QByteArray(theirs) << false << true;
    QTest::newRow("changed here: both stay") << Arrival::TheirsAsCopy << true << true << QByteArray(theirs) << false
                                             << false;
    QTest::newRow("not created here: both stay")
        << Arrival::TheirsAsCopy << false << false << QByteArray(theirs) << false << false;
    QTest::newRow("theirs empty too: both stay")
        << Arrival::TheirsAsCopy << true << false << QByteArray(emptyDay) << false << false;
    QTest::newRow("three versions: left for review")
        << Arrival::TheirsAsCopy << true << false << QByteArray(theirs) << true << false;
}

void TestUntouchedDays::emptyNewDayGivesWay()
{
    QFETCH(Arrival, arrival);
    QFETCH(bool, createdHere);
    QFETCH(bool, touched);
    QFETCH(QByteArray, other);
    QFETCH(bool, extraCopy);
    QFETCH(bool, givesWay);

    UiFixture f;
    f.store.configure();
    const QString dateId = QStringLiteral("2025-03-14");
    if (!createdHere)
        f.putRecord("days", "2025-03-14", emptyDay);
    UseDay day(f.writes, dateId);
    f.waitIdle();
    QVERIFY(day.hasDay());
    if (touched) {
        day.setInOffice(false, UseDay::Done());
        f.waitIdle();
    }
    const Json mine = f.storedRecord("days", "2025-03-14");

    const auto folder = f.recordFile("days", "2025-03-14").parent_path();
    const std::string copyId = "2025-03-14 (conflicted copy 2025-03-15)";
    if (arrival == Arrival::OursBecameCopy) {
        std::filesystem::rename(folder / "2025-03-14.json", folder / (copyId + ".json"));
        f.putRecord("days", "2025-03-14", other.toStdString());
    } else {
        f.putRecord("days", copyId, other.toStdString());
    }
    if (extraCopy)
        f.putRecord("days", "2025-03-14 (1)", R"({"blockers": [], "inOffice": true, "questions": [], "tasks": []})");

    UseDays days(f.writes);
    f.waitIdle();

    if (givesWay) {
        QVERIFY(!std::filesystem::exists(folder / (copyId + ".json")));
        QCOMPARE_JSON(f.storedRecord("days", "2025-03-14"), Json::parse(other.toStdString()));
        QCOMPARE(days.conflictDayCount(), 0);
        QCOMPARE(days.summaries().size(), std::size_t(1));
        QVERIFY(days.summaries().front().inOffice);
        // The day on show follows.
        day.refresh();
        f.waitIdle();
        QCOMPARE(day.notes(), QString("from the desktop"));
        QCOMPARE(day.tasks()->count(), 1);
    } else {
        QVERIFY(std::filesystem::exists(folder / (copyId + ".json")));
        QCOMPARE(days.conflictDayCount(), 1);
        if (arrival == Arrival::TheirsAsCopy)
            QCOMPARE_JSON(f.storedRecord("days", "2025-03-14"), mine);
    }
}

QTEST_MAIN(TestUntouchedDays)
#include "tst_untoucheddays.moc"
