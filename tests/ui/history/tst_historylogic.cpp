#include "ui/records/DateFormat.h"
#include "ui/records/DayFormat.h"
#include "ui/history/DateRange.h"
#include "ui/history/HistoryModel.h"
#include "ui/history/RangeCalendarModel.h"
#include "ui/history/Report.h"
#include "ui/history/ReportsModel.h"

#include "../ModelRows.h"

#include <QSignalSpy>
#include <QTest>

#include <unicode/locid.h>

using namespace morvanta;

namespace {

QDate d(const char *id)
{
    return parseDateId(QString::fromLatin1(id));
}

DaySummary day(const QString &id, bool inOffice = true)
{
    return DaySummary{id, inOffice};
}

// `count` consecutive days back from `newest`, newest first.
std::vector<DaySummary> daysBack(const QDate &newest, int count)
{
    std::vector<DaySummary> out;
    for (int i = 0; i < count; ++i)
        out.push_back(day(dateIdOf(newest.addDays(-i))));
    return out;
}

QStringList ids(const std::vector<DaySummary> &days)
{
    QStringList out;
    for (const DaySummary &s : days)
        out << s.id;
    return out;
}

QStringList ids(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value("dateId").toString();
    return out;
}

// The cells of a month, read from the left grid after paging back to it.
QVariantList leftMonthCells(RangeCalendarModel &calendar, const QDate &first)
{
    while (QDate(calendar.leftYear(), calendar.leftMonth(), 1) > first)
        calendar.previousMonth();
    while (QDate(calendar.leftYear(), calendar.leftMonth(), 1) < first && calendar.canGoNext())
        calendar.nextMonth();
    return modelRows(*calendar.leftDays());
}

void setIcuLocale(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    QVERIFY(U_SUCCESS(status));
}

} // namespace

Q_DECLARE_METATYPE(DateRange)

namespace QTest {
template <> char *toString(const DateRange &r)
{
    return qstrdup(("{" + dateIdOf(r.from) + " .. " + dateIdOf(r.to) + "}").toUtf8().constData());
}
} // namespace QTest

class TestHistoryLogic : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setIcuLocale("en_US"); }
    void init() { setIcuLocale("en_US"); }

    void dateTexts();
    void dateTextsFollowTheLocale();

    void nextRange_data();
    void nextRange();
    void filter_data();
    void filter();

    void pickingSequence();
    void pickIgnoresDaysAfterToday();
    void setRangeSwapsEnds();
    void paging();
    void viewsFollowThePage();
    void pageResetsWhenShownListIsReplaced();
    void refreshKeepsThePage();
    void rowTexts();

    void calendarGrid();
    void calendarRange();
    void calendarMonths();
    void calendarOpensOnTheRange_data();
    void calendarOpensOnTheRange();

    void reportWorkedExample();
    void reportYears();
    void reportColumns_data();
    void reportColumns();
    void reportsModel();
    void reportsForecast();
};

void TestHistoryLogic::dateTexts()
{
    QCOMPARE(formatDayLabel("2025-01-06"), QStringLiteral("\U0001F325Mon, Jan 6"));
    QCOMPARE(formatDateRange(d("2025-01-06"), d("2025-01-10")), QStringLiteral("Jan 6, 2025 \u2013 Jan 10, 2025"));
    QCOMPARE(formatDateRange(d("2025-03-05"), d("2025-03-05")), QStringLiteral("Mar 5, 2025 \u2013 Mar 5, 2025"));
    QCOMPARE(formatDateRange(d("2025-03-05"), QDate()), QStringLiteral("Mar 5, 2025"));
    QCOMPARE(formatDateRange(QDate(), d("2025-03-05")), QStringLiteral("Pick a date range"));
    QCOMPARE(formatMonthYear(QDate(2025, 1, 1)), QStringLiteral("January 2025"));
    QCOMPARE(formatDayLabel("2025-13-01"), QString());
    QCOMPARE(formatSpokenDate("2025-01-14"), QStringLiteral("Tuesday, January 14, 2025"));
    QCOMPARE(formatSpokenDate("2025-13-01"), QString());
}

