// The screen logic of the day editor that needs no store: the drag
// arithmetic of the sortable lists, the label selector's rules, the label
// filter over a day's tasks, the heading dates, and the office panel's
// lines worked out with the office statistics.

#include "support/JsonCompare.h"
#include "ui/frame/SortableDrag.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/day/DayItemModel.h"
#include "ui/day/LabelPick.h"
#include "ui/day/OfficeFigures.h"
#include "ui/day/TaskFilter.h"
#include "ui/records/DaySummary.h"

#include <QSignalSpy>
#include <QTest>

#include <unicode/locid.h>

#include <string>
#include <vector>

using namespace morvanta;

Q_DECLARE_METATYPE(std::vector<QRectF>)

namespace {

// Rows of 48 px, 8 px apart, at x 0, as a list lays them out.
QRectF rowAt(int index, qreal height = 48)
{
    return QRectF(0, index * (height + 8), 600, height);
}

QVariantMap label(const QString &id, const QString &emoji, const QString &name)
{
    return {{"id", id}, {"emoji", emoji}, {"name", name}};
}

QStringList idsOf(const QVariantList &labels)
{
    QStringList ids;
    for (const QVariant &l : labels)
        ids << l.toMap().value("id").toString();
    return ids;
}

QVariantMap summary(const QString &id, bool inOffice)
{
    return {{"id", id}, {"inOffice", inOffice}};
}

QStringList names(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &row : rows) {
        const QVariantMap line = row.toMap();
        out << (line.value("divider").toBool() ? QStringLiteral("---") : line.value("name").toString());
    }
    return out;
}

// name → "value tone" for every line of the panel.
QMap<QString, QString> values(const QVariantList &rows)
{
    QMap<QString, QString> out;
    for (const QVariant &row : rows) {
        const QVariantMap line = row.toMap();
        if (!line.value("divider").toBool())
            out.insert(line.value("name").toString(),
                       (line.value("value").toString() + " " + line.value("tone").toString()).trimmed());
    }
    return out;
}

// Pins ICU's default locale for one test and puts the old one back.
class IcuLocale {
public:
    explicit IcuLocale(const char *name) : m_old(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~IcuLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_old, status);
    }

private:
    icu::Locale m_old;
};

} // namespace

class TstDayLogic : public QObject {
    Q_OBJECT
private slots:
    void dragThreshold_data();
    void dragThreshold();
    void closestCentre_data();
    void closestCentre();
    void shiftAside_data();
    void shiftAside();

    void chosenKeepLabelOrder();
    void listedBySearch_data();
    void listedBySearch();
    void toggledLabel_data();
    void toggledLabel();
    void knownIdsDropDeadLabels();
    void taskFilter();
    void taskFilterFollowsEdits();

    void dayDates_data();
    void dayDates();

    void officeLinesFollowTargets_data();
    void officeLinesFollowTargets();
    void officeFiguresFirstDayOfMonth();
    void officeFiguresWorkedExample();
    void officeEntriesPutShownDayLast();
    void officeForecastOnlyForTodaysMonth();
};

// ---- sortable lists --------------------------------------------------------

void TstDayLogic::dragThreshold_data()
{
    QTest::addColumn<QPointF>("moved");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no move") << QPointF(0, 0) << false;
    QTest::newRow("5 px down is still a click") << QPointF(0, 5) << false;
    QTest::newRow("3-4-5 diagonal is 5 px") << QPointF(3, -4) << false;
    QTest::newRow("just over 5 px") << QPointF(5.01, 0) << true;
    QTest::newRow("4,4 diagonal is 5.66 px") << QPointF(-4, 4) << true;
    QTest::newRow("6 px up") << QPointF(0, -6) << true;
}

void TstDayLogic::dragThreshold()
{
    QFETCH(QPointF, moved);
    QFETCH(bool, starts);
    const QPointF pressed(120, 340);
    QCOMPARE(exceedsDragThreshold(pressed, pressed + moved), starts);
    QCOMPARE(SortableDrag().exceedsThreshold(pressed, pressed + moved), starts);
}

