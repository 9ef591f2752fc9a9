// Days planned ahead against every figure: a month with planned days gives
// the figures of the month without them (History's list, Reports, the office
// panel, the statistics, the forecast's specified lines), and the forecast
// adds its plan part only while days of the month ahead are planned.

#include "ui/day/OfficeFigures.h"
#include "ui/history/DateRange.h"
#include "ui/history/Report.h"
#include "ui/records/Attendance.h"
#include "ui/records/DayExport.h"
#include "ui/records/DayRecord.h"
#include "ui/records/OfficeForecast.h"
#include "ui/records/OfficeStats.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace morvanta;

Q_DECLARE_METATYPE(std::vector<morvanta::DaySummary>)

namespace {

DaySummary planned(const char *id, bool inOffice)
{
    return DaySummary{.id = QString::fromLatin1(id), .inOffice = inOffice, .planned = true};
}

// March 2025 (31 days, 21 weekdays; the 1st is a Saturday): every weekday
// from Monday the 3rd to Tuesday the 18th in the office (twelve days), a
// remote Saturday on the 15th and a sick day on the 11th's week (the 14th
// is recorded in the office too, so the sick day is the 13th).
std::vector<DaySummary> recorded()
{
    std::vector<DaySummary> out;
    for (QDate d(2025, 3, 3); d <= QDate(2025, 3, 18); d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5 && d.day() != 13)
            out.push_back(DaySummary{dateIdOf(d), true});
    }
    out.push_back(DaySummary{.id = "2025-03-13", .inOffice = true, .dayType = "sick"});
    out.push_back(DaySummary{"2025-03-15", false});
    out.push_back(DaySummary{"2025-02-27", true});
    return out;
}

std::vector<DaySummary> with(std::vector<DaySummary> base, const std::vector<DaySummary> &more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

AttendanceRules workingDaysRules()
{
    AttendanceRules rules;
    rules.policy.basis = AttendanceBasis::WorkingDays;
    rules.policy.officeDaysPerWeek = 3;
    rules.holidays = {{"2025-03-21", "Spring Day"}, {"2025-03-24", "Extra Day"}};
    return rules;
}

QStringList texts(const QVariantList &lines)
{
    QStringList out;
    for (const QVariant &line : lines)
        out << line.toMap().value("text").toString();
    return out;
}

QStringList tones(const QVariantList &lines)
{
    QStringList out;
    for (const QVariant &line : lines)
        out << line.toMap().value("tone").toString();
    return out;
}

} // namespace

class TstPlanFigures : public QObject {
    Q_OBJECT

private slots:
    void figuresIgnorePlannedDays_data();
    void figuresIgnorePlannedDays();
    void officePanelIgnoresPlannedDays();
    void historyListAndExportLeavePlannedDaysOut();
    void forecastWithPlans_data();
    void forecastWithPlans();
    void forecastPlanUnderPolicy();
};

void TstPlanFigures::figuresIgnorePlannedDays_data()
{
    QTest::addColumn<std::vector<DaySummary>>("plans");
    QTest::addColumn<bool>("policy");

    const std::vector<DaySummary> ahead{planned("2025-03-19", true), planned("2025-03-20", true),
                                        planned("2025-03-22", false), planned("2025-03-31", true)};
    QTest::newRow("office days ahead") << ahead << false;
    QTest::newRow("office days ahead, working days and a weekly target") << ahead << true;
    // A plan that was never confirmed stays a plan once its day has passed.
    QTest::newRow("a plan left in the past") << std::vector{planned("2025-03-10", true)} << false;
    QTest::newRow("a plan beside a recorded day") << std::vector{planned("2025-03-15", true)} << true;
    // A month and a year of nothing but plans have no figures at all.
    QTest::newRow("a month of plans only") << std::vector{planned("2025-04-01", true), planned("2025-04-02", true)}
                                          << false;
    QTest::newRow("a year of plans only") << std::vector{planned("2026-01-05", true)} << true;
    QTest::newRow("on a holiday") << std::vector{planned("2025-03-21", true), planned("2025-03-24", true)} << true;
}