void TestHistoryLogic::dateTextsFollowTheLocale()
{
    setIcuLocale("de_DE");
    QCOMPARE(formatDayLabel("2025-01-06"), QStringLiteral("\U0001F325Mo., 6. Jan."));
    QCOMPARE(formatMonthYear(QDate(2025, 1, 1)), QStringLiteral("Januar 2025"));
    QCOMPARE(formatSpokenDate("2025-01-06"), QStringLiteral("Montag, 6. Januar 2025"));
    setIcuLocale("en_GB");
    QCOMPARE(formatDateRange(d("2025-01-06"), d("2025-01-10")), QStringLiteral("6 Jan 2025 \u2013 10 Jan 2025"));
}

void TestHistoryLogic::nextRange_data()
{
    QTest::addColumn<DateRange>("before");
    QTest::addColumn<QDate>("clicked");
    QTest::addColumn<DateRange>("after");
    const QDate a = d("2025-03-05"), b = d("2025-03-10");
    QTest::newRow("none, click d: d to d") << DateRange{} << a << DateRange{a, a};
    QTest::newRow("a to a, click a: none") << DateRange{a, a} << a << DateRange{};
    QTest::newRow("a to a, click before: d to a") << DateRange{a, a} << d("2025-03-01") << DateRange{d("2025-03-01"), a};
    QTest::newRow("a to a, click after: a to d") << DateRange{a, a} << b << DateRange{a, b};
    QTest::newRow("a to b, click a: a to a") << DateRange{a, b} << a << DateRange{a, a};
    QTest::newRow("a to b, click b: b to b") << DateRange{a, b} << b << DateRange{b, b};
    QTest::newRow("a to b, click before a: d to b") << DateRange{a, b} << d("2025-02-20") << DateRange{d("2025-02-20"), b};
    QTest::newRow("a to b, click between: a to d") << DateRange{a, b} << d("2025-03-07") << DateRange{a, d("2025-03-07")};
    QTest::newRow("a to b, click after b: a to d") << DateRange{a, b} << d("2025-04-01") << DateRange{a, d("2025-04-01")};
    QTest::newRow("open range a, click a: none") << DateRange{a, QDate()} << a << DateRange{};
    QTest::newRow("open range a, click after: a to d") << DateRange{a, QDate()} << b << DateRange{a, b};
}

void TestHistoryLogic::nextRange()
{
    QFETCH(DateRange, before);
    QFETCH(QDate, clicked);
    QFETCH(DateRange, after);
    QCOMPARE(morvanta::nextRange(before, clicked), after);
}

void TestHistoryLogic::filter_data()
{
    QTest::addColumn<DateRange>("range");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no range") << DateRange{} << QStringList{"2025-03-12", "2025-03-10", "2025-03-05", "2025-03-03", "2025-02-28"};
    QTest::newRow("one day is an open range")
        << DateRange{d("2025-03-05"), d("2025-03-05")} << QStringList{"2025-03-12", "2025-03-10", "2025-03-05"};
    QTest::newRow("from alone is an open range")
        << DateRange{d("2025-03-04"), QDate()} << QStringList{"2025-03-12", "2025-03-10", "2025-03-05"};
    QTest::newRow("both ends included")
        << DateRange{d("2025-03-03"), d("2025-03-10")} << QStringList{"2025-03-10", "2025-03-05", "2025-03-03"};
    QTest::newRow("ends between records") << DateRange{d("2025-03-04"), d("2025-03-11")}
                                          << QStringList{"2025-03-10", "2025-03-05"};
    QTest::newRow("across a month end") << DateRange{d("2025-02-28"), d("2025-03-03")}
                                        << QStringList{"2025-03-03", "2025-02-28"};
    QTest::newRow("after the newest record") << DateRange{d("2025-03-13"), d("2025-03-13")} << QStringList{};
}

void TestHistoryLogic::filter()
{
    QFETCH(DateRange, range);
    QFETCH(QStringList, shown);
    std::vector<DaySummary> days{day("2025-03-12"), day("2025-03-10"), day("2025-03-05"), day("2025-03-03"),
                                 day("2025-02-28")};
    QCOMPARE(ids(filterDays(days, range)), shown);

    HistoryModel model;
    model.setSummaries(days);
    model.setRange(range);
    QCOMPARE(ids(model.shown()), shown);
    QCOMPARE(model.shownCount(), shown.size());
}

