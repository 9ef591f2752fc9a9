#include "ui/records/Attendance.h"
#include "ui/records/AttendancePolicy.h"
#include "ui/records/DayRecord.h"

#include "support/JsonCompare.h"

#include <QTest>

#include <vector>

using namespace morvanta;

namespace {

DaySummary office(const char *id)
{
    return DaySummary{.id = id, .inOffice = true};
}
DaySummary remote(const char *id)
{
    return DaySummary{.id = id, .inOffice = false};
}
DaySummary unset(const char *id)
{
    return DaySummary{.id = id, .inOffice = std::nullopt};
}
// An absence as the day editor stores it: the day type also puts the day
// in the office.
DaySummary sick(const char *id)
{
    return DaySummary{.id = id, .inOffice = true, .dayType = QStringLiteral("sick")};
}
DaySummary leave(const char *id)
{
    return DaySummary{.id = id, .inOffice = true, .dayType = QStringLiteral("annual-leave")};
}

// The worked example of the office statistics: January 2025, ten days, six
// in the office (one of them Saturday the 4th); February 2025, three office
// weekdays.
std::vector<DaySummary> workedExample()
{
    return {
        office("2025-02-05"), office("2025-02-04"), office("2025-02-03"),
        remote("2025-01-14"), unset("2025-01-13"),  remote("2025-01-10"), remote("2025-01-09"),
        office("2025-01-08"), office("2025-01-07"), office("2025-01-06"), office("2025-01-04"),
        office("2025-01-03"), office("2025-01-02"),
    };
}

// The same, with Thursday the 9th a sick day instead of a remote one.
std::vector<DaySummary> workedExampleWithSickDay()
{
    std::vector<DaySummary> days = workedExample();
    for (DaySummary &day : days) {
        if (day.id == QLatin1String("2025-01-09"))
            day = sick("2025-01-09");
    }
    return days;
}

// New Year's Day (Wednesday) and Monday the 20th.
HolidayMap twoJanuaryHolidays()
{
    return {{"2025-01-01", "New Year's Day"}, {"2025-01-20", "Civil Rights Day"}};
}

AttendanceRules rules(AttendanceBasis basis, HolidayMap holidays = {}, int perWeek = 0)
{
    AttendanceRules out;
    out.policy.basis = basis;
    out.policy.officeDaysPerWeek = perWeek;
    out.holidays = std::move(holidays);
    return out;
}

const AttendanceBasis specified = AttendanceBasis::Specified;
const AttendanceBasis workingDays = AttendanceBasis::WorkingDays;

// The figures compared at once: the five counts, the four targets, then
// holidays, holiday weekdays, absence days, absence weekdays, working days.
using Figures = QList<int>;
Figures figuresOf(const PeriodFigures &f)
{
    return {f.stats.recordedDays,    f.stats.officeDays,   f.stats.officeWeekdays,  f.stats.monthDays,
            f.stats.monthWeekdays,   f.targets.targetDays, f.targets.daysDue,       f.targets.targetWeekdays,
            f.targets.weekdaysDue,   f.holidays,           f.holidayWeekdays,       f.absenceDays,
            f.absenceWeekdays,       f.workingDays};
}

const QDate aLaterDay(2025, 12, 31);

} // namespace

Q_DECLARE_METATYPE(AttendanceBasis)
Q_DECLARE_METATYPE(AttendanceRules)

class TestAttendance : public QObject {
    Q_OBJECT
private slots:
    void monthFigures_data();
    void monthFigures();
    void specifiedIsTheOfficeStatistics();
    void weeks_data();
    void weeks();
    void weeksSoFar_data();
    void weeksSoFar();
    void periodSums();
    void policyRecord_data();
    void policyRecord();
    void damagedPolicyGivesSpecifiedFigures();
    void policyRecordToStore();
    void formulas_data();
    void formulas();
    void weekTexts_data();
    void weekTexts();
    void formulaNumbers_data();
    void formulaNumbers();
};

