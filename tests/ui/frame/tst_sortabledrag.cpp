#include "ui/frame/SortableDrag.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvanta;

namespace {

// Three rows 40 px high with 8 px between them.
std::vector<QRectF> threeRows()
{
    return {QRectF(0, 0, 300, 40), QRectF(0, 48, 300, 40), QRectF(0, 96, 300, 40)};
}

QVariantList shifts(std::initializer_list<qreal> values)
{
    QVariantList out;
    for (qreal v : values)
        out << v;
    return out;
}

// The day editor's lists as one drag sees them: four tasks, two blockers
// and a question, 48 px rows 8 px apart, the lists further apart.
QVariantList dayRects()
{
    QVariantList rects;
    for (qreal y : {0, 56, 112, 168, 260, 316, 408})
        rects << QRectF(0, y, 300, 48);
    return rects;
}
const QStringList dayGroups{"tasks", "tasks", "tasks", "tasks", "blockers", "blockers", "questions"};

// Two lists side by side, listed row by row, so that the rows of one list
// are not next to each other among the candidates.
QVariantList sideBySideRects()
{
    return {QRectF(0, 0, 300, 48), QRectF(400, 0, 300, 48), QRectF(0, 56, 300, 48), QRectF(400, 56, 300, 48),
            QRectF(0, 112, 300, 48)};
}
const QStringList sideBySideGroups{"left", "right", "left", "right", "left"};

} // namespace

class TestSortableDrag : public QObject {
    Q_OBJECT
private slots:
    void threshold_data();
    void threshold();
    void closestCentre_data();
    void closestCentre();
    void dragFirstOntoThird();
    void dragLastOntoFirst();
    void dropOnItselfOrCancelMovesNothing();
    void rowsOfDifferentHeights();
    void severalLists_data();
    void severalLists();
};

void TestSortableDrag::threshold_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("starts");
    QTest::newRow("4 px") << QPointF(0, 4) << false;
    QTest::newRow("exactly 5 px") << QPointF(3, 4) << false;
    QTest::newRow("6 px") << QPointF(0, -6) << true;
    QTest::newRow("4 px each way") << QPointF(4, 4) << true;
}

void TestSortableDrag::threshold()
{
    QFETCH(QPointF, to);
    QFETCH(bool, starts);
    const QPointF pressed(100, 200);
    QCOMPARE(exceedsDragThreshold(pressed, pressed + to), starts);
}

void TestSortableDrag::closestCentre_data()
{
    QTest::addColumn<qreal>("dy");
    QTest::addColumn<int>("over");
    QTest::newRow("not moved") << 0.0 << 0;
    QTest::newRow("just short of half way") << 23.0 << 0;
    QTest::newRow("past half way") << 25.0 << 1;
    QTest::newRow("onto the third") << 96.0 << 2;
    QTest::newRow("far below") << 500.0 << 2;
    QTest::newRow("above the list") << -200.0 << 0;
}

// The dragged first row, moved down by dy: the row whose centre (at its
// place when the drag began) is nearest to the dragged row's centre.
void TestSortableDrag::closestCentre()
{
    QFETCH(qreal, dy);
    QFETCH(int, over);
    const auto rows = threeRows();
    QCOMPARE(morvanta::closestCentre(rows, rows[0].translated(40, dy)), over);
}

void TestSortableDrag::dragFirstOntoThird()
{
    SortableDrag drag;
    QSignalSpy dropped(&drag, &SortableDrag::dropped);
    drag.begin(0, threeRows(), 8);
    QVERIFY(drag.active());
    QCOMPARE(drag.shifts(), shifts({0, 0, 0}));

    drag.moveBy(10, 60);
    QCOMPARE(drag.overIndex(), 1);
    QCOMPARE(drag.shifts(), shifts({0, -48, 0}));
    drag.moveBy(10, 100);
    QCOMPARE(drag.overIndex(), 2);
    QCOMPARE(drag.dx(), 10.0);
    QCOMPARE(drag.dy(), 100.0);
    QCOMPARE(drag.shifts(), shifts({0, -48, -48}));

    drag.finish();
    QVERIFY(!drag.active());
    QCOMPARE(drag.shifts(), QVariantList());
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0), QVariantList({0, 2}));
}

void TestSortableDrag::dragLastOntoFirst()
{
    SortableDrag drag;
    QSignalSpy dropped(&drag, &SortableDrag::dropped);
    drag.begin(2, threeRows(), 8);
    drag.moveBy(0, -90);
    QCOMPARE(drag.overIndex(), 0);
    QCOMPARE(drag.shifts(), shifts({48, 48, 0}));
    drag.finish();
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0), QVariantList({2, 0}));
}

void TestSortableDrag::dropOnItselfOrCancelMovesNothing()
{
    SortableDrag drag;
    QSignalSpy dropped(&drag, &SortableDrag::dropped);
    drag.begin(1, threeRows(), 8);
    drag.moveBy(30, 10);
    drag.finish();
    QCOMPARE(dropped.count(), 0);

    drag.begin(1, threeRows(), 8);
    drag.moveBy(0, 60);
    QCOMPARE(drag.overIndex(), 2);
    drag.cancel();
    QVERIFY(!drag.active());
    drag.finish(); // the release after Escape
    drag.moveBy(0, 80);
    QCOMPARE(drag.overIndex(), -1);
    QCOMPARE(dropped.count(), 0);
}