void TestHistoryLogic::pickingSequence()
{
    HistoryModel model;
    // A record after today is still shown by an open range.
    const QDate future = QDate::currentDate().addDays(3);
    model.setSummaries({day(dateIdOf(future)), day("2025-03-12"), day("2025-03-10"), day("2025-03-05"),
                        day("2025-03-03"), day("2025-03-01")});
    QCOMPARE(model.rangeCaption(), QStringLiteral("Pick a date range"));

    model.pickDay("2025-03-05");
    QCOMPARE(model.rangeFrom(), QStringLiteral("2025-03-05"));
    QCOMPARE(model.rangeTo(), QStringLiteral("2025-03-05"));
    QCOMPARE(model.rangeCaption(), QStringLiteral("Mar 5, 2025 \u2013 Mar 5, 2025"));
    QCOMPARE(ids(model.shown()), (QStringList{dateIdOf(future), "2025-03-12", "2025-03-10", "2025-03-05"}));

    model.pickDay("2025-03-05");
    QVERIFY(!model.hasRange());
    QCOMPARE(model.rangeCaption(), QStringLiteral("Pick a date range"));
    QCOMPARE(model.shownCount(), 6);

    model.pickDay("2025-03-10");
    model.pickDay("2025-03-03");
    QCOMPARE(model.rangeFrom(), QStringLiteral("2025-03-03"));
    QCOMPARE(model.rangeTo(), QStringLiteral("2025-03-10"));
    QCOMPARE(ids(model.shown()), (QStringList{"2025-03-10", "2025-03-05", "2025-03-03"}));

    model.clearRange();
    QVERIFY(!model.hasRange());
    QCOMPARE(model.shownCount(), 6);
}

void TestHistoryLogic::pickIgnoresDaysAfterToday()
{
    HistoryModel model;
    QSignalSpy changed(&model, &HistoryModel::rangeChanged);
    model.pickDay(dateIdOf(QDate::currentDate().addDays(1)));
    model.pickDay("not a date");
    QCOMPARE(changed.count(), 0);
    QVERIFY(!model.hasRange());
    model.pickDay(todayDateId()); // today can be picked
    QCOMPARE(model.rangeFrom(), todayDateId());
}

void TestHistoryLogic::setRangeSwapsEnds()
{
    HistoryModel model;
    model.setSummaries({day("2025-03-12"), day("2025-03-10"), day("2025-03-05"), day("2025-03-03")});
    model.setRange(QStringLiteral("2025-03-11"), QStringLiteral("2025-03-04"));
    QCOMPARE(model.rangeFrom(), QStringLiteral("2025-03-04"));
    QCOMPARE(model.rangeTo(), QStringLiteral("2025-03-11"));
    QCOMPARE(ids(model.shown()), (QStringList{"2025-03-10", "2025-03-05"}));

    model.setRange(QStringLiteral("2025-03-06"), QString());
    QCOMPARE(model.rangeCaption(), QStringLiteral("Mar 6, 2025"));
    QCOMPARE(ids(model.shown()), (QStringList{"2025-03-12", "2025-03-10"}));

    model.setRange(QString(), QStringLiteral("2025-03-06")); // no `from`: no filter
    QVERIFY(!model.hasRange());
    QCOMPARE(model.shownCount(), 4);
}

void TestHistoryLogic::paging()
{
    HistoryModel model;
    model.setSummaries(daysBack(d("2025-03-31"), 10));
    QCOMPARE(model.pageCount(), 1);
    QVERIFY(!model.hasPages());
    QCOMPARE(modelRows(model).size(), 10);

    model.setSummaries(daysBack(d("2025-03-31"), 11));
    QCOMPARE(model.pageCount(), 2);
    QVERIFY(model.hasPages());
    QCOMPARE(model.pageText(), QStringLiteral("Page 1 of 2"));
    QVERIFY(!model.canGoNewer());
    QVERIFY(model.canGoOlder());
    model.newer(); // disabled: stays
    QCOMPARE(model.pageIndex(), 0);
    model.older();
    QCOMPARE(model.pageIndex(), 1);
    QCOMPARE(model.pageText(), QStringLiteral("Page 2 of 2"));
    QVERIFY(!model.canGoOlder());
    QVERIFY(model.canGoNewer());
    QCOMPARE(ids(modelRows(model)), QStringList{"2025-03-21"});
    model.older(); // disabled: stays
    QCOMPARE(model.pageIndex(), 1);

    model.setSummaries({});
    QCOMPARE(model.pageCount(), 0);
    QVERIFY(!model.hasPages());
    QVERIFY(!model.canGoOlder());
    QVERIFY(modelRows(model).isEmpty());
}

