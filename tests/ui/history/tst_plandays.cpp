// Planning days ahead on the real store: the records written (one day,
// weekly across a month's end and a change of the clocks), never over a
// recorded day nor on today or before, removal; and a plan carried through
// the readers, changes, undo and merges untouched until the day is confirmed
// or changed.

#include "support/JsonCompare.h"
#include "support/UiFixture.h"
#include "ui/day/DayChange.h"
#include "ui/day/UseDay.h"
#include "ui/history/PlanDays.h"
#include "ui/records/DayMerge.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySummary.h"

#include <QSignalSpy>
#include <QTest>

#include <set>
#include <vector>

using namespace morvanta;
using morvanta::testing::UiFixture;

Q_DECLARE_METATYPE(std::set<int>)

namespace {

const Json plannedOffice = Json::parse(
    R"({"blockers": [], "dayType": "work", "inOffice": true, "planned": true, "questions": [], "tasks": []})");

Json dayOn(const UiFixture &f, const QString &id)
{
    const std::string bytes = f.recordBytes("days", id.toStdString());
    return bytes == "<missing>" ? Json() : Json::parse(bytes);
}

// {planned, kept, failed}
QList<int> counts(const PlanResult &result)
{
    return {result.planned, result.kept, result.failed};
}

QStringList idsOf(const std::vector<QDate> &dates)
{
    QStringList out;
    for (const QDate &date : dates)
        out << dateIdOf(date);
    return out;
}

PlanResult planAndWait(UiFixture &f, PlanDays &plans, const std::vector<QDate> &dates, bool inOffice)
{
    PlanResult result;
    bool answered = false;
    plans.planDays(dates, inOffice, [&](const PlanResult &r) {
        result = r;
        answered = true;
    });
    f.waitIdle();
    [&] { QTRY_VERIFY(answered); }();
    return result;
}

} // namespace

class TstPlanDays : public QObject {
    Q_OBJECT

private slots:
    void weeklyDates_data();
    void weeklyDates();
    void planOneDay();
    void onlyDaysAfterToday();
    void neverOverARecordedDay();
    void planAgainChangesTheOffice();
    void weeklyAcrossMonthEndAndClockChange();
    void removePlan();
    void stateOfTheDate();
    void planChangeAsData();
    void planSurvivesReadersAndChanges();
    void firstChangeOrConfirmationEndsThePlan_data();
    void firstChangeOrConfirmationEndsThePlan();
    void mergeOfPlanAndRecordedDay();
};

void TstPlanDays::weeklyDates_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("until");
    QTest::addColumn<std::set<int>>("weekdays");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("Tuesdays and Thursdays across a month's end")
        << QDate(2026, 3, 26) << QDate(2026, 4, 9) << std::set<int>{2, 4} << QDate(2026, 3, 20)
        << QStringList{"2026-03-26", "2026-03-31", "2026-04-02", "2026-04-07", "2026-04-09"};
    // Clocks change on these Sundays in some zones (Beirut in March,
    // Santiago in September) at midnight: each date is still there once.
    QTest::newRow("Sundays over changes of the clocks")
        << QDate(2026, 3, 22) << QDate(2026, 4, 5) << std::set<int>{7} << QDate(2026, 3, 1)
        << QStringList{"2026-03-22", "2026-03-29", "2026-04-05"};
    QTest::newRow("Saturday and Sunday in September")
        << QDate(2026, 9, 5) << QDate(2026, 9, 6) << std::set<int>{6, 7} << QDate(2026, 9, 1)
        << QStringList{"2026-09-05", "2026-09-06"};
    QTest::newRow("today and before are left out")
        << QDate(2026, 3, 2) << QDate(2026, 3, 12) << std::set<int>{1, 2, 3, 4, 5} << QDate(2026, 3, 10)
        << QStringList{"2026-03-11", "2026-03-12"};
    QTest::newRow("end before start") << QDate(2026, 3, 12) << QDate(2026, 3, 2) << std::set<int>{4} << QDate(2026, 3, 1)
                                      << QStringList{};
    QTest::newRow("no weekday chosen") << QDate(2026, 3, 2) << QDate(2026, 3, 30) << std::set<int>{}
                                       << QDate(2026, 3, 1) << QStringList{};
    QTest::newRow("over the end of a leap February")
        << QDate(2028, 2, 27) << QDate(2028, 3, 1) << std::set<int>{1, 2, 3} << QDate(2028, 2, 1)
        << QStringList{"2028-02-28", "2028-02-29", "2028-03-01"};
}

void TstPlanDays::weeklyDates()
{
    QFETCH(QDate, from);
    QFETCH(QDate, until);
    QFETCH(std::set<int>, weekdays);
    QFETCH(QDate, today);
    QFETCH(QStringList, dates);
    QCOMPARE(idsOf(PlanDays::weeklyDates(from, until, weekdays, today)), dates);
}