void TestAttendance::monthFigures_data()
{
    QTest::addColumn<std::vector<DaySummary>>("entries");
    QTest::addColumn<AttendanceRules>("rules");
    QTest::addColumn<Figures>("expected");

    // 40 % of 31 = 12.4 → 13, due 7; 60 % of 23 = 13.8 → 14, due 9.
    QTest::newRow("worked example, as specified")
        << workedExample() << rules(specified) << Figures{10, 6, 5, 31, 23, 13, 7, 14, 9, 0, 0, 0, 0, 23};
    QTest::newRow("as specified, holidays change no figure")
        << workedExample() << rules(specified, twoJanuaryHolidays())
        << Figures{10, 6, 5, 31, 23, 13, 7, 14, 9, 2, 2, 0, 0, 21};
    // The sick day is an office day as specified: 7 office days, due 6.
    QTest::newRow("as specified, a sick day counts as an office day")
        << workedExampleWithSickDay() << rules(specified, twoJanuaryHolidays())
        << Figures{10, 7, 6, 31, 23, 13, 6, 14, 8, 2, 2, 1, 1, 20};
    // 9 recorded days, 6 office days; 31 − 2 − 1 = 28 days, 40 % = 11.2 →
    // 12, due 6; 23 − 2 − 1 = 20 working days, 60 % = 12, due 7.
    QTest::newRow("two holidays and a sick day on working days")
        << workedExampleWithSickDay() << rules(workingDays, twoJanuaryHolidays())
        << Figures{9, 6, 5, 28, 20, 12, 6, 12, 7, 2, 2, 1, 1, 20};
    QTest::newRow("working days without holidays or absences are the specified figures")
        << workedExample() << rules(workingDays) << Figures{10, 6, 5, 31, 23, 13, 7, 14, 9, 0, 0, 0, 0, 23};
    // Saturday the 4th is a holiday: the month loses a day, the weekdays
    // none; the office day on it is still an office day.
    QTest::newRow("a holiday on a weekend")
        << workedExample() << rules(workingDays, {{"2025-01-04", "Weekend fair"}})
        << Figures{10, 6, 5, 30, 23, 12, 6, 14, 9, 1, 0, 0, 0, 23};
    // Annual leave on a holiday counts once, as the holiday.
    QTest::newRow("leave on a holiday counts once")
        << std::vector<DaySummary>{leave("2025-01-01"), office("2025-01-02")}
        << rules(workingDays, twoJanuaryHolidays()) << Figures{1, 1, 1, 29, 21, 12, 11, 13, 12, 2, 2, 0, 0, 21};
    // Leave on Sunday the 12th: not a weekday, so only the days lose it.
    QTest::newRow("leave on a weekend")
        << std::vector<DaySummary>{leave("2025-01-12"), office("2025-01-13")} << rules(workingDays)
        << Figures{1, 1, 1, 30, 23, 12, 11, 14, 13, 0, 0, 1, 0, 23};
    QTest::newRow("holidays of another month do not count")
        << workedExample() << rules(workingDays, {{"2024-12-25", "Christmas"}, {"2025-02-03", "Other"}})
        << Figures{10, 6, 5, 31, 23, 13, 7, 14, 9, 0, 0, 0, 0, 23};
    QTest::newRow("an empty month on working days")
        << std::vector<DaySummary>{} << rules(workingDays, twoJanuaryHolidays())
        << Figures{0, 0, 0, 29, 21, 12, 12, 13, 13, 2, 2, 0, 0, 21};
}

void TestAttendance::monthFigures()
{
    QFETCH(std::vector<DaySummary>, entries);
    QFETCH(AttendanceRules, rules);
    QFETCH(Figures, expected);
    const PeriodFigures figures = computeMonthFigures(entries, QStringLiteral("2025-01"), rules, 40, 60, aLaterDay);
    QCOMPARE(figuresOf(figures), expected);
    QCOMPARE(figures.months, 1);
    QVERIFY(!figures.weeks); // no weekly target
}