// A view bound to the model learns of every new page through a reset, and
// reads the new page's rows; a page move that is refused changes nothing.
void TestHistoryLogic::viewsFollowThePage()
{
    HistoryModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setSummaries(daysBack(d("2025-03-31"), 11));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(model.count(), 10);

    model.newer(); // refused
    QCOMPARE(reset.count(), 1);
    model.older();
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0), HistoryModel::DateIdRole).toString(), QStringLiteral("2025-03-21"));
    QVERIFY(!model.data(model.index(1), HistoryModel::DateIdRole).isValid());

    model.setRange(QStringLiteral("2025-03-30"), QStringLiteral("2025-03-31"));
    QCOMPARE(reset.count(), 3);
    QCOMPARE(ids(modelRows(model)), (QStringList{"2025-03-31", "2025-03-30"}));
}

void TestHistoryLogic::pageResetsWhenShownListIsReplaced()
{
    HistoryModel model;
    const std::vector<DaySummary> days = daysBack(d("2025-03-31"), 30);
    model.setSummaries(days);
    QSignalSpy page(&model, &HistoryModel::pageChanged);
    model.older();
    model.older();
    QCOMPARE(model.pageIndex(), 2);
    QCOMPARE(model.pageText(), QStringLiteral("Page 3 of 3"));
    QCOMPARE(ids(modelRows(model)).first(), QStringLiteral("2025-03-11"));

    model.setRange(QStringLiteral("2025-03-01"), QString()); // picking
    QCOMPARE(model.pageIndex(), 0);
    QCOMPARE(model.pageCount(), 3);
    model.older();
    model.clearRange(); // clearing
    QCOMPARE(model.pageIndex(), 0);
    model.older();
    model.older();
    model.setSummaries(std::vector<DaySummary>(days.begin() + 1, days.end())); // a reload after a deletion
    QCOMPARE(model.pageIndex(), 0);
    QCOMPARE(ids(modelRows(model)).first(), QStringLiteral("2025-03-30"));
    QVERIFY(page.count() >= 7);
}

// The list as it is now on disk (a sync client's changes) keeps the range
// and the page; the rows are reset only when the ones on show change.
void TestHistoryLogic::refreshKeepsThePage()
{
    HistoryModel model;
    std::vector<DaySummary> days = daysBack(d("2025-03-31"), 30);
    model.setSummaries(days);
    model.setRange(QStringLiteral("2025-03-02"), QStringLiteral("2025-03-31"));
    model.older();
    model.older();
    QCOMPARE(ids(modelRows(model)), (QStringList{"2025-03-11", "2025-03-10", "2025-03-09", "2025-03-08",
                                                 "2025-03-07", "2025-03-06", "2025-03-05", "2025-03-04",
                                                 "2025-03-03", "2025-03-02"}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy shown(&model, &HistoryModel::shownChanged);

    // A day outside the range and one on another page change: the rows on
    // show stay as they are.
    days.push_back(day(QStringLiteral("2025-02-28")));
    days[0].inOffice = false;
    model.refreshSummaries(days);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.pageIndex(), 2);
    QVERIFY(model.hasRange());

    // A day of the first page goes: the rows of the page move along.
    days.erase(days.begin() + 1); // 2025-03-30
    model.refreshSummaries(days);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.pageIndex(), 2);
    QCOMPARE(ids(modelRows(model)), (QStringList{"2025-03-10", "2025-03-09", "2025-03-08", "2025-03-07",
                                                 "2025-03-06", "2025-03-05", "2025-03-04", "2025-03-03",
                                                 "2025-03-02"}));

    // Fewer pages than the page shown: the last one.
    model.refreshSummaries(daysBack(d("2025-03-31"), 15));
    QCOMPARE(model.pageIndex(), 1);
    QCOMPARE(model.pageText(), QStringLiteral("Page 2 of 2"));
    QCOMPARE(ids(modelRows(model)).first(), QStringLiteral("2025-03-21"));
    model.refreshSummaries({});
    QCOMPARE(model.pageIndex(), 0);
    QCOMPARE(model.rowCount(), 0);
}

