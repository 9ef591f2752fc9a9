#include "SortableDrag.h"

#include <cmath>

namespace morvanta {

QVariantList SortableDrag::shifts() const
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(m_rects.size()));
    for (std::size_t i = 0; i < m_rects.size(); ++i)
        out << shiftAside(static_cast<int>(i), m_dragged, m_over, m_span);
    return out;
}

void SortableDrag::begin(int index, const QVariantList &rects, qreal spacing)
{
    std::vector<QRectF> converted;
    converted.reserve(rects.size());
    for (const QVariant &rect : rects)
        converted.push_back(rect.toRectF());
    begin(index, std::move(converted), spacing);
}

void SortableDrag::begin(int index, std::vector<QRectF> rects, qreal spacing)
{
    if (active() || index < 0 || index >= static_cast<int>(rects.size()))
        return;
    m_rects = std::move(rects);
    m_dragged = index;
    m_over = index;
    m_span = m_rects[index].height() + spacing;
    m_dx = 0;
    m_dy = 0;
    emit activeChanged();
    emit moved();
}

void SortableDrag::moveBy(qreal dx, qreal dy)
{
    if (!active())
        return;
    m_dx = dx;
    m_dy = dy;
    m_over = closestCentre(m_rects, m_rects[m_dragged].translated(dx, dy));
    emit moved();
}

void SortableDrag::finish()
{
    if (!active())
        return;
    const int from = m_dragged;
    const int to = m_over;
    reset();
    if (to >= 0 && to != from)
        emit dropped(from, to);
}

void SortableDrag::cancel()
{
    if (active())
        reset();
}

void SortableDrag::reset()
{
    // Inactive first: the rows then settle without an animation.
    m_dragged = -1;
    emit activeChanged();
    m_over = -1;
    m_dx = 0;
    m_dy = 0;
    m_rects.clear();
    m_span = 0;
    emit moved();
}

} // namespace morvanta