void TstDayLogic::closestCentre_data()
{
    QTest::addColumn<std::vector<QRectF>>("candidates");
    QTest::addColumn<QRectF>("dragged");
    QTest::addColumn<int>("expected");

    const std::vector<QRectF> three{rowAt(0), rowAt(1), rowAt(2)};
    QTest::newRow("at rest: over itself") << three << rowAt(0) << 0;
    QTest::newRow("27 px down: still nearer itself") << three << rowAt(0).translated(0, 27) << 0;
    QTest::newRow("29 px down: nearer the next") << three << rowAt(0).translated(0, 29) << 1;
    QTest::newRow("far below the last") << three << rowAt(2).translated(0, 500) << 2;
    QTest::newRow("above the first") << three << rowAt(2).translated(0, -500) << 0;
    // A tall row's centre lies further down than a short row's.
    QTest::newRow("tall rows") << std::vector<QRectF>{QRectF(0, 0, 600, 120), QRectF(0, 128, 600, 48)}
                               << QRectF(0, 100, 600, 48) << 1;
    QTest::newRow("exactly between two: the first") << three << rowAt(0).translated(0, 28) << 0;
    QTest::newRow("sideways counts too") << std::vector<QRectF>{QRectF(0, 0, 100, 40), QRectF(300, 10, 100, 40)}
                                         << QRectF(260, 0, 100, 40) << 1;
    QTest::newRow("no candidate") << std::vector<QRectF>{} << rowAt(0) << -1;
}

void TstDayLogic::closestCentre()
{
    QFETCH(std::vector<QRectF>, candidates);
    QFETCH(QRectF, dragged);
    QFETCH(int, expected);
    QCOMPARE(morvanta::closestCentre(candidates, dragged), expected);
}

void TstDayLogic::shiftAside_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // How each of five rows moves, in spans (the dragged row itself: 0).
    QTest::addColumn<QList<int>>("shifts");

    QTest::newRow("over itself") << 1 << 1 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("first over third: second and third move up") << 0 << 2 << QList<int>{0, -1, -1, 0, 0};
    QTest::newRow("last over second: second to fourth move down") << 4 << 1 << QList<int>{0, 1, 1, 1, 0};
    QTest::newRow("one down") << 2 << 3 << QList<int>{0, 0, 0, -1, 0};
    QTest::newRow("over another list") << 2 << -1 << QList<int>{0, 0, 0, 0, 0};
}

void TstDayLogic::shiftAside()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, shifts);
    const qreal span = 56;
    for (int index = 0; index < shifts.size(); ++index)
        QCOMPARE(morvanta::shiftAside(index, from, to, span), shifts[index] * span);
}

// ---- label selector and filter -----------------------------------------

void TstDayLogic::chosenKeepLabelOrder()
{
    const QVariantList labels{label("a", "🅰️", "Alpha"), label("b", "🅱️", "Beta"), label("c", "©️", "Gamma")};
    // Attached as B then A (and a deleted label), shown in the labels' order.
    QCOMPARE(idsOf(chosenLabels(labels, {"b", "gone", "a"})), (QStringList{"a", "b"}));
    QCOMPARE(idsOf(chosenLabels(labels, {})), QStringList());
    QCOMPARE(chosenLabels(labels, {"c"}).first().toMap().value("emoji").toString(), QStringLiteral("©️"));
}

void TstDayLogic::listedBySearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("empty: all, in order") << "" << QStringList{"urgent", "meeting", "id-review"};
    QTest::newRow("part of a name") << "ee" << QStringList{"meeting"};
    QTest::newRow("any case") << "rEvI" << QStringList{"id-review"};
    QTest::newRow("several") << "e" << QStringList{"urgent", "meeting", "id-review"};
    QTest::newRow("the emoji is not searched") << "🔥" << QStringList{};
    QTest::newRow("the id is not searched") << "id-" << QStringList{};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TstDayLogic::listedBySearch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    const QVariantList labels{label("urgent", "🔥", "Urgent"), label("meeting", "📅", "Meeting"),
                              label("id-review", "👀", "Review")};
    QCOMPARE(idsOf(listedLabels(labels, search)), listed);
}

void TstDayLogic::toggledLabel_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("attach to none") << QStringList{} << "b" << QStringList{"b"};
    QTest::newRow("attach goes last") << QStringList{"b"} << "a" << QStringList{"b", "a"};
    QTest::newRow("remove keeps the others' order") << QStringList{"c", "a", "b"} << "a" << QStringList{"c", "b"};
    QTest::newRow("remove the only one") << QStringList{"a"} << "a" << QStringList{};
}

void TstDayLogic::toggledLabel()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, pressed);
    QFETCH(QStringList, expected);
    QCOMPARE(morvanta::toggledLabel(selected, pressed), expected);
}

void TstDayLogic::knownIdsDropDeadLabels()
{
    const QVariantList labels{label("a", "🅰️", "Alpha"), label("b", "🅱️", "Beta")};
    QCOMPARE(knownLabelIds({"b", "deleted", "a"}, labels), (QStringList{"b", "a"}));
    // A press on a task whose labels hold a dead id: the dead id is gone.
    QCOMPARE(morvanta::toggledLabel(knownLabelIds({"deleted", "a"}, labels), "b"), (QStringList{"a", "b"}));
}