void TestHistoryLogic::rowTexts()
{
    HistoryModel model;
    DaySummary busy{"2025-01-06", true, 5, 2, 3, 1, true};
    DaySummary empty{"2025-01-05", std::nullopt, 0, 0, 0, 0, false};
    QVariantList list{daySummaryToVariant(busy), daySummaryToVariant(empty)};
    model.setDays(list);
    const QVariantList rows = modelRows(model);
    QCOMPARE(rows.size(), 2);
    const QVariantMap first = rows[0].toMap(), second = rows[1].toMap();
    QCOMPARE(first.value("dateLabel").toString(), QStringLiteral("\U0001F325Mon, Jan 6"));
    QCOMPARE(first.value("tasksText").toString(), QStringLiteral("2/5"));
    QCOMPARE(first.value("blockersText").toString(), QStringLiteral("3"));
    QCOMPARE(first.value("questionsText").toString(), QStringLiteral("1"));
    QCOMPARE(first.value("inOffice"), QVariant(true));
    QCOMPARE(first.value("hasNotes"), QVariant(true));
    QCOMPARE(second.value("tasksText").toString(), QStringLiteral("\u2014"));
    QCOMPARE(second.value("blockersText").toString(), QStringLiteral("\u2014"));
    QCOMPARE(second.value("questionsText").toString(), QStringLiteral("\u2014"));
    QVERIFY(!second.contains("inOffice"));
    // A screen reader gets the whole date with its year and no emoji, and
    // the figures in words.
    QCOMPARE(first.value("spokenDate").toString(), QStringLiteral("Monday, January 6, 2025"));
    QCOMPARE(first.value("spokenSummary").toString(),
             QStringLiteral("Office, 2 of 5 tasks completed, 3 blockers, 1 question, notes"));
    QCOMPARE(second.value("spokenDate").toString(), QStringLiteral("Sunday, January 5, 2025"));
    QCOMPARE(second.value("spokenSummary").toString(),
             QStringLiteral("Remote, no tasks, no blockers, no questions, no notes"));
    QCOMPARE(spokenDaySummary(DaySummary{"2025-01-07", false, 1, 1, 1, 2, false}),
             QStringLiteral("Remote, 1 of 1 task completed, 1 blocker, 2 questions, no notes"));
    // The list handed over from QML comes back as it went in.
    QCOMPARE(model.summaries(), (std::vector<DaySummary>{busy, empty}));
}

void TestHistoryLogic::calendarGrid()
{
    RangeCalendarModel calendar;
    // January 2025 starts on a Wednesday: three blank places, then 1..31,
    // then blanks to the end of the fifth week.
    const QVariantList cells = leftMonthCells(calendar, QDate(2025, 1, 1));
    QCOMPARE(cells.size(), 35);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cells[i].toMap().value("day").toInt(), 0);
    QCOMPARE(cells[3].toMap().value("day").toInt(), 1);
    QCOMPARE(cells[3].toMap().value("dateId").toString(), QStringLiteral("2025-01-01"));
    QCOMPARE(cells[33].toMap().value("day").toInt(), 31);
    QCOMPARE(cells[34].toMap().value("day").toInt(), 0);
    // June 2025 starts on a Sunday: no blank place before the 1st.
    QCOMPARE(leftMonthCells(calendar, QDate(2025, 6, 1)).first().toMap().value("day").toInt(), 1);
    QCOMPARE(calendar.weekdayHeadings(), (QStringList{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));

    const QDate today = QDate::currentDate();
    calendar.reset(); // the current month on the right
    const QVariantList now = modelRows(*calendar.rightDays());
    auto cellOf = [&](const QDate &date) {
        for (const QVariant &c : now)
            if (c.toMap().value("dateId").toString() == dateIdOf(date))
                return c.toMap();
        return QVariantMap();
    };
    QVERIFY(cellOf(today).value("isToday").toBool());
    QVERIFY(!cellOf(today).value("isFuture").toBool());
    if (today.day() < today.daysInMonth())
        QVERIFY(cellOf(today.addDays(1)).value("isFuture").toBool());
}

