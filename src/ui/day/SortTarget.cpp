#include "SortTarget.h"

#include <vector>

namespace morvanta {

bool SortTarget::startsDrag(qreal pressX, qreal pressY, qreal x, qreal y) const
{
    return exceedsDragThreshold({pressX, pressY}, {x, y});
}

int SortTarget::closest(const QVariantList &candidates, const QRectF &dragged) const
{
    std::vector<QRectF> rects;
    rects.reserve(static_cast<std::size_t>(candidates.size()));
    for (const QVariant &candidate : candidates)
        rects.push_back(candidate.toRectF());
    return closestCentre(rects, dragged);
}

qreal SortTarget::shift(int index, int from, int to, qreal span) const
{
    return shiftAside(index, from, to, span);
}

} // namespace morvanta
