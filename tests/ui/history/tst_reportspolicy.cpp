#include "support/UiFixture.h"
#include "ui/ModelRows.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/day/OfficeFigures.h"
#include "ui/history/ReportsModel.h"
#include "ui/records/AttendanceReport.h"
#include "ui/records/OfficeForecast.h"
#include "ui/records/OfficeStatsQml.h"
#include "ui/records/UseDays.h"

#include <QSignalSpy>
#include <QTest>

#include <unicode/locid.h>

using namespace morvanta;
using morvanta::testing::UiFixture;

namespace {

DaySummary office(const char *id)
{
    return DaySummary{.id = id, .inOffice = true};
}
DaySummary remote(const char *id)
{
    return DaySummary{.id = id, .inOffice = false};
}
DaySummary sick(const char *id)
{
    return DaySummary{.id = id, .inOffice = true, .dayType = QStringLiteral("sick")};
}

// The worked example (January 2025: ten days, six in the office; February:
// three office weekdays) with Thursday 9 January a sick day, newest first.
std::vector<DaySummary> example()
{
    return {office("2025-02-05"), office("2025-02-04"), office("2025-02-03"), remote("2025-01-14"),
            DaySummary{.id = "2025-01-13", .inOffice = std::nullopt},        sick("2025-01-09"),
            remote("2025-01-10"), office("2025-01-08"), office("2025-01-07"), office("2025-01-06"),
            office("2025-01-04"), office("2025-01-03"), office("2025-01-02")};
}

AttendanceRules workingDaysRules(int perWeek)
{
    AttendanceRules rules;
    rules.policy.basis = AttendanceBasis::WorkingDays;
    rules.policy.officeDaysPerWeek = perWeek;
    rules.holidays = {{"2025-01-01", "New Year's Day"}, {"2025-01-20", "Civil Rights Day"}};
    return rules;
}

QStringList texts(const QVariantList &lines)
{
    QStringList out;
    for (const QVariant &line : lines)
        out << line.toMap().value("text").toString() + " / " + line.toMap().value("tone").toString();
    return out;
}

Json dayRecord(bool inOffice, const char *type = "work")
{
    return Json{{"inOffice", inOffice}, {"dayType", type}, {"tasks", Json::array()}, {"blockers", Json::array()},
                {"questions", Json::array()}};
}

} // namespace

class TestReportsPolicy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultRulesChangeNothing();
    void workingDaysAndWeeks();
    void quartersAndYear();
    void followsTheStoredPolicyAndHolidays();
    void commandLineReportMatchesTheTable();
    void officePanel();
    void officePanelAbsenceOfTheShownDay();
    void forecastUnderThePolicy();
    void qmlFigures();
};

void TestReportsPolicy::initTestCase()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    QVERIFY(U_SUCCESS(status));
}

void TestReportsPolicy::defaultRulesChangeNothing()
{
    // Holidays alone, with the default policy: every specified figure,
    // column and cell stays.
    ReportsModel plain;
    ReportsModel withHolidays;
    for (ReportsModel *model : {&plain, &withHolidays}) {
        model->setToday("2025-02-10");
        model->setSummaries(example());
        model->setDaysTarget(40);
        model->setWeekdaysTarget(60);
    }
    AttendanceRules holidaysOnly = workingDaysRules(0);
    holidaysOnly.policy = {};
    withHolidays.setRules(holidaysOnly);
    QCOMPARE(withHolidays.columns(), plain.columns());
    QCOMPARE(withHolidays.widestCells(), plain.widestCells());
    QCOMPARE(withHolidays.forecast(), plain.forecast());
    QVERIFY(withHolidays.weekDue().isNull());
    QVERIFY(!withHolidays.showWeeksColumn());
    for (int row = 0; row < plain.rowCount(); ++row)
        QCOMPARE(modelRow(withHolidays, row).value("cells"), modelRow(plain, row).value("cells"));
    QCOMPARE(withHolidays.yearRow().toMap().value("cells"), plain.yearRow().toMap().value("cells"));
    // The sick day counts in the office as specified: 7/10.
    QCOMPARE(modelRow(plain, 1).value("cells").toStringList(),
             (QStringList{"January 2025", "7/10", "70.0%", "13", "6", "26.1%", "14", "8"}));
    // The formulas are there as specified too.
    QCOMPARE(modelRow(plain, 1).value("descriptions").toStringList().value(3),
             QStringLiteral("40 % of 31 calendar days = 12.4, rounded up to 13"));
    QCOMPARE(modelRow(withHolidays, 1).value("holidays").toInt(), 2);
}