void TestAttendance::specifiedIsTheOfficeStatistics()
{
    // As specified, for every month of the example and every target pair,
    // the figures are exactly computeMonthStats and computeTargets, with
    // holidays, absences and a weekly target around.
    std::vector<DaySummary> entries = workedExampleWithSickDay();
    entries.push_back(leave("2025-03-03"));
    entries.push_back(unset("2025-03-01"));
    const AttendanceRules withAll = rules(specified, {{"2025-01-01", "a"}, {"2025-03-03", "b"}, {"2025-02-08", "c"}}, 3);
    for (const char *month : {"2025-01", "2025-02", "2025-03", "2025-04"}) {
        for (const auto &[days, weekdays] : {std::pair{40.0, 60.0}, {0.0, 0.0}, {33.3, 100.0}, {0.1, 12.5}}) {
            const PeriodFigures f = computeMonthFigures(entries, QLatin1String(month), withAll, days, weekdays, aLaterDay);
            const MonthStats stats = computeMonthStats(entries, QLatin1String(month));
            QCOMPARE(f.stats, stats);
            QCOMPARE(f.targets, computeTargets(stats, days, weekdays));
        }
    }
}

void TestAttendance::weeks_data()
{
    QTest::addColumn<std::vector<DaySummary>>("entries");
    QTest::addColumn<HolidayMap>("holidays");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QList<int>>("expected"); // target, holiday weekdays, absence weekdays, office days, due

    // Monday 30 December 2024 to Sunday 5 January 2025.
    const std::vector<DaySummary> acrossYear{office("2024-12-30"), remote("2024-12-31"), office("2025-01-02"),
                                             sick("2025-01-03"), office("2025-01-05")};
    QTest::newRow("a week across the year's end, seen from December")
        << acrossYear << HolidayMap{} << QDate(2024, 12, 31) << QList<int>{2, 0, 1, 3, 0};
    QTest::newRow("the same week with New Year's Day, seen from January")
        << acrossYear << HolidayMap{{"2025-01-01", "New Year's Day"}} << QDate(2025, 1, 5) << QList<int>{1, 1, 1, 3, 0};
    QTest::newRow("a week with nothing recorded")
        << acrossYear << HolidayMap{} << QDate(2025, 1, 8) << QList<int>{3, 0, 0, 0, 3};
    // A holiday on Saturday does not lower the target.
    QTest::newRow("a holiday on a weekend")
        << std::vector<DaySummary>{office("2025-01-06")} << HolidayMap{{"2025-01-11", "Saturday fair"}}
        << QDate(2025, 1, 9) << QList<int>{3, 0, 0, 1, 2};
    // Three holidays and a day of leave: the target stops at 0.
    QTest::newRow("the target never goes below 0")
        << std::vector<DaySummary>{leave("2025-12-22")}
        << HolidayMap{{"2025-12-24", "a"}, {"2025-12-25", "b"}, {"2025-12-26", "c"}} << QDate(2025, 12, 28)
        << QList<int>{0, 3, 1, 0, 0};
    // An absence counts as an office day in no basis of the weekly target.
    QTest::newRow("absences are not office days")
        << std::vector<DaySummary>{sick("2025-01-06"), leave("2025-01-07"), office("2025-01-08")} << HolidayMap{}
        << QDate(2025, 1, 6) << QList<int>{1, 0, 2, 1, 0};
}

void TestAttendance::weeks()
{
    QFETCH(std::vector<DaySummary>, entries);
    QFETCH(HolidayMap, holidays);
    QFETCH(QDate, day);
    QFETCH(QList<int>, expected);
    const WeekFigures week = computeWeek(entries, day, rules(workingDays, holidays, 3));
    QCOMPARE(week.monday.dayOfWeek(), 1);
    QVERIFY(week.monday <= day && day < week.monday.addDays(7));
    QCOMPARE((QList<int>{week.target, week.holidayWeekdays, week.absenceWeekdays, week.officeDays, week.due}), expected);
    QCOMPARE(week.met(), expected[4] == 0);
    // The weekly target is the same under either basis.
    QCOMPARE(computeWeek(entries, day, rules(specified, holidays, 3)), week);
}

