#include "ui/history/DayCalendarModel.h"
#include "ui/history/Report.h"

#include "../ModelRows.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <unicode/locid.h>

using namespace morvanta;

namespace {

// The grid as text: "." for a blank place, the day number otherwise, then
// the letter; weeks separated by "|".
QString gridText(const CalendarMonthCells &cells)
{
    QStringList weeks;
    QStringList week;
    for (const QVariant &value : modelRows(cells)) {
        const QVariantMap cell = value.toMap();
        const int day = cell.value("day").toInt();
        week << (day == 0 ? QStringLiteral(".") : QString::number(day) + cell.value("letter").toString());
        if (week.size() == 7) {
            weeks << week.join(QLatin1Char(' '));
            week.clear();
        }
    }
    return weeks.join(QStringLiteral(" | "));
}

DaySummary record(const QString &id, bool inOffice, const QString &dayType = QStringLiteral("work"), bool planned = false)
{
    DaySummary day{id, inOffice};
    day.dayType = dayType;
    day.planned = planned;
    return day;
}

QVariantMap cellOf(const CalendarMonthCells &cells, const QString &dateId)
{
    for (const QVariant &value : modelRows(cells)) {
        if (value.toMap().value("dateId") == dateId)
            return value.toMap();
    }
    return {};
}

} // namespace

class TestDayCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        QVERIFY(U_SUCCESS(status));
    }

    // Six weeks from the locale's first day, the days in their places.
    void places_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("grid");
        // March 2026 starts on a Sunday.
        QTest::newRow("Sunday first, month from Sunday") << "en_US" << "2026-03-10"
            << "1W 2 3 4 5 6 7W | 8W 9 10 11 12 13 14W | 15W 16 17 18 19 20 21W | 22W 23 24 25 26 27 28W"
               " | 29W 30 31 . . . . | . . . . . . .";
        QTest::newRow("Monday first, month from Sunday") << "de_DE" << "2026-03-10"
            << ". . . . . . 1W | 2 3 4 5 6 7W 8W | 9 10 11 12 13 14W 15W | 16 17 18 19 20 21W 22W"
               " | 23 24 25 26 27 28W 29W | 30 31 . . . . .";
        // A leap year's February, and one that is not.
        QTest::newRow("February 2028") << "de_DE" << "2028-02-29"
            << ". 1 2 3 4 5W 6W | 7 8 9 10 11 12W 13W | 14 15 16 17 18 19W 20W | 21 22 23 24 25 26W 27W"
               " | 28 29 . . . . . | . . . . . . .";
        QTest::newRow("February 2027") << "en_US" << "2027-02-01"
            << ". 1 2 3 4 5 6W | 7W 8 9 10 11 12 13W | 14W 15 16 17 18 19 20W | 21W 22 23 24 25 26 27W"
               " | 28W . . . . . . | . . . . . . .";
        // Egypt's weeks start on Saturday.
        QTest::newRow("Saturday first") << "ar_EG" << "2026-03-10"
            << ". 1W 2 3 4 5 6 | 7W 8W 9 10 11 12 13 | 14W 15W 16 17 18 19 20 | 21W 22W 23 24 25 26 27"
               " | 28W 29W 30 31 . . . | . . . . . . .";
    }

    void places()
    {
        QFETCH(QString, locale);
        QFETCH(QString, selected);
        QFETCH(QString, grid);
        DayCalendarModel model;
        model.setLocaleName(locale);
        model.setSelected(selected);
        QCOMPARE(model.month()->rowCount(), 42);
        QCOMPARE(gridText(*model.month()), grid);
        QCOMPARE(model.weekdayHeadings().size(), 7);
        QCOMPARE(model.weekdayNames().first(),
                 QLocale(locale).standaloneDayName(model.firstDayOfWeek(), QLocale::LongFormat));
    }

    // What each kind of day shows and says.
    void kinds_data()
    {
        QTest::addColumn<QVariantMap>("summary"); // empty: no record
        QTest::addColumn<QString>("dateId");
        QTest::addColumn<QString>("holiday");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("spoken");
        const QVariantMap none;
        QTest::newRow("office") << QVariantMap{{"id", "2026-03-03"}, {"inOffice", true}, {"dayType", "work"},
                                               {"taskCount", 2}, {"blockerCount", 1}}
                                << "2026-03-03" << "" << "office" << "O"
                                << "Tuesday, March 3, 2026, office, 2 tasks, 1 blocker";
        QTest::newRow("remote") << QVariantMap{{"id", "2026-03-04"}, {"inOffice", false}, {"taskCount", 1}}
                                << "2026-03-04" << "" << "remote" << "R" << "Wednesday, March 4, 2026, remote, 1 task";
        QTest::newRow("office flag missing") << QVariantMap{{"id", "2026-03-04"}} << "2026-03-04" << ""
                                             << "remote" << "R" << "Wednesday, March 4, 2026, remote, no tasks";
        QTest::newRow("sick, in office") << QVariantMap{{"id", "2026-03-05"}, {"inOffice", true}, {"dayType", "sick"}}
                                         << "2026-03-05" << "" << "sick" << "S"
                                         << "Thursday, March 5, 2026, sick day, no tasks";
        QTest::newRow("annual leave") << QVariantMap{{"id", "2026-03-06"}, {"dayType", "annual-leave"},
                                                     {"blockerCount", 3}}
                                      << "2026-03-06" << "" << "leave" << "L"
                                      << "Friday, March 6, 2026, annual leave, no tasks, 3 blockers";
        QTest::newRow("holiday") << none << "2026-03-09" << "Spring Day" << "holiday" << "H"
                                 << "Monday, March 9, 2026, public holiday: Spring Day, no record";
        QTest::newRow("holiday on a weekend") << none << "2026-03-08" << "Spring Day" << "holiday" << "H"
                                              << "Sunday, March 8, 2026, public holiday: Spring Day, weekend, no record";
        QTest::newRow("recorded on a holiday") << QVariantMap{{"id", "2026-03-09"}, {"inOffice", true}}
                                               << "2026-03-09" << "Spring Day" << "office" << "O"
                                               << "Monday, March 9, 2026, office, no tasks, public holiday: Spring Day";
        QTest::newRow("weekend") << none << "2026-03-07" << "" << "weekend" << "W"
                                 << "Saturday, March 7, 2026, weekend, no record";
        QTest::newRow("no record") << none << "2026-03-10" << "" << "none" << ""
                                   << "Tuesday, March 10, 2026, no record";
        QTest::newRow("planned office") << QVariantMap{{"id", "2027-01-07"}, {"inOffice", true}, {"planned", true}}
                                        << "2027-01-07" << "" << "office" << "o"
                                        << "Thursday, January 7, 2027, planned, office";
        QTest::newRow("planned remote") << QVariantMap{{"id", "2027-01-08"}, {"inOffice", false}, {"planned", true}}
                                        << "2027-01-08" << "" << "remote" << "r"
                                        << "Friday, January 8, 2027, planned, remote";
        // A plan's day type does not make it an absence.
        QTest::newRow("planned, typed sick") << QVariantMap{{"id", "2027-01-08"}, {"inOffice", false},
                                                            {"planned", true}, {"dayType", "sick"}}
                                             << "2027-01-08" << "" << "remote" << "r"
                                             << "Friday, January 8, 2027, planned, remote";
    }

    void kinds()
    {
        QFETCH(QVariantMap, summary);
        QFETCH(QString, dateId);
        QFETCH(QString, holiday);
        QFETCH(QString, kind);
        QFETCH(QString, letter);
        QFETCH(QString, spoken);
        DayCalendarModel model;
        model.setToday(QStringLiteral("2026-12-20"));
        model.setSelected(dateId);
        if (!summary.isEmpty())
            model.setDays({summary});
        AttendanceRules rules;
        if (!holiday.isEmpty())
            rules.holidays[dateId] = holiday;
        model.setRules(rules);
        const QVariantMap cell = cellOf(*model.month(), dateId);
        QCOMPARE(cell.value("kind").toString(), kind);
        QCOMPARE(cell.value("letter").toString(), letter);
        QCOMPARE(cell.value("spokenName").toString(), spoken);
        QCOMPARE(cell.value("hasRecord").toBool(), !summary.isEmpty());
        QCOMPARE(model.isRecorded(dateId), !summary.isEmpty());
        QCOMPARE(model.selectedRecorded(), !summary.isEmpty());
    }

    // Today is said, and decides what is in the future.
    void today()
    {
        DayCalendarModel model;
        model.setToday(QStringLiteral("2026-03-10"));
        QCOMPARE(model.selected(), QStringLiteral("2026-03-10"));
        QCOMPARE(cellOf(*model.month(), "2026-03-10").value("spokenName").toString(),
                 QStringLiteral("Tuesday, March 10, 2026, no record, today"));
        QVERIFY(cellOf(*model.month(), "2026-03-10").value("isToday").toBool());
        QVERIFY(!model.selectedInFuture());
        model.moveDays(1);
        QVERIFY(model.selectedInFuture());
        QVERIFY(cellOf(*model.month(), "2026-03-11").value("isFuture").toBool());
        model.moveMonths(-3);
        QCOMPARE(model.selected(), QStringLiteral("2025-12-11"));
        QVERIFY(!model.selectedInFuture());
        model.goToday();
        QCOMPARE(model.selected(), QStringLiteral("2026-03-10"));
    }

    // The selection's moves, on calendar dates.
    void moves_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("otherMonth");
        QTest::newRow("a day on") << "2026-03-10" << 1 << 0 << "2026-03-11" << false;
        QTest::newRow("into a leap day") << "2028-02-28" << 1 << 0 << "2028-02-29" << false;
        QTest::newRow("out of a leap day") << "2028-02-29" << 1 << 0 << "2028-03-01" << true;
        QTest::newRow("a week back over the year") << "2027-01-03" << -7 << 0 << "2026-12-27" << true;
        QTest::newRow("a month on, to the leap day") << "2028-01-31" << 0 << 1 << "2028-02-29" << true;
        QTest::newRow("a month on, no leap day") << "2027-01-31" << 0 << 1 << "2027-02-28" << true;
        QTest::newRow("a month on over the year") << "2026-12-15" << 0 << 1 << "2027-01-15" << true;
        QTest::newRow("a month back over the year") << "2027-01-15" << 0 << -1 << "2026-12-15" << true;
        QTest::newRow("no further than 9999") << "9999-12-31" << 1 << 0 << "9999-12-31" << false;
    }

    void moves()
    {
        QFETCH(QString, from);
        QFETCH(int, days);
        QFETCH(int, months);
        QFETCH(QString, to);
        QFETCH(bool, otherMonth);
        DayCalendarModel model;
        model.setSelected(from);
        QSignalSpy shown(&model, &DayCalendarModel::shownChanged);
        QSignalSpy reset(model.month(), &QAbstractItemModel::modelReset);
        if (months != 0)
            model.moveMonths(months);
        else
            model.moveDays(days);
        QCOMPARE(model.selected(), to);
        QCOMPARE(shown.count(), otherMonth ? 1 : 0);
        QCOMPARE(model.month()->monthId(), to.left(7));
        // The rows stay: a view keeps its places.
        QCOMPARE(reset.count(), 0);
        QVERIFY(cellOf(*model.month(), to).value("isSelected").toBool());
        QCOMPARE(modelRows(*model.month()).count(), 42);
        int selected = 0;
        for (const QVariant &row : modelRows(*model.month()))
            selected += row.toMap().value("isSelected").toBool();
        QCOMPARE(selected, 1);
    }

    // The year: twelve months of the selected day's year, made only when asked.
    void year()
    {
        DayCalendarModel model;
        model.setToday(QStringLiteral("2026-12-20"));
        model.setDays({daySummaryToVariant(record("2026-03-03", true))});
        QVERIFY(model.yearMonths().isEmpty());
        model.setYearShown(true);
        const QVariantList months = model.yearMonths();
        QCOMPARE(months.size(), 12);
        auto *march = months[2].value<CalendarMonthCells *>();
        QVERIFY(march);
        QCOMPARE(march->monthId(), QStringLiteral("2026-03"));
        QCOMPARE(march->label(), QStringLiteral("March 2026"));
        QCOMPARE(cellOf(*march, "2026-03-03").value("letter").toString(), QStringLiteral("O"));
        // Into the next year: the same objects show its months.
        model.moveMonths(1);
        QCOMPARE(model.year(), 2027);
        QCOMPARE(model.yearMonths()[2].value<CalendarMonthCells *>(), march);
        QCOMPARE(march->monthId(), QStringLiteral("2027-03"));
        QCOMPARE(cellOf(*march, "2027-03-03").value("letter").toString(), QString());
    }

    // The month's figures are Reports' cells of that month.
    void figures_data()
    {
        QTest::addColumn<double>("daysTarget");
        QTest::addColumn<double>("weekdaysTarget");
        QTest::newRow("no targets") << 0.0 << 0.0;
        QTest::newRow("both targets") << 40.0 << 60.0;
        QTest::newRow("a days target") << 50.0 << 0.0;
    }

    void figures()
    {
        QFETCH(double, daysTarget);
        QFETCH(double, weekdaysTarget);
        const std::vector<DaySummary> days{record("2026-03-02", true), record("2026-03-03", false),
                                           record("2026-03-04", true, "sick"), record("2026-03-07", true),
                                           record("2026-02-27", true)};
        AttendanceRules rules;
        rules.holidays[QStringLiteral("2026-03-09")] = QStringLiteral("Spring Day");
        DayCalendarModel model;
        model.setToday(QStringLiteral("2026-12-20"));
        model.setSummaries(days);
        model.setRules(rules);
        model.setDaysTarget(daysTarget);
        model.setWeekdaysTarget(weekdaysTarget);
        model.setSelected(QStringLiteral("2026-03-15"));

        const Report report =
            buildReport(days, daysTarget, weekdaysTarget, QStringLiteral("2026"), rules, QDate(2026, 12, 20));
        const auto row = std::find_if(report.rows.begin(), report.rows.end(),
                                      [](const MonthReportRow &r) { return r.monthId == QLatin1String("2026-03"); });
        QVERIFY(row != report.rows.end());
        const QStringList columns = reportColumns(daysTarget, weekdaysTarget);
        const QStringList cells = reportCells(row->label, row->figures, daysTarget, weekdaysTarget, false);
        const QVariantList figures = model.figures();
        QCOMPARE(figures.size(), columns.size() - 1);
        for (int i = 0; i < figures.size(); ++i) {
            QCOMPARE(figures[i].toMap().value("name").toString(), columns[i + 1]);
            QCOMPARE(figures[i].toMap().value("value").toString(), cells[i + 1]);
        }
        QCOMPARE(figures[0].toMap().value("value").toString(), QStringLiteral("3/4"));
    }
};

QTEST_GUILESS_MAIN(TestDayCalendar)
#include "tst_daycalendar.moc"
