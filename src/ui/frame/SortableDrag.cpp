/*
 * Carries the state of one drag from begin() through moveBy() to finish() or cancel(). The
 * rectangles taken at the start stay fixed for the whole drag, and both the row under the drag and
 * the shifts are worked out from them. A dragged index of -1 means that no drag is under way.
 */
#include "SortableDrag.h"

namespace morvanta {

QVariantList SortableDrag::shifts() const
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(m_candidates.size()));
    // Only the rows of the dragged row's list move aside, and only while it
    // is over one of them. The rows of a list keep their order among the
    // candidates, so their places there order them as in their list.
    const int to = sameGroup(m_over, m_dragged) ? m_over : -1;
    // With groups a, a, b and a span of 40, dragging row 0 over row 1 gives 0, -40, 0; over row 2
    // it gives three zeros.
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const int index = static_cast<int>(i);
        out << (sameGroup(index, m_dragged) ? shiftAside(index, m_dragged, to, m_span) : 0.0);
    }
    return out;
}

bool SortableDrag::begin(int index, const QVariantList &rects, qreal spacing, const QStringList &groups)
{
    std::vector<SortCandidate> candidates;
    candidates.reserve(static_cast<std::size_t>(rects.size()));
    // Rows without a group get the empty key, so leaving out the groups makes them all one list.
    for (qsizetype i = 0; i < rects.size(); ++i)
        candidates.push_back({rects[i].toRectF(), i < groups.size() ? groups[i] : QString()});
    return begin(index, std::move(candidates), spacing);
}

bool SortableDrag::begin(int index, std::vector<QRectF> rects, qreal spacing)
{
    std::vector<SortCandidate> candidates;
    candidates.reserve(rects.size());
    for (const QRectF &rect : rects)
        candidates.push_back({rect, QString()});
    return begin(index, std::move(candidates), spacing);
}

bool SortableDrag::begin(int index, std::vector<SortCandidate> candidates, qreal spacing)
{
    if (active() || index < 0 || index >= static_cast<int>(candidates.size()))
        return false;
    m_candidates = std::move(candidates);
    m_dragged = index;
    // Starting over itself means that a finish() without any movement drops nothing.
    m_over = index;
    m_span = m_candidates[index].rect.height() + spacing;
    m_dx = 0;
    m_dy = 0;
    emit activeChanged();
    emit moved();
    return true;
}

void SortableDrag::moveBy(qreal dx, qreal dy)
{
    if (!active())
        return;
    // The offsets are totals since the press, so they replace the old ones instead of adding to
    // them.
    m_dx = dx;
    m_dy = dy;
    std::vector<QRectF> rects;
    rects.reserve(m_candidates.size());
    for (const SortCandidate &candidate : m_candidates)
        rects.push_back(candidate.rect);
    // Compares with the starting places, so rows that have moved aside do not alter the choice.
    m_over = closestCentre(rects, m_candidates[m_dragged].rect.translated(dx, dy));
    emit moved();
}

void SortableDrag::finish()
{
    if (!active())
        return;
    // Copied, and the groups compared, before reset() clears them; dropped() goes out last, when a
    // handler can already begin another drag.
    const int from = m_dragged;
    const int to = m_over;
    const bool sameList = sameGroup(from, to);
    reset();
    if (sameList && to != from)
        emit dropped(from, to);
}

void SortableDrag::cancel()
{
    if (active())
        reset();
}

bool SortableDrag::sameGroup(int a, int b) const
{
    const auto count = static_cast<int>(m_candidates.size());
    // The range checks make -1 a member of no group.
    return a >= 0 && b >= 0 && a < count && b < count && m_candidates[a].group == m_candidates[b].group;
}

void SortableDrag::reset()
{
    // Inactive first: the rows then settle without an animation.
    m_dragged = -1;
    emit activeChanged();
    m_over = -1;
    m_dx = 0;
    m_dy = 0;
    m_candidates.clear();
    m_span = 0;
    emit moved();
}

} // namespace morvanta