void TestAttendance::weeksSoFar_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("met");
    QTest::addColumn<int>("weeks");

    // December 2024 has the weeks of Thursdays 5, 12, 19 and 26; the week
    // of Monday the 30th belongs to January 2025 (its Thursday is 2
    // January), and so does the week of Monday 27 January, which ends in
    // February. In the entries below the week of 2 December has three office
    // days, the week of 30 December two with New Year's Day lowering its
    // target to two, and the week of 27 January three, two of them in
    // February.
    QTest::newRow("December, all past") << "2024-12" << QDate(2025, 6, 1) << 1 << 4;
    QTest::newRow("January, all past: the weeks across both ends are January's")
        << "2025-01" << QDate(2025, 6, 1) << 2 << 5;
    QTest::newRow("February starts with the week of the 3rd") << "2025-02" << QDate(2025, 6, 1) << 0 << 4;
    QTest::newRow("January seen on Wednesday the 8th: two weeks begun")
        << "2025-01" << QDate(2025, 1, 8) << 1 << 2;
    QTest::newRow("January seen on Sunday 29 December: none begun") << "2025-01" << QDate(2024, 12, 29) << 0 << 0;
    QTest::newRow("January seen on Monday 30 December: one begun, its days recorded ahead")
        << "2025-01" << QDate(2024, 12, 30) << 1 << 1;
}

void TestAttendance::weeksSoFar()
{
    QFETCH(QString, month);
    QFETCH(QDate, today);
    QFETCH(int, met);
    QFETCH(int, weeks);
    const std::vector<DaySummary> entries{
        office("2024-12-02"), office("2024-12-03"), office("2024-12-04"),                       // met
        office("2024-12-10"),                                                                   // not met
        office("2024-12-30"), office("2025-01-02"),                                             // met (target 2)
        office("2025-01-27"), office("2025-02-01"), office("2025-02-02"),                       // met
    };
    const AttendanceRules weekly = rules(workingDays, {{"2025-01-01", "New Year's Day"}}, 3);
    QCOMPARE(computeWeeksSoFar(entries, month, weekly, today), (WeeksSoFar{met, weeks}));
    // The month's figures carry the same weeks.
    const PeriodFigures figures = computeMonthFigures(entries, month, weekly, 0, 0, today);
    QVERIFY(figures.weeks);
    QCOMPARE(*figures.weeks, (WeeksSoFar{met, weeks}));
}

void TestAttendance::periodSums()
{
    std::vector<DaySummary> entries = workedExampleWithSickDay();
    entries.push_back(office("2025-04-01"));
    const AttendanceRules working = rules(workingDays, twoJanuaryHolidays(), 3);
    const QDate today(2025, 4, 2);

    // The first quarter sums January and February (March has no record).
    const auto quarter = computePeriodFigures(entries, *ReportPeriod::parseQuarter("2025-Q1"), working, 40, 60, today);
    QVERIFY(quarter);
    const PeriodFigures january = computeMonthFigures(entries, "2025-01", working, 40, 60, today);
    const PeriodFigures february = computeMonthFigures(entries, "2025-02", working, 40, 60, today);
    QCOMPARE(quarter->months, 2);
    QCOMPARE(quarter->stats.recordedDays, january.stats.recordedDays + february.stats.recordedDays);
    QCOMPARE(quarter->stats.monthDays, 28 + 28);
    QCOMPARE(quarter->targets.targetDays, january.targets.targetDays + february.targets.targetDays);
    QCOMPARE(quarter->targets.daysDue, january.targets.daysDue + february.targets.daysDue);
    QCOMPARE(quarter->holidays, 2);
    QCOMPARE(quarter->workingDays, 20 + 20);
    QCOMPARE(quarter->monthTargets, (std::vector<TargetFigures>{january.targets, february.targets}));
    QVERIFY(quarter->weeks);
    QCOMPARE(quarter->weeks->weeks, january.weeks->weeks + february.weeks->weeks);

    // The year adds April; the second quarter is April alone, a month's own
    // figures.
    const auto year = computePeriodFigures(entries, *ReportPeriod::parseYear("2025"), working, 40, 60, today);
    QVERIFY(year);
    QCOMPARE(year->months, 3);
    const auto second = computePeriodFigures(entries, *ReportPeriod::parseQuarter("2025-Q2"), working, 40, 60, today);
    QVERIFY(second);
    QCOMPARE(*second, computeMonthFigures(entries, "2025-04", working, 40, 60, today));
    QVERIFY(!computePeriodFigures(entries, *ReportPeriod::parseQuarter("2025-Q3"), working, 40, 60, today));
    QVERIFY(!computePeriodFigures(entries, *ReportPeriod::parseMonth("2025-03"), working, 40, 60, today));

    // As specified the year's sums are those of the office statistics.
    const auto specifiedYear =
        computePeriodFigures(workedExample(), *ReportPeriod::parseYear("2025"), rules(specified, twoJanuaryHolidays()),
                             40, 60, today);
    const auto statsYear = computeYearStats(workedExample(), QStringLiteral("2025"), 40, 60);
    QVERIFY(specifiedYear && statsYear);
    QCOMPARE(specifiedYear->stats, statsYear->stats);
    QCOMPARE(specifiedYear->targets, statsYear->targets);
}