void TestReportsPolicy::workingDaysAndWeeks()
{
    ReportsModel model;
    model.setToday("2025-02-10"); // a Monday
    model.setSummaries(example());
    model.setDaysTarget(40);
    model.setWeekdaysTarget(60);
    QSignalSpy changed(&model, &ReportsModel::reportChanged);
    model.setRules(workingDaysRules(3));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.basis(), QStringLiteral("workingDays"));
    QCOMPARE(model.notice(), QString());
    QVERIFY(model.showWeeksColumn());
    QCOMPARE(model.columns(), (QStringList{"Month", "Office Days", "% of Days", "Target Days", "Days Due",
                                           "% of Weekdays", "Target Weekdays", "Weekdays Due", "Weeks Met"}));

    // January: 9 recorded days, 28 days and 20 working days counted.
    const QVariantMap january = modelRow(model, 1);
    QCOMPARE(january.value("cells").toStringList(),
             (QStringList{"January 2025", "6/9", "66.7%", "12", "6", "25.0%", "12", "7", "2/5"}));
    QCOMPARE(january.value("monthDays").toInt(), 28);
    QCOMPARE(january.value("monthWeekdays").toInt(), 20);
    QCOMPARE(january.value("holidays").toInt(), 2);
    QCOMPARE(january.value("workingDays").toInt(), 20);
    QCOMPARE(january.value("weeksMet").toInt(), 2);
    QCOMPARE(january.value("weeks").toInt(), 5);
    const QStringList descriptions = january.value("descriptions").toStringList();
    QCOMPARE(descriptions.size(), model.columns().size());
    QCOMPARE(descriptions, (QStringList{
                               "",
                               "6 office days of the 9 recorded days (1 absence day left out)",
                               "6 office days as a share of the 9 recorded days (1 absence day left out)",
                               "40 % of 28 days (31 calendar days \u2212 2 holidays \u2212 1 absence day) = 11.2, "
                               "rounded up to 12",
                               "12 target days \u2212 6 office days = 6",
                               "5 office weekdays as a share of the 20 working days (23 weekdays \u2212 2 holidays "
                               "\u2212 1 absence day)",
                               "60 % of 20 working days (23 weekdays \u2212 2 holidays \u2212 1 absence day) = 12",
                               "12 target weekdays \u2212 5 office weekdays = 7",
                               "2 of the 5 weeks so far had their 3 office days (fewer in a week with holidays or "
                               "absences)",
                           }));
    // February: the week of the 3rd met, the week of the 10th begun.
    QCOMPARE(modelRow(model, 0).value("cells").toStringList().last(), QStringLiteral("1/2"));

    // This week: nothing yet of three.
    const QVariantMap week = model.weekDue().toMap();
    QCOMPARE(week.value("text").toString(), QStringLiteral("3 more office days this week"));
    QCOMPARE(week.value("due").toInt(), 3);
    QCOMPARE(week.value("tone").toString(), QStringLiteral("due"));
    QCOMPARE(week.value("description").toString(),
             QStringLiteral("this week's target: 3 office days; 0 office days so far"));
    // The forecast ends with it.
    QCOMPARE(texts(model.forecast().toMap().value("lines").toList()).last(),
             QStringLiteral("3 more office days this week / due"));

    // Another year shown: no week due.
    model.setSummaries({office("2024-03-04"), office("2025-01-02")});
    model.setSelectedYear("2024");
    QVERIFY(model.weekDue().isNull());
}

