// The catch-up on the real store: the days it finds in the day list, what
// its save writes (a new record, a day planned ahead becoming recorded),
// the journal keeping the writes when the disk refuses them, and the
// dismissal lasting until a check asks again.

#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/day/CatchUp.h"
#include "ui/day/RecoveredChanges.h"
#include "ui/frame/Journal.h"
#include "ui/records/DayClock.h"
#include "ui/records/UseDays.h"

#include <QRegularExpression>
#include <QTest>
#include <unicode/locid.h>

#include <filesystem>
#include <optional>

using namespace morvanta;
using namespace morvanta::testing;

namespace {

QString folderOf(const TempStore &store)
{
    return QString::fromStdString(store.stateDir().string());
}

QStringList dayIds(const CatchUp &catchUp)
{
    QStringList ids;
    for (const QVariant &row : catchUp.days())
        ids << row.toMap().value("dateId").toString();
    return ids;
}

QVariantMap entry(const QString &dateId, bool inOffice, const QString &dayType)
{
    return {{"dateId", dateId}, {"inOffice", inOffice}, {"dayType", dayType}};
}

// A Monday recorded; on Thursday, Tuesday is missing and Wednesday was
// only planned.
void seedWeek(UiFixture &f)
{
    f.store.configure();
    f.putRecord("days", "2030-06-03", R"({"inOffice": true, "tasks": [], "blockers": [], "questions": []})");
    f.putRecord("days", "2030-06-05",
                R"({"inOffice": true, "planned": true, "dayType": "work",
                    "tasks": [{"id": "t1", "title": "Planned task", "completed": false, "labels": []}],
                    "blockers": [], "questions": []})");
}

} // namespace

class TestCatchUpSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsAndRecordsTheDays();
    void journaledWhenTheDiskRefuses();
    void dismissedUntilChecked();
};

void TestCatchUpSave::initTestCase()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
    QVERIFY(DayClock::instance().setNow("2030-06-06T10:00:00"));
}

void TestCatchUpSave::cleanupTestCase()
{
    DayClock::instance().useSystemTime();
}

void TestCatchUpSave::findsAndRecordsTheDays()
{
    UiFixture f;
    seedWeek(f);
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    CatchUp catchUp(f.writes);
    catchUp.setDayList(&days);
    catchUp.setHolidays(&holidays);
    f.waitIdle();
    QCOMPARE(dayIds(catchUp), (QStringList{"2030-06-04", "2030-06-05"}));
    QCOMPARE(catchUp.text(), QString("2 working days have no record: Tuesday, Wednesday"));
    QVERIFY(catchUp.shown());

    std::optional<bool> answer;
    catchUp.save({entry("2030-06-04", true, "work"), entry("2030-06-05", false, "sick")},
                 [&](bool ok) { answer = ok; });
    QVERIFY(catchUp.saving());
    // The notice goes at once; the list read again agrees.
    QVERIFY(!catchUp.shown());
    f.waitIdle();
    QCOMPARE(answer, std::optional<bool>(true));
    QVERIFY(!catchUp.saving());
    QCOMPARE_JSON(f.storedRecord("days", "2030-06-04"),
                  Json::parse(R"({"inOffice": true, "dayType": "work", "tasks": [], "blockers": [], "questions": []})"));
    // The planned day keeps its task; an absence is in the office.
    const Json wednesday = f.storedRecord("days", "2030-06-05");
    QCOMPARE_JSON(wednesday["dayType"], Json("sick"));
    QCOMPARE_JSON(wednesday["inOffice"], Json(true));
    QVERIFY(!wednesday.contains("planned"));
    QCOMPARE(wednesday["tasks"].size(), std::size_t(1));
    days.reload(UseDays::Done{});
    f.waitIdle();
    QVERIFY(catchUp.days().isEmpty());
    QVERIFY(!catchUp.shown());
}

void TestCatchUpSave::journaledWhenTheDiskRefuses()
{
    UiFixture f;
    seedWeek(f);
    f.writes.setRetryInterval(60 * 60 * 1000);
    {
        Journal journal(folderOf(f.store));
        f.writes.setJournal(&journal);
        UseDays days(f.writes);
        UseHolidays holidays(f.writes);
        CatchUp catchUp(f.writes);
        catchUp.setDayList(&days);
        catchUp.setHolidays(&holidays);
        f.waitIdle();
        QCOMPARE(catchUp.days().size(), 2);
        // The drive goes away.
        std::filesystem::rename(f.store.database(), f.store.root() / "away");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to record day \"2030-06-04\""));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to record day \"2030-06-05\""));
        std::optional<bool> answer;
        catchUp.save({entry("2030-06-04", false, "work"), entry("2030-06-05", false, "annual-leave")},
                     [&](bool ok) { answer = ok; });
        f.waitIdle();
        QCOMPARE(answer, std::optional<bool>(false));
        QVERIFY(f.writes.isUnsaved("days", "2030-06-04"));
        QVERIFY(f.writes.isUnsaved("days", "2030-06-05"));
        QCOMPARE(journal.openCount(), std::size_t(2));
        f.writes.setJournal(nullptr);
    }
    std::filesystem::rename(f.store.root() / "away", f.store.database());

    // The next start offers both and writes them.
    UnsavedWrites writes(f.client);
    Journal journal(folderOf(f.store));
    writes.setJournal(&journal);
    RecoveredChanges offered(journal, writes);
    QCOMPARE(offered.count(), 2);
    offered.save();
    f.waitIdle();
    QCOMPARE(offered.count(), 0);
    QCOMPARE_JSON(f.storedRecord("days", "2030-06-04")["dayType"], Json("work"));
    QCOMPARE_JSON(f.storedRecord("days", "2030-06-05")["dayType"], Json("annual-leave"));
    QCOMPARE(f.storedRecord("days", "2030-06-05")["tasks"].size(), std::size_t(1));
}

void TestCatchUpSave::dismissedUntilChecked()
{
    UiFixture f;
    seedWeek(f);
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    CatchUp first(f.writes);
    first.setDayList(&days);
    first.setHolidays(&holidays);
    f.waitIdle();
    QVERIFY(first.shown());
    first.dismiss();
    QVERIFY(!first.shown());

    // Another notice of the same program (Today opened again) stays hidden.
    CatchUp second(f.writes);
    second.setDayList(&days);
    second.setHolidays(&holidays);
    QCOMPARE(second.days().size(), 2);
    QVERIFY(!second.shown());

    // Another program is told nothing of it.
    UiFixture other;
    seedWeek(other);
    UseDays otherDays(other.writes);
    UseHolidays otherHolidays(other.writes);
    CatchUp third(other.writes);
    third.setDayList(&otherDays);
    third.setHolidays(&otherHolidays);
    other.waitIdle();
    QVERIFY(third.shown());

    CatchUp::check(f.writes);
    QVERIFY(first.shown());
    QVERIFY(second.shown());
    // Nothing was written by any of it.
    QCOMPARE(f.recordBytes("days", "2030-06-04"), std::string("<missing>"));
}

QTEST_MAIN(TestCatchUpSave)
#include "tst_catchupsave.moc"