void TestAttendance::policyRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<int>("perWeek");
    QTest::addColumn<QString>("problem"); // a part of the notice, "" for none

    QTest::newRow("no record") << QByteArray("null") << "specified" << 0 << "";
    QTest::newRow("no fields") << QByteArray("{}") << "specified" << 0 << "";
    QTest::newRow("working days, three a week")
        << QByteArray(R"({"basis": "workingDays", "officeDaysPerWeek": 3})") << "workingDays" << 3 << "";
    QTest::newRow("specified, 0 a week") << QByteArray(R"({"basis": "specified", "officeDaysPerWeek": 0})")
                                         << "specified" << 0 << "";
    QTest::newRow("a whole number written as 3.0") << QByteArray(R"({"officeDaysPerWeek": 3.0})") << "specified" << 3
                                                   << "";
    QTest::newRow("null fields are absent") << QByteArray(R"({"basis": null, "officeDaysPerWeek": null})")
                                            << "specified" << 0 << "";
    QTest::newRow("fields of a newer version beside known ones")
        << QByteArray(R"({"basis": "workingDays", "quarterTarget": 50})") << "workingDays" << 0 << "";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "specified" << 0 << "it is not a JSON object";
    QTest::newRow("a text") << QByteArray(R"("workingDays")") << "specified" << 0 << "it is not a JSON object";
    QTest::newRow("basis of the wrong type") << QByteArray(R"({"basis": 1, "officeDaysPerWeek": 3})") << "specified"
                                             << 0 << "\"basis\" is not a text";
    QTest::newRow("a basis of a newer version")
        << QByteArray(R"({"basis": "quarterly", "officeDaysPerWeek": 3})") << "specified" << 0
        << "the basis \"quarterly\", which this version of Morvanta does not know";
    QTest::newRow("days a week as a text") << QByteArray(R"({"basis": "workingDays", "officeDaysPerWeek": "3"})")
                                           << "specified" << 0 << "\"officeDaysPerWeek\" is not a whole number";
    QTest::newRow("days a week above 7") << QByteArray(R"({"officeDaysPerWeek": 8})") << "specified" << 0
                                         << "from 0 to 7";
    QTest::newRow("days a week below 0") << QByteArray(R"({"officeDaysPerWeek": -1})") << "specified" << 0
                                         << "from 0 to 7";
    QTest::newRow("half a day a week") << QByteArray(R"({"officeDaysPerWeek": 2.5})") << "specified" << 0
                                       << "not a whole number";
}

void TestAttendance::policyRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, basis);
    QFETCH(int, perWeek);
    QFETCH(QString, problem);
    const AttendancePolicy policy = readAttendancePolicy(Json::parse(record.toStdString()));
    QCOMPARE(basisKey(policy.basis), basis);
    QCOMPARE(policy.officeDaysPerWeek, perWeek);
    if (problem.isEmpty()) {
        QCOMPARE(policy.problem, QString());
    } else {
        QVERIFY2(policy.problem.contains(problem), qPrintable(policy.problem));
        QVERIFY2(policy.problem.endsWith(QLatin1String("so the office figures are counted as specified.")),
                 qPrintable(policy.problem));
    }
}