void TestReportsPolicy::quartersAndYear()
{
    ReportsModel model;
    model.setToday("2025-04-02");
    std::vector<DaySummary> days = example();
    days.insert(days.begin(), office("2025-04-01"));
    model.setSummaries(days);
    model.setDaysTarget(40);
    model.setRules(workingDaysRules(0));

    const QVariantList quarters = model.quarterRows();
    QCOMPARE(quarters.size(), 2);
    const QVariantMap second = quarters[0].toMap();
    const QVariantMap first = quarters[1].toMap();
    QCOMPARE(second.value("quarterId").toString(), QStringLiteral("2025-Q2"));
    QCOMPARE(second.value("label").toString(), QStringLiteral("Q2 2025"));
    QCOMPARE(first.value("quarterId").toString(), QStringLiteral("2025-Q1"));
    // January 6/9 with 12 target days, February 3/3 with 12 (28 days).
    QCOMPARE(first.value("cells").toStringList(),
             (QStringList{"Q1 2025", "9/12", "75.0%", "24", "15"}));
    QCOMPARE(first.value("descriptions").toStringList().value(3),
             QStringLiteral("the recorded months' targets added up: 12 + 12 = 24"));
    QCOMPARE(first.value("descriptions").toStringList().value(4),
             QStringLiteral("the recorded months' dues added up: 6 + 9 = 15"));
    QVERIFY(first.value("weeks").isNull()); // no weekly target

    // The year row is the sum of the quarters.
    const QVariantMap year = model.yearRow().toMap();
    QCOMPARE(year.value("label").toString(), QStringLiteral("Year to date"));
    QCOMPARE(year.value("officeDays").toInt(), first.value("officeDays").toInt() + second.value("officeDays").toInt());
    QCOMPARE(year.value("targetDays").toInt(), first.value("targetDays").toInt() + second.value("targetDays").toInt());
    QCOMPARE(year.value("daysDue").toInt(), first.value("daysDue").toInt() + second.value("daysDue").toInt());
    QCOMPARE(year.value("holidays").toInt(), 2);
}

void TestReportsPolicy::followsTheStoredPolicyAndHolidays()
{
    UiFixture f;
    f.store.configure();
    f.putRecord("days", "2025-01-02", dayRecord(true).dump());
    f.putRecord("days", "2025-01-09", dayRecord(true, "sick").dump());
    // A policy record of a newer version.
    f.putRecord("policy", "attendance", R"({"basis": "calendarWeeks", "officeDaysPerWeek": 3})");
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    UsePolicy policy(f.writes);
    f.waitIdle();

    ReportsModel model;
    model.setToday("2025-01-15");
    model.setDaysTarget(40);
    model.setDayList(&days);
    model.setHolidays(&holidays);
    model.setPolicy(&policy);
    QVERIFY2(model.notice().contains("\"calendarWeeks\""), qPrintable(model.notice()));
    QCOMPARE(model.basis(), QStringLiteral("specified"));
    QVERIFY(!model.showWeeksColumn());
    QCOMPARE(modelRow(model, 0).value("cells").toStringList(),
             (QStringList{"January 2025", "2/2", "100.0%", "13", "11"}));

    // Choosing working days and adding a holiday: the table follows.
    QSignalSpy changed(&model, &ReportsModel::reportChanged);
    policy.save(AttendanceBasis::WorkingDays, 0, UsePolicy::Done());
    f.waitIdle();
    QCOMPARE(model.notice(), QString());
    QCOMPARE(modelRow(model, 0).value("cells").toStringList(),
             (QStringList{"January 2025", "1/1", "100.0%", "12", "11"})); // 30 days: 12
    holidays.add("2025-01-01", "New Year's Day", UseHolidays::Done());
    f.waitIdle();
    QCOMPARE(modelRow(model, 0).value("cells").toStringList(),
             (QStringList{"January 2025", "1/1", "100.0%", "12", "11"})); // 29 days: 11.6, still 12
    QCOMPARE(modelRow(model, 0).value("monthDays").toInt(), 29);
    QVERIFY(changed.count() >= 2);
}

