/*
 * Stateless geometry for drag sorting, worked out from the rectangles and indexes passed in.
 */
#include "SortRules.h"

#include <QLineF>

namespace morvanta {

bool exceedsDragThreshold(QPointF pressed, QPointF now)
{
    // Straight-line distance: 3 across and 4 down is exactly 5, so not yet a drag.
    return QLineF(pressed, now).length() > dragThreshold;
}

int closestCentre(std::span<const QRectF> candidates, const QRectF &dragged)
{
    int best = -1;
    qreal bestDistance = 0;
    const QPointF centre = dragged.center();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const qreal distance = QLineF(candidates[i].center(), centre).length();
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

qreal shiftAside(int index, int from, int to, qreal span)
{
    if (from < 0 || to < 0 || index == from)
        return 0;
    // Moving from 1 to 3 shifts items 2 and 3 by -span; item 4 stays.
    if (from < to && index > from && index <= to)
        return -span;
    if (to < from && index >= to && index < from)
        return span;
    return 0;
}

} // namespace morvanta
