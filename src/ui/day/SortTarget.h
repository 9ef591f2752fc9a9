#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <span>

namespace morvanta {

// The arithmetic of the sortable lists of the day editor (SortableFrame.qml).
//
// A drag starts only once the pointer has moved more than `dragThreshold`
// pixels from where it was pressed, so a plain click on a handle is no drag.
inline constexpr qreal dragThreshold = 5;
bool exceedsDragThreshold(QPointF pressed, QPointF now);

// The item under a drag: the candidate whose centre lies nearest to the
// centre of the dragged item's rectangle (the first of equally near ones);
// -1 when there is no candidate. The candidates are the items of every list
// at their places when the drag began, the dragged item among them.
int closestCentre(std::span<const QRectF> candidates, const QRectF &dragged);

// How far the item at `index` of the dragged item's list moves aside while
// the item from `from` is held over the item at `to`: the items between the
// two places close the gap (up when the item moves down, down when it moves
// up) by `span`, the dragged item's height plus the gap between items.
// With `to` at -1 (over another list, or over nothing) nothing moves; the
// dragged item itself follows the pointer and is not moved here.
qreal shiftAside(int index, int from, int to, qreal span);

// The same for QML, as the singleton `SortTarget` of `import Morvanta.Day`:
//   SortTarget.startsDrag(pressX, pressY, x, y)    bool
//   SortTarget.closest([Qt.rect(...), ...], Qt.rect(...))   index or -1
//   SortTarget.shift(index, from, to, span)        pixels
class SortTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit SortTarget(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool startsDrag(qreal pressX, qreal pressY, qreal x, qreal y) const;
    Q_INVOKABLE int closest(const QVariantList &candidates, const QRectF &dragged) const;
    Q_INVOKABLE qreal shift(int index, int from, int to, qreal span) const;
};

} // namespace morvanta