void TestReportsPolicy::commandLineReportMatchesTheTable()
{
    // The figures of `morvanta --report --json` are those of the Reports
    // table for the same records: the month, the quarter and the year.
    UiFixture f;
    f.store.configure();
    for (const DaySummary &day : example())
        f.putRecord("days", day.id.toStdString(),
                    dayRecord(day.isInOffice(), day.isAbsence() ? "sick" : "work").dump());
    f.putRecord("holidays", "2025-01-01", R"({"name": "New Year's Day"})");
    f.putRecord("holidays", "2025-01-20", R"({"name": "Civil Rights Day"})");
    f.putRecord("policy", "attendance", R"({"basis": "workingDays", "officeDaysPerWeek": 3})");
    Json settings = f.storedSettings();
    settings["inOfficeTargetDays"] = 40;
    settings["inOfficeTargetWeekdays"] = 60;
    morvanta::testing::TempStore::writeFile(f.store.settingsFile(), settings.dump());
    UseDays days(f.writes);
    UseHolidays holidays(f.writes);
    UsePolicy policy(f.writes);
    f.waitIdle();

    ReportsModel model;
    model.setToday("2025-02-10");
    model.setDaysTarget(40);
    model.setWeekdaysTarget(60);
    model.setDayList(&days);
    model.setHolidays(&holidays);
    model.setPolicy(&policy);
    QCOMPARE(model.basis(), QStringLiteral("workingDays"));

    const QStringList keys{"recordedDays", "officeDays", "officeWeekdays", "monthDays", "monthWeekdays", "targetDays",
                           "daysDue", "targetWeekdays", "weekdaysDue", "holidays", "workingDays", "weeksMet", "weeks"};
    const auto compareWith = [&](const char *period, const QVariantMap &row) {
        const auto parsed = QString::fromLatin1(period).contains('Q')
                                ? ReportPeriod::parseQuarter(period)
                                : (QString::fromLatin1(period).size() == 4 ? ReportPeriod::parseYear(period)
                                                                           : ReportPeriod::parseMonth(period));
        const AttendanceReportRun run = runAttendanceReport(parsed, true, QDate(2025, 2, 10));
        QCOMPARE(run.exitCode, 0);
        const Json report = Json::parse(run.output);
        QCOMPARE(QString::fromStdString(report.at("basis").get<std::string>()), model.basis());
        for (const QString &key : keys)
            QCOMPARE(QString::number(report.at(key.toStdString()).get<int>()) + " " + key,
                     QString::number(row.value(key).toInt()) + " " + key);
    };
    compareWith("2025-01", modelRow(model, 1));
    compareWith("2025-02", modelRow(model, 0));
    compareWith("2025-Q1", model.quarterRows().first().toMap());
    compareWith("2025", model.yearRow().toMap());
    // This week's due, in February: the same too.
    const Json february = Json::parse(runAttendanceReport(ReportPeriod::parseMonth("2025-02"), true, QDate(2025, 2, 10)).output);
    QCOMPARE(february.at("weekDue").get<int>(), model.weekDue().toMap().value("due").toInt());
}

void TestReportsPolicy::officePanel()
{
    OfficeFigures figures;
    figures.setToday("2025-01-15"); // a Wednesday
    figures.setDays(example());
    figures.setDateId("2025-01-20");
    figures.setInOffice(false);
    figures.setDaysTarget(40);
    // As specified, without a policy: every line has its formula.
    const QVariantList plainRows = figures.rows();
    QCOMPARE(plainRows.first().toMap().value("description").toString(),
             QStringLiteral("7 office days of the 11 recorded days"));
    QCOMPARE(figures.holidayName(), QString());

    figures.setRules(workingDaysRules(3));
    QCOMPARE(figures.holidayName(), QStringLiteral("Civil Rights Day"));
    QStringList lines;
    for (const QVariant &row : figures.rows()) {
        const QVariantMap map = row.toMap();
        lines << (map.value("divider").toBool() ? QStringLiteral("---")
                                                : map.value("name").toString() + " " + map.value("value").toString());
    }
    // The 20th is recorded remote: 10 recorded days, 28 counted; the year
    // adds February's three office days (12 target days, 9 due). Of the
    // three weeks begun by the 15th the first two were met; the week of the
    // 13th has no office day yet.
    QCOMPARE(lines, (QStringList{"Office days 6/10", "% of days 60.0%", "Target days 12", "Days due 6",
                                 "YTD % of days 69.2%", "YTD days due 15", "---", "Weeks met 2/3",
                                 "Due this week 3"}));
    const QVariantMap due = figures.rows().last().toMap();
    QCOMPARE(due.value("tone").toString(), QStringLiteral("due"));
    QCOMPARE(due.value("description").toString(),
             QStringLiteral("this week's target: 3 office days; 0 office days so far"));
    QCOMPARE(figures.rows()[4].toMap().value("description").toString(),
             QStringLiteral("9 office days as a share of the 13 recorded days (1 absence day left out)"));
    QCOMPARE(texts(figures.forecast()).last(), QStringLiteral("3 more office days this week / due"));

    // Another month shown: its weeks, no week due.
    figures.setDateId("2025-02-04");
    QVERIFY(!figures.rows().isEmpty());
    QCOMPARE(figures.rows().last().toMap().value("name").toString(), QStringLiteral("Weeks met"));
}

void TestReportsPolicy::officePanelAbsenceOfTheShownDay()
{
    // The shown day taken as a sick day leaves the counts on working days,
    // and changes nothing as specified.
    OfficeFigures figures;
    figures.setToday("2025-01-15");
    figures.setDays(example());
    figures.setDateId("2025-01-15");
    figures.setInOffice(true);
    figures.setDaysTarget(40);
    figures.setRules(workingDaysRules(0));
    QCOMPARE(figures.rows().first().toMap().value("value").toString(), QStringLiteral("7/10"));
    figures.setDayType("sick");
    QCOMPARE(figures.rows().first().toMap().value("value").toString(), QStringLiteral("6/9"));
    figures.setRules(AttendanceRules{});
    QCOMPARE(figures.rows().first().toMap().value("value").toString(), QStringLiteral("8/11"));
}

void TestReportsPolicy::forecastUnderThePolicy()
{
    // Today Monday 20 January 2025, a holiday; nothing recorded from the
    // 15th on. Open from the 20th: 12 dates, 10 weekdays; on working days
    // the 20th is not open.
    const std::vector<DaySummary> days = example();
    const QDate today(2025, 1, 20);
    AttendanceRules specified = workingDaysRules(0);
    specified.policy = {};
    QCOMPARE(computeOpenDays(days, today, specified), (OpenDays{12, 10}));
    QCOMPARE(computeOpenDays(days, today, workingDaysRules(0)), (OpenDays{11, 9}));
    const auto asSpecified = computeForecast(days, "2025-01", today, 40, 60, specified);
    QCOMPARE(asSpecified, computeForecast(days, "2025-01", today, 40, 60));
    const auto working = computeForecast(days, "2025-01", today, 40, 60, workingDaysRules(2));
    QVERIFY(working);
    QCOMPARE(working->days, (TargetForecast{6, 11, ForecastState::Needs}));
    QCOMPARE(working->weekdays, (TargetForecast{7, 9, ForecastState::Needs}));
    QVERIFY(working->week);
    QCOMPARE(working->week->target, 1); // 2 less the holiday
    QCOMPARE(texts(forecastLines(*working)),
             (QStringList{"Days target: 6 of 11 open days needed / due",
                          "Weekdays target: 7 of 9 open weekdays needed / due",
                          "1 more office day this week / due"}));
    // A weekly target alone still gives a forecast.
    const auto weekOnly = computeForecast(days, "2025-01", today, 0, 0, workingDaysRules(2));
    QVERIFY(weekOnly);
    QVERIFY(!weekOnly->days && !weekOnly->weekdays);
    QCOMPARE(texts(forecastLines(*weekOnly)), QStringList{"1 more office day this week / due"});
}

void TestReportsPolicy::qmlFigures()
{
    OfficeStatsQml qml;
    QVariantList entries;
    for (const DaySummary &d : example())
        entries << daySummaryToVariant(d);
    const QVariantMap january =
        qml.computeFigures(entries, "2025-01", QVariantList{"2025-01-01", "2025-01-20"},
                           {{"basis", "workingDays"}, {"officeDaysPerWeek", 3}}, 40, 60, "2025-02-10")
            .toMap();
    QCOMPARE(january.value("recordedDays").toInt(), 9);
    QCOMPARE(january.value("monthDays").toInt(), 28);
    QCOMPARE(january.value("targetDays").toInt(), 12);
    QCOMPARE(january.value("workingDays").toInt(), 20);
    QCOMPARE(january.value("weeksMet").toInt(), 2);
    QCOMPARE(january.value("weeks").toInt(), 5);
    QCOMPARE(january.value("basis").toString(), QStringLiteral("workingDays"));
    QCOMPARE(january.value("formulas").toMap().value("daysDue").toString(),
             QStringLiteral("12 target days \u2212 6 office days = 6"));
    // A policy map of a newer version: the specified figures and a problem.
    const QVariantMap newer =
        qml.computeFigures(entries, "2025-01", QVariantMap{{"2025-01-01", "New Year"}}, {{"basis", "monthly"}}, 40, 60,
                           "2025-02-10")
            .toMap();
    QCOMPARE(newer.value("recordedDays").toInt(), 10);
    QCOMPARE(newer.value("basis").toString(), QStringLiteral("specified"));
    QVERIFY(!newer.value("problem").toString().isEmpty());
    QCOMPARE(qml.computeFigures(entries, "2025-Q3", {}, {}, 40, 60, "2025-02-10"), QVariant::fromValue(nullptr));
    QCOMPARE(qml.computeFigures(entries, "2025-Q1", {}, {}, 40, 60, "2025-02-10").toMap().value("officeDays").toInt(),
             10);
    QVERIFY(qml.computeFigures(entries, "January", {}, {}, 40, 60, "").isNull());
    QCOMPARE(qml.weekDueText(1), QStringLiteral("1 more office day this week"));
}

QTEST_GUILESS_MAIN(TestReportsPolicy)
#include "tst_reportspolicy.moc"