void TstPlanDays::planOneDay()
{
    UiFixture f;
    f.store.configure();
    PlanDays plans(f.writes);
    plans.setToday("2026-03-02");
    const PlanResult result = planAndWait(f, plans, {QDate(2026, 3, 3)}, true);
    QCOMPARE(counts(result), (QList<int>{1, 0, 0}));
    QCOMPARE_JSON(dayOn(f, "2026-03-03"), plannedOffice);
    QCOMPARE(plans.message(), QStringLiteral("Planned 1 day"));
    QVERIFY(!f.writes.hasUnsaved());

    // Its summary says so, and so does the form's QML value of it.
    std::string error;
    const auto doc = RecordDoc::parse(dayOn(f, "2026-03-03").dump(), error);
    QVERIFY2(doc, error.c_str());
    const auto summary = summarizeDay("2026-03-03", doc->root(), error);
    QVERIFY(summary);
    QVERIFY(summary->planned);
    QCOMPARE(daySummaryToVariant(*summary).value("planned"), QVariant(true));
}

void TstPlanDays::onlyDaysAfterToday()
{
    UiFixture f;
    f.store.configure();
    PlanDays plans(f.writes);
    plans.setToday("2026-03-10");
    QVERIFY(!plans.canPlan("2026-03-10"));
    QVERIFY(!plans.canPlan("2026-03-09"));
    QVERIFY(plans.canPlan("2026-03-11"));
    QVERIFY(!plans.canPlan("2026-02-30"));
    const PlanResult result = planAndWait(f, plans, {QDate(2026, 3, 10), QDate(2026, 3, 1)}, true);
    QCOMPARE(counts(result), (QList<int>{0, 0, 0}));
    QCOMPARE(f.recordBytes("days", "2026-03-10"), std::string("<missing>"));
    QCOMPARE(f.recordBytes("days", "2026-03-01"), std::string("<missing>"));
    QCOMPARE(plans.message(), QStringLiteral("Only days after today can be planned"));
}

void TstPlanDays::neverOverARecordedDay()
{
    UiFixture f;
    f.store.configure();
    const std::string recorded = R"({"inOffice": false, "dayType": "sick", "tasks": [], "blockers": [], "questions": []})";
    f.putRecord("days", "2026-03-04", recorded);
    PlanDays plans(f.writes);
    plans.setToday("2026-03-02");
    const PlanResult result = planAndWait(f, plans, {QDate(2026, 3, 3), QDate(2026, 3, 4)}, true);
    QCOMPARE(counts(result), (QList<int>{1, 1, 0}));
    QCOMPARE(f.recordBytes("days", "2026-03-04"), recorded);
    QCOMPARE_JSON(dayOn(f, "2026-03-03"), plannedOffice);
    QCOMPARE(plans.message(), QStringLiteral("Planned 1 day; 1 day with a record was left as it is"));
    // Not a failure: nothing waits to be written again.
    QVERIFY(!f.writes.hasUnsaved());
}

void TstPlanDays::planAgainChangesTheOffice()
{
    UiFixture f;
    f.store.configure();
    PlanDays plans(f.writes);
    plans.setToday("2026-03-02");
    planAndWait(f, plans, {QDate(2026, 3, 3)}, true);
    QCOMPARE(counts(planAndWait(f, plans, {QDate(2026, 3, 3)}, false)), (QList<int>{1, 0, 0}));
    Json remote = plannedOffice;
    remote["inOffice"] = false;
    QCOMPARE_JSON(dayOn(f, "2026-03-03"), remote);
}

void TstPlanDays::weeklyAcrossMonthEndAndClockChange()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2026-03-31", R"({"inOffice": true, "tasks": [], "blockers": [], "questions": []})");
    PlanDays plans(f.writes);
    plans.setToday("2026-03-20");
    QSignalSpy written(&plans, &PlanDays::plansChanged);
    // Tuesdays, Thursdays and Sundays from the 26th to April 9th: over the
    // month's end and the night of the 29th (clocks change in Beirut).
    const auto dates = PlanDays::weeklyDates(QDate(2026, 3, 26), QDate(2026, 4, 9), {2, 4, 7}, QDate(2026, 3, 20));
    QCOMPARE(idsOf(dates), (QStringList{"2026-03-26", "2026-03-29", "2026-03-31", "2026-04-02", "2026-04-05",
                                        "2026-04-07", "2026-04-09"}));
    const PlanResult result = planAndWait(f, plans, dates, true);
    QCOMPARE(counts(result), (QList<int>{6, 1, 0}));
    QCOMPARE(plans.message(), QStringLiteral("Planned 6 days; 1 day with a record was left as it is"));
    for (const QDate &date : dates) {
        if (date == QDate(2026, 3, 31))
            QVERIFY(!isPlannedRecord(dayOn(f, dateIdOf(date))));
        else
            QCOMPARE_JSON(dayOn(f, dateIdOf(date)), plannedOffice);
    }
    QCOMPARE(f.recordBytes("days", "2026-03-28"), std::string("<missing>"));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first().first().toStringList().size(), 6);
}