namespace {

// The ids of the tasks the filter shows, read from its rows.
QStringList shownIds(const TaskFilter &filter)
{
    QStringList ids;
    for (int row = 0; row < filter.rowCount(); ++row)
        ids << filter.data(filter.index(row, 0), DayItemModel::ItemIdRole).toString();
    return ids;
}

} // namespace

void TstDayLogic::taskFilter()
{
    DayItemModel tasks;
    TaskFilter filter;
    QSignalSpy shown(&filter, &TaskFilter::shownChanged);
    filter.setTasks(&tasks);

    // No tasks: "No tasks yet." whatever the filter.
    QCOMPARE(filter.emptyText(), QStringLiteral("No tasks yet."));
    filter.setLabelIds({"a"});
    QCOMPARE(filter.emptyText(), QStringLiteral("No tasks yet."));

    tasks.setItems(Json::parse(R"([
        {"id": "t1", "title": "One", "labels": ["a"]},
        {"id": "t2", "title": "Two", "labels": ["b", "a"]},
        {"id": "t3", "title": "Three", "labels": []},
        {"id": "t4", "title": "Four", "labels": ["c"]}
    ])"));
    QCOMPARE(shownIds(filter), (QStringList{"t1", "t2"}));
    QCOMPARE(filter.emptyText(), QString());

    // Any of the chosen labels, not all of them; the record's order.
    filter.setLabelIds({"c", "b"});
    QCOMPARE(shownIds(filter), (QStringList{"t2", "t4"}));

    filter.setLabelIds({"nobody"});
    QCOMPARE(filter.shownCount(), 0);
    QCOMPARE(filter.emptyText(), QStringLiteral("No tasks match the selected labels."));

    // A change of the tasks is followed: t3 gets the label.
    shown.clear();
    tasks.setItems(Json::parse(R"([
        {"id": "t1", "title": "One", "labels": ["a"]},
        {"id": "t3", "title": "Three", "labels": ["nobody"]}
    ])"));
    QVERIFY(shown.count() > 0);
    QCOMPARE(shownIds(filter), QStringList{"t3"});

    filter.setLabelIds({});
    QCOMPARE(shownIds(filter), (QStringList{"t1", "t3"}));
    QCOMPARE(filter.emptyText(), QString());
}

// The filter's rows follow a label edit and a new order of the day's tasks
// without a reset, and each row maps to its task in the full list, where a
// drop is carried out.
void TstDayLogic::taskFilterFollowsEdits()
{
    DayItemModel tasks;
    tasks.setItems(Json::parse(R"([
        {"id": "t1", "title": "One", "labels": ["a"]},
        {"id": "t2", "title": "Two", "labels": []},
        {"id": "t3", "title": "Three", "labels": ["a"]}
    ])"));
    TaskFilter filter;
    filter.setTasks(&tasks);
    filter.setLabelIds({"a"});
    QCOMPARE(shownIds(filter), (QStringList{"t1", "t3"}));
    QSignalSpy reset(&filter, &QAbstractItemModel::modelReset);
    QSignalSpy shown(&filter, &TaskFilter::shownChanged);

    // t2 gets the label: it is shown in its place.
    tasks.setItems(Json::parse(R"([
        {"id": "t1", "title": "One", "labels": ["a"]},
        {"id": "t2", "title": "Two", "labels": ["a"]},
        {"id": "t3", "title": "Three", "labels": ["a"]}
    ])"));
    QCOMPARE(shownIds(filter), (QStringList{"t1", "t2", "t3"}));
    QCOMPARE(filter.shownCount(), 3);
    QCOMPARE(shown.count(), 1);

    // t1 loses it and t3 moves to the top.
    tasks.setItems(Json::parse(R"([
        {"id": "t3", "title": "Three", "labels": ["a"]},
        {"id": "t1", "title": "One", "labels": []},
        {"id": "t2", "title": "Two", "labels": ["a"]}
    ])"));
    QCOMPARE(shownIds(filter), (QStringList{"t3", "t2"}));
    QCOMPARE(filter.mapToSource(filter.index(1, 0)).row(), 2);
    QCOMPARE(filter.shownCount(), 2);
    QCOMPARE(reset.count(), 0);
}

// ---- dates -------------------------------------------------------------------

