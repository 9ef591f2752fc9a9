#pragma once

#include <QPointF>
#include <QRectF>

#include <span>

namespace morvanta {

// The rules shared by every vertical sortable list (labels, trackers and
// the day editor's lists), whose items are dragged by a handle.

// A drag starts only once the pointer, held down, has moved more than this
// many pixels from where it was pressed, so a plain click on a handle is no drag.
inline constexpr qreal dragThreshold = 5;
bool exceedsDragThreshold(QPointF pressed, QPointF now);

// The item under a drag: the candidate whose centre, at its place when the
// drag began, lies nearest to the centre of the dragged item's rectangle as
// it is now (the first of equally near ones); -1 when there is no
// candidate. The dragged item is one of the candidates.
int closestCentre(std::span<const QRectF> candidates, const QRectF &dragged);

// How far the item at `index` moves aside while the item from `from` is
// held over the item at `to`: the items between the two places close the
// gap (up when the item moves down, down when it moves up) by `span`, the
// dragged item's height plus the gap between items. With `to` at -1 (over
// another list, or over nothing) nothing moves; the dragged item itself
// follows the pointer and is not moved here.
qreal shiftAside(int index, int from, int to, qreal span);

} // namespace morvanta