void TestAttendance::damagedPolicyGivesSpecifiedFigures()
{
    // A record from a newer version that asks for working days in its own
    // way: the figures are the specified ones, with the notice.
    for (const char *record : {R"({"basis": "quarterly", "officeDaysPerWeek": 3})", R"({"basis": ["workingDays"]})",
                               R"({"basis": "workingDays", "officeDaysPerWeek": 9})"}) {
        AttendanceRules read;
        read.policy = readAttendancePolicy(Json::parse(record));
        read.holidays = twoJanuaryHolidays();
        QVERIFY(!read.policy.problem.isEmpty());
        const PeriodFigures f = computeMonthFigures(workedExampleWithSickDay(), "2025-01", read, 40, 60, aLaterDay);
        QCOMPARE(figuresOf(f).mid(0, 9), (Figures{10, 7, 6, 31, 23, 13, 6, 14, 8}));
        QVERIFY(!f.weeks);
    }
    QVERIFY(unreadableAttendancePolicy("Failed to parse JSON").problem.contains("cannot be read (Failed to parse JSON)"));
}

void TestAttendance::policyRecordToStore()
{
    QCOMPARE_JSON(attendancePolicyRecord(nullptr, workingDays, 3), Json::parse(R"({"basis": "workingDays", "officeDaysPerWeek": 3})"));
    // Fields of another version stay; a value that is no record is replaced.
    QCOMPARE_JSON(attendancePolicyRecord(Json::parse(R"({"basis": "workingDays", "note": "x"})"), specified, 0),
             Json::parse(R"({"basis": "specified", "note": "x", "officeDaysPerWeek": 0})"));
    QCOMPARE_JSON(attendancePolicyRecord(Json::parse("[1]"), specified, 2),
             Json::parse(R"({"basis": "specified", "officeDaysPerWeek": 2})"));
}

void TestAttendance::formulas_data()
{
    QTest::addColumn<std::vector<DaySummary>>("entries");
    QTest::addColumn<AttendanceRules>("rules");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("expected"); // the eight texts of FigureTexts

    QTest::newRow("worked example, as specified")
        << workedExample() << rules(specified) << "2025-01"
        << QStringList{"6 office days of the 10 recorded days",
                       "6 office days as a share of the 10 recorded days",
                       "40 % of 31 calendar days = 12.4, rounded up to 13",
                       "13 target days \u2212 6 office days = 7",
                       "5 office weekdays as a share of the 23 weekdays",
                       "60 % of 23 weekdays = 13.8, rounded up to 14",
                       "14 target weekdays \u2212 5 office weekdays = 9",
                       ""};
    QTest::newRow("two holidays and a sick day on working days, three a week")
        << workedExampleWithSickDay() << rules(workingDays, twoJanuaryHolidays(), 3) << "2025-01"
        << QStringList{"6 office days of the 9 recorded days (1 absence day left out)",
                       "6 office days as a share of the 9 recorded days (1 absence day left out)",
                       "40 % of 28 days (31 calendar days \u2212 2 holidays \u2212 1 absence day) = 11.2, rounded up to 12",
                       "12 target days \u2212 6 office days = 6",
                       "5 office weekdays as a share of the 20 working days (23 weekdays \u2212 2 holidays \u2212 1 "
                       "absence day)",
                       "60 % of 20 working days (23 weekdays \u2212 2 holidays \u2212 1 absence day) = 12",
                       "12 target weekdays \u2212 5 office weekdays = 7",
                       "2 of the 5 weeks so far had their 3 office days (fewer in a week with holidays or absences)"};
    // February 2025: 28 days, 20 weekdays, three office days.
    QTest::newRow("the year sums the recorded months")
        << workedExample() << rules(specified) << "2025"
        << QStringList{"9 office days of the 13 recorded days",
                       "9 office days as a share of the 13 recorded days",
                       "the recorded months' targets added up: 13 + 12 = 25",
                       "the recorded months' dues added up: 7 + 9 = 16",
                       "8 office weekdays as a share of the 43 weekdays of the recorded months",
                       "the recorded months' targets added up: 14 + 12 = 26",
                       "the recorded months' dues added up: 9 + 9 = 18",
                       ""};
    // Thirteen office weekdays, 3 to 19 February 2025: past both targets.
    std::vector<DaySummary> busy;
    for (QDate d(2025, 2, 3); d <= QDate(2025, 2, 19); d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5)
            busy.push_back(DaySummary{.id = dateIdOf(d), .inOffice = true});
    }
    QTest::newRow("more office days than the target") << busy << rules(specified) << "2025-02"
        << QStringList{"13 office days of the 13 recorded days",
                       "13 office days as a share of the 13 recorded days",
                       "40 % of 28 calendar days = 11.2, rounded up to 12",
                       "12 target days \u2212 13 office days: none due",
                       "13 office weekdays as a share of the 20 weekdays",
                       "60 % of 20 weekdays = 12",
                       "12 target weekdays \u2212 13 office weekdays: none due",
                       ""};
}