void TstDayLogic::dayDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dateId");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("monthYear");
    QTest::newRow("US English") << "en_US" << "2025-03-14" << QStringLiteral("🌥Friday, March 14")
                                << "March 2025";
    QTest::newRow("German") << "de_DE" << "2025-03-14" << QStringLiteral("🌥Freitag, 14. März")
                            << QStringLiteral("März 2025");
    QTest::newRow("first of a month") << "en_US" << "2024-12-01" << QStringLiteral("🌥Sunday, December 1")
                                      << "December 2024";
    QTest::newRow("not a date") << "en_US" << "2025-02-30" << "" << "";
    QTest::newRow("empty") << "en_US" << "" << "" << "";
}

void TstDayLogic::dayDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, dateId);
    QFETCH(QString, heading);
    QFETCH(QString, monthYear);
    IcuLocale pinned(locale.toLatin1().constData());
    QCOMPARE(formatDayHeading(dateId), heading);
    QCOMPARE(formatMonthYear(parseDateId(dateId)), monthYear);
}

// ---- office panel ----------------------------------------------------------

void TstDayLogic::officeLinesFollowTargets_data()
{
    QTest::addColumn<double>("daysTarget");
    QTest::addColumn<double>("weekdaysTarget");
    QTest::addColumn<QStringList>("lines");

    const QStringList dayLines{"% of days", "Target days", "Days due", "YTD % of days", "YTD days due"};
    const QStringList weekdayLines{"% of weekdays", "Target weekdays", "Weekdays due", "YTD % of weekdays",
                                   "YTD weekdays due"};
    QTest::newRow("no targets") << 0.0 << 0.0 << QStringList{"Office days"};
    QTest::newRow("below zero is none") << -5.0 << -1.0 << QStringList{"Office days"};
    QTest::newRow("days only") << 50.0 << 0.0 << QStringList{"Office days"} + dayLines;
    QTest::newRow("weekdays only") << 0.0 << 60.5 << QStringList{"Office days"} + weekdayLines;
    QTest::newRow("both") << 40.0 << 60.0
                          << QStringList{"Office days"} + dayLines + QStringList{"---"} + weekdayLines;
}

void TstDayLogic::officeLinesFollowTargets()
{
    QFETCH(double, daysTarget);
    QFETCH(double, weekdaysTarget);
    QFETCH(QStringList, lines);

    IcuLocale pinned("en_US");
    OfficeFigures figures;
    figures.setDaysTarget(daysTarget);
    figures.setWeekdaysTarget(weekdaysTarget);
    figures.setDays(daySummariesFromVariant(QVariantList{summary("2025-03-12", true), summary("2025-03-10", false)}));
    figures.setDateId("2025-03-14");
    QCOMPARE(names(figures.rows()), lines);
    QCOMPARE(figures.title(), QStringLiteral("In Office · March 2025"));
}

void TstDayLogic::officeFiguresFirstDayOfMonth()
{
    // The first of a month with no other record in it (only February has
    // records), a days target of 50: a remote day shows 0/1 and 0.0%, and
    // switching it to the office shows 1/1 and 100.0% at once.
    OfficeFigures figures;
    figures.setDaysTarget(50);
    figures.setDays(daySummariesFromVariant(QVariantList{summary("2025-02-28", true), summary("2025-02-27", true)}));
    figures.setDateId("2025-03-01");
    figures.setInOffice(false);

    QMap<QString, QString> shown = values(figures.rows());
    QCOMPARE(shown.value("Office days"), QStringLiteral("0/1"));
    QCOMPARE(shown.value("% of days"), QStringLiteral("0.0%"));
    // 50 % of March's 31 days is 15.5, rounded up.
    QCOMPARE(shown.value("Target days"), QStringLiteral("16"));
    QCOMPARE(shown.value("Days due"), QStringLiteral("16 due"));

    QSignalSpy changed(&figures, &OfficeFigures::figuresChanged);
    figures.setInOffice(true);
    QCOMPARE(changed.count(), 1);
    shown = values(figures.rows());
    QCOMPARE(shown.value("Office days"), QStringLiteral("1/1"));
    QCOMPARE(shown.value("% of days"), QStringLiteral("100.0%"));
    QCOMPARE(shown.value("Days due"), QStringLiteral("15 due"));
}