void TstPlanDays::removePlan()
{
    UiFixture f;
    f.store.configure();
    const std::string recorded = R"({"inOffice": true, "tasks": [], "blockers": [], "questions": []})";
    f.putRecord("days", "2026-03-04", recorded);
    PlanDays plans(f.writes);
    plans.setToday("2026-03-02");
    planAndWait(f, plans, {QDate(2026, 3, 3)}, true);

    QSignalSpy removed(&plans, &PlanDays::planRemoved);
    std::optional<bool> answer;
    plans.removePlan("2026-03-03", [&](bool ok) { answer = ok; });
    f.waitIdle();
    QTRY_VERIFY(answer.has_value());
    QVERIFY(*answer);
    QCOMPARE(f.recordBytes("days", "2026-03-03"), std::string("<missing>"));
    QCOMPARE(removed.size(), 1);

    // A recorded day has no plan to remove, and a day without a record
    // neither: both stay as they are.
    for (const char *id : {"2026-03-04", "2026-03-05"}) {
        answer.reset();
        plans.removePlan(id, [&](bool ok) { answer = ok; });
        f.waitIdle();
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!*answer);
    }
    QCOMPARE(f.recordBytes("days", "2026-03-04"), recorded);
    QCOMPARE(f.recordBytes("days", "2026-03-05"), std::string("<missing>"));
    QCOMPARE(removed.size(), 1);
}

void TstPlanDays::stateOfTheDate()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2026-03-04", R"({"inOffice": true, "tasks": [], "blockers": [], "questions": []})");
    PlanDays plans(f.writes);
    plans.setToday("2026-03-02");
    plans.setDateId("2026-03-03");
    QTRY_COMPARE(plans.state(), QStringLiteral("free"));
    planAndWait(f, plans, {QDate(2026, 3, 3)}, false);
    QTRY_COMPARE(plans.state(), QStringLiteral("remote"));
    planAndWait(f, plans, {QDate(2026, 3, 3)}, true);
    QTRY_COMPARE(plans.state(), QStringLiteral("office"));
    plans.setDateId("2026-03-04");
    QTRY_COMPARE(plans.state(), QStringLiteral("recorded"));
    plans.setDateId("2026-03-03");
    QTRY_COMPARE(plans.state(), QStringLiteral("office"));
    plans.removePlan("2026-03-03", std::function<void(bool)>());
    f.waitIdle();
    QTRY_COMPARE(plans.state(), QStringLiteral("free"));
}

void TstPlanDays::planChangeAsData()
{
    // As the journal keeps it, and as "Save them" applies it after a crash.
    const auto plan = DayChange::fromJson(DayChange::plan(true).toJson());
    QVERIFY(plan);
    QVERIFY(plan->touchesPlan());
    const RecordChangeFn onDisk = plan->onDisk("2026-03-03", Json());
    const RecordChange made = onDisk(Json());
    QCOMPARE(int(made.result), int(RecordChange::Result::Write));
    QCOMPARE_JSON(made.data, plannedOffice);
    const RecordChange refused =
        onDisk(Json::parse(R"({"inOffice": false, "tasks": [], "blockers": [], "questions": []})"));
    QCOMPARE(int(refused.result), int(RecordChange::Result::Refuse));
    QCOMPARE(QString::fromStdString(refused.reason), plan->whenGone());
    Json remote = plannedOffice;
    remote["inOffice"] = false;
    const RecordChange switched = onDisk(remote);
    QCOMPARE(int(switched.result), int(RecordChange::Result::Write));
    QCOMPARE_JSON(switched.data, plannedOffice);

    const auto ending = DayChange::fromJson(DayChange::setNotes("x").endingPlan().toJson());
    QVERIFY(ending);
    QVERIFY(!ending->touchesPlan());
    const RecordChange ended = ending->onDisk("2026-03-03", Json())(plannedOffice);
    QVERIFY(!ended.data.contains("planned"));
    QCOMPARE(ended.data.value("notes", std::string()), std::string("x"));
    QCOMPARE(ended.data.value("inOffice", false), true);
    // On a recorded day it is the change alone.
    const Json recorded = Json::parse(R"({"inOffice": true, "tasks": [], "blockers": [], "questions": []})");
    Json expected = recorded;
    expected["notes"] = "x";
    QCOMPARE_JSON(ending->onDisk("2026-03-03", Json())(recorded).data, expected);
}

