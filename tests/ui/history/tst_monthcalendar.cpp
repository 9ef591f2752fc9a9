#include "ui/history/MonthCalendarModel.h"

#include "../ModelRows.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <unicode/locid.h>

using namespace morvanta;

namespace {

// The grid as text: "." for a blank place, the day number otherwise, "*"
// after the selected day; weeks separated by "|".
QString gridText(const QVariantList &cells)
{
    QStringList weeks;
    QStringList week;
    for (const QVariant &value : cells) {
        const QVariantMap cell = value.toMap();
        const int day = cell.value("day").toInt();
        QString text = day == 0 ? QStringLiteral(".") : QString::number(day);
        if (cell.value("isSelected").toBool())
            text += QLatin1Char('*');
        week << text;
        if (week.size() == 7) {
            weeks << week.join(QLatin1Char(' '));
            week.clear();
        }
    }
    if (!week.isEmpty())
        weeks << QStringLiteral("unfinished week: ") + week.join(QLatin1Char(' '));
    return weeks.join(QStringLiteral(" | "));
}

// Moves the grid to a month by paging from where it is.
void showMonth(MonthCalendarModel &model, int year, int month)
{
    const int steps = (year - model.year()) * 12 + (month - model.month());
    for (int i = 0; i < steps; ++i)
        model.nextMonth();
    for (int i = 0; i > steps; --i)
        model.previousMonth();
    QCOMPARE(model.year(), year);
    QCOMPARE(model.month(), month);
}

} // namespace

class TestMonthCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        QVERIFY(U_SUCCESS(status));
    }

    void grid_data();
    void grid();
    void selection();
    void opensOnSelectedMonth();
    void pagesWithoutLimit();
    void keepsPlaces();
};

void TestMonthCalendar::grid_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("weeks");

    // Starts on a Saturday: six blank places, then six weeks.
    QTest::newRow("March 2025") << 2025 << 3 << "March 2025"
                                << ". . . . . . 1 | 2 3 4 5 6 7 8 | 9 10 11 12 13 14 15 | "
                                   "16 17 18 19 20 21 22 | 23 24 25 26 27 28 29 | 30 31 . . . . .";
    // Starts on a Sunday and has 28 days: exactly four weeks.
    QTest::newRow("February 2026") << 2026 << 2 << "February 2026"
                                   << "1 2 3 4 5 6 7 | 8 9 10 11 12 13 14 | 15 16 17 18 19 20 21 | "
                                      "22 23 24 25 26 27 28";
    // A leap day.
    QTest::newRow("February 2024") << 2024 << 2 << "February 2024"
                                   << ". . . . 1 2 3 | 4 5 6 7 8 9 10 | 11 12 13 14 15 16 17 | "
                                      "18 19 20 21 22 23 24 | 25 26 27 28 29 . .";
}

void TestMonthCalendar::grid()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, label);
    QFETCH(QString, weeks);

    MonthCalendarModel model;
    showMonth(model, year, month);
    QCOMPARE(model.label(), label);
    QCOMPARE(gridText(modelRows(model)), weeks);
    QCOMPARE(model.weekdayHeadings(), (QStringList{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));

    // Every day cell carries its Date id.
    for (const QVariant &value : modelRows(model)) {
        const QVariantMap cell = value.toMap();
        if (const int day = cell.value("day").toInt())
            QCOMPARE(cell.value("dateId").toString(), QDate(year, month, day).toString("yyyy-MM-dd"));
    }
}