void TestAttendance::formulas()
{
    QFETCH(std::vector<DaySummary>, entries);
    QFETCH(AttendanceRules, rules);
    QFETCH(QString, period);
    QFETCH(QStringList, expected);
    const QDate today(2025, 2, 10);
    const auto parsed = period.size() == 4 ? ReportPeriod::parseYear(period) : ReportPeriod::parseMonth(period);
    const auto figures = computePeriodFigures(entries, *parsed, rules, 40, 60, today);
    QVERIFY(figures);
    const FigureTexts t = describeFigures(*figures, rules.policy, 40, 60);
    const QStringList got{t.officeDays,      t.percentDays,    t.targetDays,  t.daysDue,
                          t.percentWeekdays, t.targetWeekdays, t.weekdaysDue, t.weeks};
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(got[i], expected[i]);

    // A target of 0 is not shown, and has no formula.
    const FigureTexts none = describeFigures(*figures, rules.policy, 0, 0);
    QCOMPARE(none.targetDays, QString());
    QCOMPARE(none.weekdaysDue, QString());
    QCOMPARE(none.officeDays, expected[0]);
}

void TestAttendance::weekTexts_data()
{
    QTest::addColumn<int>("due");
    QTest::addColumn<QString>("text");
    QTest::newRow("two") << 2 << "2 more office days this week";
    QTest::newRow("one") << 1 << "1 more office day this week";
    QTest::newRow("none") << 0 << "Weekly target met";
}

void TestAttendance::weekTexts()
{
    QFETCH(int, due);
    QFETCH(QString, text);
    QCOMPARE(weekDueText(due), text);

    AttendancePolicy three;
    three.officeDaysPerWeek = 3;
    const HolidayMap newYear{{"2025-01-01", "New Year's Day"}};
    QCOMPARE(describeWeek(computeWeek(std::vector<DaySummary>{}, QDate(2025, 1, 1), rules(specified, newYear, 3)), three),
             QStringLiteral("this week's target: 3 office days \u2212 1 holiday = 2; 0 office days so far"));
    QCOMPARE(describeWeek(computeWeek(std::vector<DaySummary>{office("2025-01-07")}, QDate(2025, 1, 7), rules(specified, {}, 3)), three),
             QStringLiteral("this week's target: 3 office days; 1 office day so far"));
    const HolidayMap christmas{{"2025-12-24", "a"}, {"2025-12-25", "b"}, {"2025-12-26", "c"}};
    QCOMPARE(describeWeek(computeWeek(std::vector<DaySummary>{sick("2025-12-22")}, QDate(2025, 12, 22), rules(specified, christmas, 3)), three),
             QStringLiteral("this week's target: 3 office days \u2212 3 holidays \u2212 1 absence day: none; "
                            "0 office days so far"));
}

void TestAttendance::formulaNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.4") << 0.4 * 31 << "12.4";
    QTest::newRow("13.8") << 0.6 * 23 << "13.8";
    QTest::newRow("9.99") << 33.3 / 100 * 30 << "9.99";
    QTest::newRow("10.323") << 33.3 / 100 * 31 << "10.323";
    QTest::newRow("whole") << 12.0 << "12";
    QTest::newRow("zero") << 0.0 << "0";
    // 28 / 100 × 25, which computeTargets rounds up to 8.
    QTest::newRow("a hair above 7 does not read as 7") << 28.0 / 100.0 * 25 << "7.000000000000001";
    QTest::newRow("percent with a decimal") << 33.3 << "33.3";
}

void TestAttendance::formulaNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatFormulaNumber(value), text);
}

QTEST_GUILESS_MAIN(TestAttendance)
#include "tst_attendance.moc"