void TstPlanDays::planSurvivesReadersAndChanges()
{
    // The record as held and stored keeps the field, and so does every
    // change that is not the first change of the day by this program (a
    // change made elsewhere applied by the store, an undo of a plan's
    // office).
    DayRecord day = DayRecord::fromStored(plannedOffice, "2026-03-03");
    QVERIFY(day.planned());
    QCOMPARE_JSON(day.stored(), plannedOffice);
    QCOMPARE_JSON(DayRecord::plannedDay("2026-03-03", true).stored(), plannedOffice);
    QVERIFY(!DayRecord::newDay("2026-03-03").planned());
    QVERIFY(!isPlannedRecord(Json::parse(R"({"planned": "yes"})")));

    DayRecord remote = day;
    QCOMPARE(int(DayChange::plan(false).apply(remote)), int(DayChange::Result::Changed));
    QVERIFY(remote.planned());
    const auto back = DayChange::plan(false).inverse(day);
    QVERIFY(back);
    QCOMPARE(int(back->apply(remote)), int(DayChange::Result::Changed));
    QCOMPARE_JSON(remote.stored(), plannedOffice);

    // A plan of a day that became recorded meanwhile does not apply.
    DayRecord recorded = DayRecord::newDay("2026-03-03");
    QCOMPARE(int(DayChange::plan(true).apply(recorded)), int(DayChange::Result::Gone));
    QVERIFY(!recorded.inOffice());
}

void TstPlanDays::firstChangeOrConfirmationEndsThePlan_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("inOffice");
    QTest::newRow("confirmation") << 0 << true;
    QTest::newRow("the office switch") << 1 << false;
    QTest::newRow("notes") << 2 << true;
    QTest::newRow("a task") << 3 << true;
}

void TstPlanDays::firstChangeOrConfirmationEndsThePlan()
{
    QFETCH(int, action);
    QFETCH(bool, inOffice);
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2026-03-03", plannedOffice.dump());
    UseDay day(f.writes, "2026-03-03");
    f.waitIdle();
    QVERIFY(day.hasDay());
    QVERIFY(day.planned());
    QVERIFY(day.inOffice());
    QSignalSpy changed(&day, &UseDay::dayChanged);
    switch (action) {
    case 0:
        day.confirmPlan(UseDay::Done());
        break;
    case 1:
        day.setInOffice(false, UseDay::Done());
        break;
    case 2:
        day.setNotes("Planned, then there", UseDay::Done());
        break;
    default:
        day.add(UseDay::Tasks, "Write it", {}, UseDay::Done());
        break;
    }
    // Shown at once, then on disk.
    QVERIFY(!day.planned());
    f.waitIdle();
    QVERIFY(changed.size() > 0);
    const Json stored = dayOn(f, "2026-03-03");
    QVERIFY(!stored.contains("planned"));
    QCOMPARE(stored.value("inOffice", !inOffice), inOffice);
    QCOMPARE(stored.value("dayType", std::string()), std::string("work"));
    QVERIFY(!day.planned());

    // Undo takes the change back; the confirmation's undo brings the plan
    // back as it was.
    QVERIFY(day.canUndo());
    day.undo();
    f.waitIdle();
    if (action == 0) {
        QCOMPARE_JSON(dayOn(f, "2026-03-03"), plannedOffice);
        QVERIFY(day.planned());
    } else {
        QVERIFY(!dayOn(f, "2026-03-03").contains("planned"));
    }
    // Confirming a recorded day does nothing.
    if (!day.planned()) {
        const std::string before = f.recordBytes("days", "2026-03-03");
        std::optional<bool> answer;
        day.confirmPlan([&](bool ok) { answer = ok; });
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!*answer);
        f.waitIdle();
        QCOMPARE(f.recordBytes("days", "2026-03-03"), before);
    }
}

void TstPlanDays::mergeOfPlanAndRecordedDay()
{
    const Json recorded = Json::parse(
        R"({"inOffice": false, "dayType": "work", "tasks": [{"id": "a", "title": "Done elsewhere", "completed": true, "labels": []}], "blockers": [], "questions": []})");
    // The day's own record is the plan, the copy the day as recorded.
    const auto merged = mergeDayVersions(plannedOffice, std::vector<Json>{recorded});
    QVERIFY(merged);
    QCOMPARE_JSON(*merged, recorded);
    const auto other = mergeDayVersions(recorded, std::vector<Json>{plannedOffice});
    QVERIFY(other);
    QCOMPARE_JSON(*other, recorded);
    // Two plans stay a plan.
    const auto plans = mergeDayVersions(plannedOffice, std::vector<Json>{plannedOffice});
    QVERIFY(plans);
    QCOMPARE_JSON(*plans, plannedOffice);
}

QTEST_GUILESS_MAIN(TstPlanDays)
#include "tst_plandays.moc"