void TestMonthCalendar::selection()
{
    MonthCalendarModel model;
    QSignalSpy selectedChanged(&model, &MonthCalendarModel::selectedChanged);
    model.setSelected("2025-03-10");
    QCOMPARE(model.selected(), QString("2025-03-10"));
    QCOMPARE(selectedChanged.count(), 1);
    showMonth(model, 2025, 3);
    QCOMPARE(gridText(modelRows(model)).section(" | ", 2, 2), QString("9 10* 11 12 13 14 15"));

    // Another month shows no selected day.
    model.nextMonth();
    QVERIFY(!gridText(modelRows(model)).contains('*'));

    // Text that names no day selects nothing.
    for (const QString &text : {QString(), QString("2025-02-30"), QString("2025-03-1"), QString("10.03.2025")}) {
        model.setSelected(text);
        QCOMPARE(model.selected(), QString());
    }
    model.previousMonth();
    QVERIFY(!gridText(modelRows(model)).contains('*'));
}

void TestMonthCalendar::opensOnSelectedMonth()
{
    MonthCalendarModel model;
    const QDate today = QDate::currentDate();
    QCOMPARE(model.year(), today.year());
    QCOMPARE(model.month(), today.month());
    const QString todayId = today.toString("yyyy-MM-dd");
    bool todayMarked = false;
    for (const QVariant &value : modelRows(model)) {
        const QVariantMap cell = value.toMap();
        if (cell.value("isToday").toBool()) {
            QCOMPARE(cell.value("dateId").toString(), todayId);
            todayMarked = true;
        }
    }
    QVERIFY(todayMarked);

    model.setSelected("2019-07-04");
    QCOMPARE(model.year(), today.year()); // selecting alone does not move the grid
    model.showSelected();
    QCOMPARE(model.year(), 2019);
    QCOMPARE(model.month(), 7);

    model.setSelected({});
    model.showSelected();
    QCOMPARE(model.year(), today.year());
    QCOMPARE(model.month(), today.month());
}

void TestMonthCalendar::pagesWithoutLimit()
{
    MonthCalendarModel model;
    QSignalSpy monthChanged(&model, &MonthCalendarModel::monthChanged);
    const QDate today = QDate::currentDate();
    // Future months, across the end of a year.
    for (int i = 0; i < 14; ++i)
        model.nextMonth();
    const QDate later = QDate(today.year(), today.month(), 1).addMonths(14);
    QCOMPARE(model.year(), later.year());
    QCOMPARE(model.month(), later.month());
    QCOMPARE(monthChanged.count(), 14);
    // Future days are ordinary days here.
    for (const QVariant &value : modelRows(model))
        QVERIFY(!value.toMap().value("isFuture").toBool());

    // Back across the start of a year.
    showMonth(model, 2025, 1);
    model.previousMonth();
    QCOMPARE(model.year(), 2024);
    QCOMPARE(model.month(), 12);
    QCOMPARE(model.label(), QString("December 2024"));
}

// A view keeps its places: paging to a month of another length adds or
// removes places at the end only, and a new selection changes the rows it
// touches without new rows.
void TestMonthCalendar::keepsPlaces()
{
    MonthCalendarModel model;
    showMonth(model, 2026, 2); // four weeks
    QCOMPARE(model.rowCount(), 28);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.nextMonth(); // March 2026: five weeks
    QCOMPARE(model.rowCount(), 35);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 28);
    QCOMPARE(inserted.first().at(2).toInt(), 34);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modelRow(model, 0).value("dateId").toString(), QString("2026-03-01"));

    model.previousMonth();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 28);
    QCOMPARE(removed.first().at(2).toInt(), 34);

    changed.clear();
    model.setSelected("2026-02-10");
    QCOMPARE(changed.count(), 1);
    const QModelIndex top = changed.first().at(0).value<QModelIndex>();
    const QModelIndex bottom = changed.first().at(1).value<QModelIndex>();
    QVERIFY(top.row() <= 9 && bottom.row() >= 9);
    QVERIFY(modelRow(model, 9).value("isSelected").toBool());
    model.setSelected("2030-01-01"); // another month: no row of this one changes
    QCOMPARE(changed.count(), 2);
    QVERIFY(!modelRow(model, 9).value("isSelected").toBool());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(reset.count(), 0);
}

QTEST_GUILESS_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