void TestHistoryLogic::calendarRange()
{
    RangeCalendarModel calendar;
    calendar.setRangeFrom("2025-01-06");
    calendar.setRangeTo("2025-01-09");
    const QVariantList cells = leftMonthCells(calendar, QDate(2025, 1, 1));
    auto flags = [&](int dayOfMonth) {
        const QVariantMap c = cells[2 + dayOfMonth].toMap(); // three blanks
        return QStringLiteral("%1%2%3")
            .arg(c.value("isRangeStart").toBool() ? "S" : "-")
            .arg(c.value("inRange").toBool() ? "M" : "-")
            .arg(c.value("isRangeEnd").toBool() ? "E" : "-");
    };
    QCOMPARE(flags(5), QStringLiteral("---"));
    QCOMPARE(flags(6), QStringLiteral("S--"));
    QCOMPARE(flags(7), QStringLiteral("-M-"));
    QCOMPARE(flags(8), QStringLiteral("-M-"));
    QCOMPARE(flags(9), QStringLiteral("--E"));
    QCOMPARE(flags(10), QStringLiteral("---"));

    calendar.setRangeTo("2025-01-06"); // one day: both ends at once
    QCOMPARE(modelRow(*calendar.leftDays(), 8).value("isRangeEnd").toBool(), true);
    QCOMPARE(modelRow(*calendar.leftDays(), 8).value("isRangeStart").toBool(), true);
}

void TestHistoryLogic::calendarOpensOnTheRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    const QDate now = QDate::currentDate();
    const QString current = now.toString(QStringLiteral("yyyy-MM"));
    const QString previous = now.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    QTest::newRow("no range") << "" << "" << previous << current;
    QTest::newRow("one day") << "2025-03-05" << "2025-03-05" << "2025-02" << "2025-03";
    QTest::newRow("open range") << "2025-03-05" << "" << "2025-02" << "2025-03";
    QTest::newRow("two months") << "2024-12-20" << "2025-01-10" << "2024-12" << "2025-01";
    QTest::newRow("longer range: its end") << "2024-06-01" << "2025-01-10" << "2024-12" << "2025-01";
    QTest::newRow("a range after today") << now.addMonths(3).toString(QStringLiteral("yyyy-MM-01"))
                                         << now.addMonths(4).toString(QStringLiteral("yyyy-MM-01")) << previous
                                         << current;
}

// Each time the panel opens, the grids show the range's months, the month
// of its last day on the right; without a range the current month on the
// right and the one before it on the left.
void TestHistoryLogic::calendarOpensOnTheRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, left);
    QFETCH(QString, right);
    RangeCalendarModel calendar;
    // Somewhere else first, as after paging.
    for (int i = 0; i < 7; ++i)
        calendar.previousMonth();
    calendar.setRangeFrom(from);
    calendar.setRangeTo(to);
    calendar.reset();
    const auto month = [](int year, int m) { return QDate(year, m, 1).toString(QStringLiteral("yyyy-MM")); };
    QCOMPARE(month(calendar.leftYear(), calendar.leftMonth()), left);
    QCOMPARE(month(calendar.rightYear(), calendar.rightMonth()), right);
}

void TestHistoryLogic::calendarMonths()
{
    RangeCalendarModel calendar;
    const QDate today = QDate::currentDate();
    // Without a range: the month before on the left, the current on the right.
    const QDate before = today.addMonths(-1);
    QCOMPARE(calendar.leftYear(), before.year());
    QCOMPARE(calendar.leftMonth(), before.month());
    QCOMPARE(calendar.rightYear(), today.year());
    QCOMPARE(calendar.rightMonth(), today.month());
    QCOMPARE(calendar.rightLabel(), formatMonthYear(QDate(today.year(), today.month(), 1)));
    // One month on shows the current month and the next, and no further.
    QVERIFY(calendar.canGoNext());
    calendar.nextMonth();
    QCOMPARE(calendar.leftMonth(), today.month());
    QCOMPARE(calendar.rightMonth(), today.addMonths(1).month());
    QVERIFY(!calendar.canGoNext());
    calendar.nextMonth(); // disabled
    QCOMPARE(calendar.leftMonth(), today.month());

    for (int i = 0; i < 13; ++i)
        calendar.previousMonth();
    const QDate back = today.addMonths(-13);
    QCOMPARE(calendar.leftYear(), back.year());
    QCOMPARE(calendar.leftMonth(), back.month());
    QVERIFY(calendar.canGoNext());
    calendar.nextMonth();
    QCOMPARE(calendar.leftMonth(), today.addMonths(-12).month());
    // The grids' rows follow: the left month, then the right.
    QCOMPARE(calendar.rowCount(), 2);
    QCOMPARE(calendar.data(calendar.index(0), RangeCalendarModel::LabelRole).toString(), calendar.leftLabel());
    QCOMPARE(calendar.data(calendar.index(1), RangeCalendarModel::MonthRole).toInt(), calendar.rightMonth());

    calendar.reset(); // the panel opens again
    QCOMPARE(calendar.rightMonth(), today.month());
    QCOMPARE(calendar.rightYear(), today.year());

    // A December on the left shows January of the next year on the right.
    for (int i = 0; i < 24 && calendar.leftMonth() != 12; ++i)
        calendar.previousMonth();
    QCOMPARE(calendar.rightMonth(), 1);
    QCOMPARE(calendar.rightYear(), calendar.leftYear() + 1);
    QCOMPARE(calendar.leftLabel(), QStringLiteral("December %1").arg(calendar.leftYear()));
}