void TstPlanFigures::figuresIgnorePlannedDays()
{
    QFETCH(std::vector<DaySummary>, plans);
    QFETCH(bool, policy);
    const std::vector<DaySummary> base = recorded();
    const std::vector<DaySummary> all = with(base, plans);
    const AttendanceRules rules = policy ? workingDaysRules() : AttendanceRules{};
    const QDate today(2025, 3, 18);

    for (const char *month : {"2025-03", "2025-04", "2026-01"}) {
        QCOMPARE(computeMonthStats(all, month), computeMonthStats(base, month));
        QCOMPARE(computeMonthFigures(all, month, rules, 40, 60, today),
                 computeMonthFigures(base, month, rules, 40, 60, today));
    }
    for (const char *year : {"2025", "2026"}) {
        QCOMPARE(computeYearStats(all, year, 40, 60), computeYearStats(base, year, 40, 60));
        const auto period = ReportPeriod::parseYear(year);
        QVERIFY(period);
        QCOMPARE(computePeriodFigures(all, *period, rules, 40, 60, today),
                 computePeriodFigures(base, *period, rules, 40, 60, today));
    }
    const auto quarter = ReportPeriod::parseQuarter("2025-Q1");
    QVERIFY(quarter);
    QCOMPARE(computePeriodFigures(all, *quarter, rules, 40, 60, today),
             computePeriodFigures(base, *quarter, rules, 40, 60, today));
    for (const QDate day : {today, QDate(2025, 3, 20), QDate(2025, 3, 31)})
        QCOMPARE(computeWeek(all, day, rules), computeWeek(base, day, rules));
    QCOMPARE(computeWeeksSoFar(all, "2025-03", rules, today), computeWeeksSoFar(base, "2025-03", rules, today));
    QCOMPARE(computeOpenDays(all, today, rules), computeOpenDays(base, today, rules));

    // The forecast's own lines stay; only plan parts may come on top.
    const auto forecast = computeForecast(all, "2025-03", today, 40, 60, rules);
    const auto without = computeForecast(base, "2025-03", today, 40, 60, rules);
    QVERIFY(forecast && without);
    QCOMPARE(forecast->open, without->open);
    QCOMPARE(forecast->days, without->days);
    QCOMPARE(forecast->weekdays, without->weekdays);
    QCOMPARE(forecast->week, without->week);

    // Reports: the same years, rows, quarters and year row.
    for (const char *year : {"2025", "2026"}) {
        const Report report = buildReport(all, 40, 60, year, rules, today);
        const Report expected = buildReport(base, 40, 60, year, rules, today);
        QCOMPARE(report.years, expected.years);
        QCOMPARE(report.shownYear, expected.shownYear);
        QCOMPARE(report.rows.size(), expected.rows.size());
        for (std::size_t i = 0; i < report.rows.size(); ++i) {
            QCOMPARE(report.rows[i].monthId, expected.rows[i].monthId);
            QCOMPARE(report.rows[i].figures, expected.rows[i].figures);
        }
        QCOMPARE(report.quarters.size(), expected.quarters.size());
        for (std::size_t i = 0; i < report.quarters.size(); ++i)
            QCOMPARE(report.quarters[i].figures, expected.quarters[i].figures);
        QCOMPARE(report.yearRow.has_value(), expected.yearRow.has_value());
        if (report.yearRow)
            QCOMPARE(report.yearRow->period, expected.yearRow->period);
    }
}

void TstPlanFigures::officePanelIgnoresPlannedDays()
{
    const std::vector<DaySummary> base = recorded();
    const std::vector<DaySummary> all =
        with(base, {planned("2025-03-19", true), planned("2025-03-20", true), planned("2025-03-21", true)});
    const auto panel = [](const std::vector<DaySummary> &days, const QString &dateId, bool inOffice, bool isPlanned) {
        auto figures = std::make_unique<OfficeFigures>();
        figures->setToday("2025-03-18");
        figures->setDaysTarget(40);
        figures->setWeekdaysTarget(60);
        figures->setDays(days);
        figures->setDateId(dateId);
        figures->setInOffice(inOffice);
        figures->setPlanned(isPlanned);
        return figures;
    };
    // Shown on a recorded day, with plans in the list.
    const auto expected = panel(base, "2025-03-18", true, false);
    const auto listed = panel(all, "2025-03-18", true, false);
    QCOMPARE(listed->rows(), expected->rows());
    QCOMPARE(listed->entries(), expected->entries());
    // Shown on the planned day itself (Today on the day of a plan): the
    // shown day is not counted either.
    const auto shownPlan = panel(all, "2025-03-20", true, true);
    QCOMPARE(shownPlan->rows(), expected->rows());
    QCOMPARE(shownPlan->entries().size(), expected->entries().size());
    // Once confirmed it counts like any recorded day.
    const auto confirmed = panel(all, "2025-03-20", true, false);
    QVERIFY(confirmed->rows() != expected->rows());
    QCOMPARE(confirmed->rows(), panel(with(base, {DaySummary{"2025-03-20", true}}), "2025-03-20", true, false)->rows());
}

void TstPlanFigures::historyListAndExportLeavePlannedDaysOut()
{
    const std::vector<DaySummary> days{DaySummary{"2025-03-20", true}, planned("2025-03-21", true),
                                       DaySummary{"2025-03-19", false}};
    const auto ids = [](const std::vector<DaySummary> &list) {
        QStringList out;
        for (const DaySummary &day : list)
            out << day.id;
        return out;
    };
    QCOMPARE(ids(filterDays(days, DateRange{})), (QStringList{"2025-03-20", "2025-03-19"}));
    QCOMPARE(ids(filterDays(days, DateRange{QDate(2025, 3, 20), QDate(2025, 3, 21)})), QStringList{"2025-03-20"});

    const Json records = Json::array({
        {{"id", "2025-03-20"}, {"inOffice", true}, {"tasks", Json::array()}, {"blockers", Json::array()},
         {"questions", Json::array()}},
        {{"id", "2025-03-21"}, {"inOffice", true}, {"planned", true}, {"tasks", Json::array()},
         {"blockers", Json::array()}, {"questions", Json::array()}},
        // "planned" that is not true is no plan.
        {{"id", "2025-03-22"}, {"inOffice", false}, {"planned", false}, {"tasks", Json::array()},
         {"blockers", Json::array()}, {"questions", Json::array()}},
    });
    QStringList exported;
    for (const DayRecord &day : daysInRange(records, {}, {}))
        exported << day.id();
    QCOMPARE(exported, (QStringList{"2025-03-20", "2025-03-22"}));
}