void TstDayLogic::officeFiguresWorkedExample()
{
    // January 2025: ten days, six in the office (one on Saturday the 4th);
    // February 2025: three office weekdays, the shown day among them. The
    // list still holds the shown day as remote: the held flag counts.
    const QVariantList days{
        summary("2025-02-05", false), summary("2025-02-04", true),  summary("2025-02-03", true),
        summary("2025-01-14", false), summary("2025-01-13", false), summary("2025-01-10", false),
        summary("2025-01-09", false), summary("2025-01-08", true),  summary("2025-01-07", true),
        summary("2025-01-06", true),  summary("2025-01-04", true),  summary("2025-01-03", true),
        summary("2025-01-02", true),
    };
    OfficeFigures figures;
    figures.setDaysTarget(40);
    figures.setWeekdaysTarget(60);
    figures.setDays(daySummariesFromVariant(days));
    figures.setDateId("2025-02-05");
    figures.setInOffice(true);

    const QMap<QString, QString> expected{
        {"Office days", "3/3"},
        {"% of days", "100.0%"},
        {"Target days", "12"},
        {"Days due", "9 due"},
        {"YTD % of days", "69.2%"},
        {"YTD days due", "16 due"},
        {"% of weekdays", "15.0%"},
        {"Target weekdays", "12"},
        {"Weekdays due", "9 due"},
        {"YTD % of weekdays", "18.6%"},
        {"YTD weekdays due", "18 due"},
    };
    QCOMPARE(values(figures.rows()), expected);

    // A due of 0 is shown in green: a target of 1 % is one day a month.
    figures.setDaysTarget(1);
    figures.setWeekdaysTarget(0);
    const QMap<QString, QString> met = values(figures.rows());
    QCOMPARE(met.value("Days due"), QStringLiteral("0 met"));
    QCOMPARE(met.value("YTD days due"), QStringLiteral("0 met"));
}

void TstDayLogic::officeEntriesPutShownDayLast()
{
    const auto entries = OfficeFigures::officeEntries(
        daySummariesFromVariant({summary("2025-03-15", true), summary("2025-03-14", true), summary("2025-03-13", false)}),
        "2025-03-14", false);
    QCOMPARE(entries.size(), 3u);
    QCOMPARE(entries[0], daySummaryFromVariant(summary("2025-03-15", true)));
    QCOMPARE(entries[1], daySummaryFromVariant(summary("2025-03-13", false)));
    QCOMPARE(entries[2], daySummaryFromVariant(summary("2025-03-14", false)));

    // Before the list has arrived the shown day counts alone.
    QCOMPARE(OfficeFigures::officeEntries({}, "2025-03-14", true),
             (std::vector<DaySummary>{daySummaryFromVariant(summary("2025-03-14", true))}));
}

void TstDayLogic::officeForecastOnlyForTodaysMonth()
{
    // Today Wednesday 19 March 2025, not yet in the office: the 19th to the
    // 31st are open, nine of them weekdays. One office weekday so far.
    OfficeFigures figures;
    figures.setToday("2025-03-19");
    figures.setDaysTarget(10);    // 4 days, 3 due
    figures.setWeekdaysTarget(20); // 5 weekdays, 4 due
    figures.setDays(daySummariesFromVariant(QVariantList{summary("2025-03-18", true)}));
    figures.setDateId("2025-03-19");
    const QStringList rows = names(figures.rows());

    const auto texts = [&figures] {
        QStringList out;
        for (const QVariant &line : figures.forecast())
            out << line.toMap().value("text").toString() + " / " + line.toMap().value("tone").toString();
        return out;
    };
    QCOMPARE(texts(), (QStringList{"Days target: 3 of 13 open days needed / due",
                                   "Weekdays target: 4 of 9 open weekdays needed / due"}));
    // The specified lines stay as they were.
    QCOMPARE(names(figures.rows()), rows);

    // Switching today to the office takes it out of the open days.
    QSignalSpy changed(&figures, &OfficeFigures::figuresChanged);
    figures.setInOffice(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(texts(), (QStringList{"Days target: 2 of 12 open days needed / due",
                                   "Weekdays target: 3 of 8 open weekdays needed / due"}));

    // A target out of reach, one met.
    figures.setDaysTarget(100);
    figures.setWeekdaysTarget(5);
    QCOMPARE(texts(), (QStringList{"Days target: out of reach / out", "Weekdays target: on track / met"}));

    // Another month shown (a day page of February), or a month that is no
    // longer the current one: no forecast.
    figures.setDateId("2025-02-19");
    QVERIFY(figures.forecast().isEmpty());
    figures.setDateId("2025-03-19");
    QCOMPARE(figures.forecast().size(), 2);
    figures.setToday("2025-04-01");
    QVERIFY(figures.forecast().isEmpty());
    // Without targets there is nothing to forecast.
    figures.setToday("2025-03-19");
    figures.setDaysTarget(0);
    figures.setWeekdaysTarget(0);
    QVERIFY(figures.forecast().isEmpty());
}

QTEST_GUILESS_MAIN(TstDayLogic)
#include "tst_daylogic.moc"