namespace {

std::vector<DaySummary> reportDays()
{
    // January 2025 of the worked example, February 2025, and two months
    // of 2024.
    return {
        day("2025-02-05"), day("2025-02-04"), day("2025-02-03"),
        day("2025-01-14", false), DaySummary{"2025-01-13", std::nullopt}, day("2025-01-10", false),
        day("2025-01-09", false), day("2025-01-08"), day("2025-01-07"), day("2025-01-06"), day("2025-01-04"),
        day("2025-01-03"), day("2025-01-02"),
        day("2024-11-04"), day("2024-07-01", false),
    };
}

QStringList monthsOf(const Report &report)
{
    QStringList out;
    for (const MonthReportRow &row : report.rows)
        out << row.monthId;
    return out;
}

} // namespace

void TestHistoryLogic::reportWorkedExample()
{
    const Report report = buildReport(reportDays(), 40, 60, QString(), 2025);
    QCOMPARE(report.shownYear, QStringLiteral("2025"));
    QCOMPARE(monthsOf(report), (QStringList{"2025-02", "2025-01"}));
    const MonthReportRow &january = report.rows[1];
    QCOMPARE(reportCells(january.label, january.stats, january.targets, 40, 60),
             (QStringList{"January 2025", "6/10", "60.0%", "13", "7", "21.7%", "14", "9"}));
    QVERIFY(report.yearRow);
    QCOMPARE(reportCells(report.yearRow->label, report.yearRow->figures.stats, report.yearRow->figures.targets, 40, 60),
             (QStringList{"Year to date", "9/13", "69.2%", "25", "16", "18.6%", "26", "18"}));
}

void TestHistoryLogic::reportYears()
{
    Report report = buildReport(reportDays(), 40, 60, QStringLiteral("2024"), 2025);
    QCOMPARE(report.years, (QStringList{"2025", "2024"}));
    QCOMPARE(report.shownYear, QStringLiteral("2024"));
    QCOMPARE(monthsOf(report), (QStringList{"2024-11", "2024-07"}));
    QCOMPARE(report.yearRow->label, QStringLiteral("Total"));
    QCOMPARE(report.yearRow->figures.stats.recordedDays, 2);
    QCOMPARE(report.yearRow->figures.stats.monthDays, 30 + 31);

    // A selected year without records falls back to the newest.
    report = buildReport(reportDays(), 40, 60, QStringLiteral("2019"), 2025);
    QCOMPARE(report.shownYear, QStringLiteral("2025"));
    // Records only in past years: the newest of them, labelled "Total".
    report = buildReport(reportDays(), 40, 60, QString(), 2026);
    QCOMPARE(report.shownYear, QStringLiteral("2025"));
    QCOMPARE(report.yearRow->label, QStringLiteral("Total"));

    report = buildReport({}, 40, 60, QString(), 2025);
    QVERIFY(report.years.isEmpty());
    QVERIFY(report.shownYear.isEmpty());
    QVERIFY(report.rows.empty());
    QVERIFY(!report.yearRow);
}

void TestHistoryLogic::reportColumns_data()
{
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("januaryCells");
    QTest::newRow("no targets") << 0.0 << 0.0 << QStringList{"Month", "Office Days"}
                                << QStringList{"January 2025", "6/10"};
    QTest::newRow("weekdays target only")
        << 0.0 << 60.0 << QStringList{"Month", "Office Days", "% of Weekdays", "Target Weekdays", "Weekdays Due"}
        << QStringList{"January 2025", "6/10", "21.7%", "14", "9"};
    QTest::newRow("days target only") << 40.0 << 0.0
                                      << QStringList{"Month", "Office Days", "% of Days", "Target Days", "Days Due"}
                                      << QStringList{"January 2025", "6/10", "60.0%", "13", "7"};
}

