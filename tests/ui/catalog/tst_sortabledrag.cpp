/*
 * Checks the drag arithmetic of a sortable list with plain rectangles, so no window is needed. The
 * free functions are tested for the start of a drag and for the row under it. The other tests take
 * one SortableDrag through begin, moveBy and then finish or cancel, reading overIndex and shifts
 * on the way, while a signal spy counts the drops.
 */
#include "ui/catalog/SortableDrag.h"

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

} // namespace

class TestSortableDrag : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs a slot once for each row that the slot with the same name plus _data adds.
    void threshold_data();
    void threshold();
    void closestCentre_data();
    void closestCentre();
    void dragFirstOntoThird();
    void dragLastOntoFirst();
    void dropOnItselfOrCancelMovesNothing();
    void rowsOfDifferentHeights();
};

void TestSortableDrag::threshold_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("starts");
    QTest::newRow("4 px") << QPointF(0, 4) << false;
    // The limit is a straight-line distance and must be exceeded: 3 and 4 px make exactly 5, which
    // is still a press, while 4 and 4 make about 5.66.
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
    // Centres lie 48 px apart, so the change comes at 24 px.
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
    // The qualifier is needed because the test method of the same name hides the free function
    // here. The 40 px sideways counts equally towards each row, so dy alone decides.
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
    // Offsets are totals since begin, not steps: dy is 100 afterwards, not 160. The dragged centre
    // is then at 120, nearest to the third row's 116.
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
    // Moving up pushes the passed rows down by 40 + 8 = 48.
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
    // The centre moves from 68 to 78, still nearest to its own row.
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
    // 54 + 8 = 62, although the rows that move are 40 high.
    QCOMPARE(drag.shifts(), shifts({0, -62, -62}));
}

QTEST_GUILESS_MAIN(TestSortableDrag)
#include "tst_sortabledrag.moc"