void TstPlanFigures::forecastWithPlans_data()
{
    QTest::addColumn<std::vector<DaySummary>>("plans");
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("lineTones");

    // Today is Wednesday the 19th: twelve office days so far (eleven
    // weekdays and the sick day in the office), the dates 19 to 31 open
    // (thirteen, nine weekdays). 40 % of 31 days is 13 days, 60 % of 21
    // weekdays 13 weekdays.
    const QString days = "Days target: 1 of 13 open days needed";
    const QString weekdays = "Weekdays target: 1 of 9 open weekdays needed";
    QTest::newRow("no plans: the lines as they are") << std::vector<DaySummary>{} << 40.0 << 0.0 << QStringList{days}
                                                     << QStringList{"due"};
    QTest::newRow("a remote day planned")
        << std::vector{planned("2025-03-20", false)} << 40.0 << 0.0
        << QStringList{days, "Days target, on plan: 12 of 13 office days; one more needed"} << QStringList{"due", "due"};
    QTest::newRow("an office day planned")
        << std::vector{planned("2025-03-20", true)} << 40.0 << 0.0
        << QStringList{days, "Days target, on plan: 13 of 13 office days; target met"} << QStringList{"due", "met"};
    QTest::newRow("today planned, not yet confirmed")
        << std::vector{planned("2025-03-19", true)} << 40.0 << 0.0
        << QStringList{days, "Days target, on plan: 13 of 13 office days; target met"} << QStringList{"due", "met"};
    QTest::newRow("more than enough planned, a weekend day among them")
        << std::vector{planned("2025-03-20", true), planned("2025-03-22", true), planned("2025-03-24", true)} << 40.0
        << 60.0
        << QStringList{days, "Days target, on plan: 15 of 13 office days; target met", weekdays,
                       "Weekdays target, on plan: 14 of 13 office weekdays; target met"}
        << QStringList{"due", "met", "due", "met"};
    QTest::newRow("a weekend day only counts for the days target")
        << std::vector{planned("2025-03-22", true)} << 50.0 << 60.0
        << QStringList{"Days target: 4 of 13 open days needed", "Days target, on plan: 13 of 16 office days; 3 more needed",
                       weekdays, "Weekdays target, on plan: 12 of 13 office weekdays; one more needed"}
        << QStringList{"due", "due", "due", "due"};
    QTest::newRow("plans in the past and next month: no plan part")
        << std::vector{planned("2025-03-10", true), planned("2025-04-01", true)} << 40.0 << 0.0 << QStringList{days}
        << QStringList{"due"};
    // A day recorded beside its plan (a copy) is recorded: the plan is no
    // part of the forecast, and the day is not open any more.
    QTest::newRow("a plan beside a recorded day")
        << std::vector{planned("2025-03-20", true), DaySummary{"2025-03-20", false}} << 40.0 << 0.0
        << QStringList{"Days target: 1 of 12 open days needed"} << QStringList{"due"};
}

void TstPlanFigures::forecastWithPlans()
{
    QFETCH(std::vector<DaySummary>, plans);
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, lineTones);
    const std::vector<DaySummary> entries = with(recorded(), plans);
    const QDate today(2025, 3, 19);
    const auto forecast = computeForecast(entries, "2025-03", today, daysTarget, weekdaysTarget);
    QVERIFY(forecast);
    QCOMPARE(texts(forecastLines(*forecast)), lines);
    QCOMPARE(tones(forecastLines(*forecast)), lineTones);
    // The policy's overload gives the same as specified.
    const auto underRules = computeForecast(entries, "2025-03", today, daysTarget, weekdaysTarget, AttendanceRules{});
    QVERIFY(underRules);
    QCOMPARE(texts(forecastLines(*underRules)), lines);
}

void TstPlanFigures::forecastPlanUnderPolicy()
{
    // On working days a planned holiday is no office day of the plan.
    const std::vector<DaySummary> entries =
        with(recorded(), {planned("2025-03-21", true), planned("2025-03-25", true)});
    const QDate today(2025, 3, 19);
    const auto forecast = computeForecast(entries, "2025-03", today, 40, 0, workingDaysRules());
    QVERIFY(forecast);
    QVERIFY(forecast->daysPlan);
    const PeriodFigures month = computeMonthFigures(recorded(), "2025-03", workingDaysRules(), 40, 0, today);
    QCOMPARE(forecast->daysPlan->office, month.stats.officeDays + 1);
    QCOMPARE(forecast->daysPlan->target, month.targets.targetDays);
    QVERIFY(forecast->week);
    QCOMPARE(forecast->week, computeWeek(recorded(), today, workingDaysRules()));
}

QTEST_GUILESS_MAIN(TstPlanFigures)
#include "tst_planfigures.moc"