void TestHistoryLogic::reportColumns()
{
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, januaryCells);
    ReportsModel model;
    model.setSummaries(reportDays());
    model.setDaysTarget(daysTarget);
    model.setWeekdaysTarget(weekdaysTarget);
    model.setSelectedYear(QStringLiteral("2025"));
    QCOMPARE(model.columns(), columns);
    QCOMPARE(modelRow(model, 1).value("cells").toStringList(), januaryCells);
    QCOMPARE(model.showDaysColumns(), daysTarget > 0);
    QCOMPARE(model.showWeekdaysColumns(), weekdaysTarget > 0);
}

void TestHistoryLogic::reportsModel()
{
    // Records in the current year and the year before: opens on the current
    // year with "Year to date"; choosing the other shows its months, "Total".
    const int year = QDate::currentDate().year();
    const QString thisYear = QString::number(year), lastYear = QString::number(year - 1);
    ReportsModel model;
    QVERIFY(!model.hasDays());
    QVERIFY(model.yearRow().isNull());
    QSignalSpy changed(&model, &ReportsModel::reportChanged);
    model.setSummaries({day(thisYear + "-01-06"), day(thisYear + "-01-07", false), day(lastYear + "-12-01"),
                        day(lastYear + "-03-03")});
    QVERIFY(model.hasDays());
    QCOMPARE(model.years(), (QStringList{thisYear, lastYear}));
    QCOMPARE(model.shownYear(), thisYear);
    QCOMPARE(model.yearRow().toMap().value("label").toString(), QStringLiteral("Year to date"));
    QCOMPARE(modelRows(model).size(), 1);
    QCOMPARE(modelRows(model).first().toMap().value("monthId").toString(), thisYear + "-01");

    // A view learns of the other year's months through a reset.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setSelectedYear(lastYear);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.shownYear(), lastYear);
    QCOMPARE(model.yearRow().toMap().value("label").toString(), QStringLiteral("Total"));
    QStringList months;
    for (const QVariant &row : modelRows(model))
        months << row.toMap().value("monthId").toString();
    QCOMPARE(months, (QStringList{lastYear + "-12", lastYear + "-03"}));

    // Targets changed in Settings recompute the figures.
    model.setDaysTarget(50);
    QCOMPARE(model.yearRow().toMap().value("targetDays").toInt(), 16 + 16); // 15.5 of March and of December
    QCOMPARE(model.yearRow().toMap().value("daysDue").toInt(), 15 + 15);
    QVERIFY(changed.count() >= 3);
}

void TestHistoryLogic::reportsForecast()
{
    // Today Wednesday 19 March 2025; the office on the 17th and 18th and a
    // planned office day on Monday the 24th; 2024 has records too. The 19th
    // to the 31st are open but the 24th: twelve days, eight weekdays.
    ReportsModel model;
    model.setToday("2025-03-19");
    model.setSummaries({day("2025-03-24"), day("2025-03-18"), day("2025-03-17"), day("2025-01-06"),
                        day("2024-12-02")});
    QVERIFY(model.forecast().isNull()); // no target
    model.setDaysTarget(10);            // 4 of March's 31 days: 1 due
    model.setWeekdaysTarget(50);        // 11 of its 21 weekdays: 8 due
    const QVariantMap forecast = model.forecast().toMap();
    QCOMPARE(forecast.value("label").toString(), QStringLiteral("Forecast · March 2025"));
    QStringList lines;
    for (const QVariant &line : forecast.value("lines").toList())
        lines << line.toMap().value("text").toString() + " / " + line.toMap().value("tone").toString();
    QCOMPARE(lines, (QStringList{"Days target: 1 of 12 open days needed / due",
                                 "Weekdays target: needs every open weekday / due"}));
    // The year row and the months stay as they were.
    QCOMPARE(model.yearRow().toMap().value("label").toString(), QStringLiteral("Year to date"));
    QCOMPARE(model.rowCount(), 2);

    // Another year shown: no forecast; back on this year it returns.
    model.setSelectedYear("2024");
    QVERIFY(model.forecast().isNull());
    model.setSelectedYear("2025");
    QVERIFY(!model.forecast().isNull());
    // A year later, 2025 is no longer the current year.
    model.setToday("2026-03-19");
    QVERIFY(model.forecast().isNull());
}

QTEST_GUILESS_MAIN(TestHistoryLogic)
#include "tst_historylogic.moc"