// A row in edit mode is taller; the others move aside by the dragged row's
// own height and the gap.
void TestSortableDrag::rowsOfDifferentHeights()
{
    SortableDrag drag;
    drag.begin(0, std::vector<QRectF>{QRectF(0, 0, 300, 54), QRectF(0, 62, 300, 40), QRectF(0, 110, 300, 40)}, 8);
    drag.moveBy(0, 90);
    QCOMPARE(drag.overIndex(), 2);
    QCOMPARE(drag.shifts(), shifts({0, -62, -62}));
}

void TestSortableDrag::severalLists_data()
{
    QTest::addColumn<QVariantList>("rects");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<int>("dragged");
    QTest::addColumn<QPointF>("moveBy");
    QTest::addColumn<int>("over");
    QTest::addColumn<QVariantList>("shifts");
    // The drop's (from, to), or empty when the drop moves nothing.
    QTest::addColumn<QVariantList>("dropped");

    QTest::newRow("first task onto the third") << dayRects() << dayGroups << 0 << QPointF(0, 112) << 2
                                               << shifts({0, -56, -56, 0, 0, 0, 0}) << QVariantList{0, 2};
    QTest::newRow("last task onto the second") << dayRects() << dayGroups << 3 << QPointF(4, -112) << 1
                                               << shifts({0, 56, 56, 0, 0, 0, 0}) << QVariantList{3, 1};
    QTest::newRow("first blocker onto the second") << dayRects() << dayGroups << 4 << QPointF(0, 56) << 5
                                                   << shifts({0, 0, 0, 0, 0, -56, 0}) << QVariantList{4, 5};
    QTest::newRow("last task over the first blocker") << dayRects() << dayGroups << 3 << QPointF(0, 92) << 4
                                                      << shifts({0, 0, 0, 0, 0, 0, 0}) << QVariantList();
    QTest::newRow("second blocker over the question") << dayRects() << dayGroups << 5 << QPointF(0, 92) << 6
                                                      << shifts({0, 0, 0, 0, 0, 0, 0}) << QVariantList();
    QTest::newRow("question over the last task") << dayRects() << dayGroups << 6 << QPointF(0, -240) << 3
                                                 << shifts({0, 0, 0, 0, 0, 0, 0}) << QVariantList();
    QTest::newRow("a task dropped on itself") << dayRects() << dayGroups << 1 << QPointF(30, 20) << 1
                                              << shifts({0, 0, 0, 0, 0, 0, 0}) << QVariantList();
    QTest::newRow("a blocker far below every list") << dayRects() << dayGroups << 4 << QPointF(0, 1000) << 6
                                                    << shifts({0, 0, 0, 0, 0, 0, 0}) << QVariantList();
    QTest::newRow("no groups: one list") << dayRects() << QStringList() << 3 << QPointF(0, 92) << 4
                                         << shifts({0, 0, 0, 0, -56, 0, 0}) << QVariantList{3, 4};
    QTest::newRow("side by side: down its own list") << sideBySideRects() << sideBySideGroups << 0 << QPointF(0, 112)
                                                     << 4 << shifts({0, 0, -56, 0, -56}) << QVariantList{0, 4};
    QTest::newRow("side by side: up its own list") << sideBySideRects() << sideBySideGroups << 4 << QPointF(0, -112)
                                                   << 0 << shifts({56, 0, 56, 0, 0}) << QVariantList{4, 0};
    QTest::newRow("side by side: over the other list") << sideBySideRects() << sideBySideGroups << 0
                                                       << QPointF(400, 56) << 3 << shifts({0, 0, 0, 0, 0})
                                                       << QVariantList();
}

// A drag over the rows of several lists, begun as QML begins it: the row
// under the drag can be a row of any list, but only the rows of the
// dragged row's list move aside, and a drop moves something only onto
// another row of that list.
void TestSortableDrag::severalLists()
{
    QFETCH(QVariantList, rects);
    QFETCH(QStringList, groups);
    QFETCH(int, dragged);
    QFETCH(QPointF, moveBy);
    QFETCH(int, over);
    QFETCH(QVariantList, shifts);
    QFETCH(QVariantList, dropped);

    SortableDrag drag;
    QSignalSpy drops(&drag, &SortableDrag::dropped);
    QVERIFY(drag.begin(dragged, rects, 8, groups));
    QCOMPARE(drag.draggedIndex(), dragged);
    drag.moveBy(moveBy.x(), moveBy.y());
    QCOMPARE(drag.overIndex(), over);
    QCOMPARE(drag.shifts(), shifts);
    drag.finish();
    QVERIFY(!drag.active());
    QCOMPARE(drops.count(), dropped.isEmpty() ? 0 : 1);
    if (!dropped.isEmpty())
        QCOMPARE(drops.at(0), dropped);
}

QTEST_GUILESS_MAIN(TestSortableDrag)
#include "tst_sortabledrag.moc"
