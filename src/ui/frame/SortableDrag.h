#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/frame/SortRules.h"

#include <vector>

namespace morvanta {

// One item that takes part in a drag: where it was when the drag began and
// the group (list) it belongs to.
struct SortCandidate {
    QRectF rect;
    QString group;
};

// One drag of a sortable list, or of several lists side by side (the day
// editor's tasks, blockers and questions), for QML. The rules themselves
// are in SortRules.h.
//
//   SortableDrag { id: drag; onDropped: (from, to) => move(from, to) }
//   drag.exceedsThreshold(pressPoint, point)   whether a drag starts
//   drag.begin(index, rects, spacing)          rects: the rows' rectangles
//                                              (Qt.rect) of one list, in order
//   drag.begin(index, rects, spacing, groups)  the rows of several lists:
//                                              groups[i] is the key of the
//                                              list of rects[i]
//   drag.moveBy(dx, dy)                        pointer movement since the press
//   drag.finish()                              the drop: emits dropped(from, to)
//                                              when the row ends over another
//                                              row of its own list
//   drag.cancel()                              ends the drag, nothing moves
//   drag.active, draggedIndex, overIndex, dx, dy
//   drag.shifts                                per row, how far it moves aside
//
// Every index is a place in the rects given to begin(). The row under the
// drag can be a row of any list (overIndex); only the rows of the dragged
// row's list move aside, and only while it is over one of them.
class SortableDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(int draggedIndex READ draggedIndex NOTIFY activeChanged)
    Q_PROPERTY(int overIndex READ overIndex NOTIFY moved)
    Q_PROPERTY(qreal dx READ dx NOTIFY moved)
    Q_PROPERTY(qreal dy READ dy NOTIFY moved)
    Q_PROPERTY(QVariantList shifts READ shifts NOTIFY moved)
public:
    explicit SortableDrag(QObject *parent = nullptr) : QObject(parent) {}

    bool active() const { return m_dragged >= 0; }
    int draggedIndex() const { return m_dragged; }
    int overIndex() const { return m_over; }
    qreal dx() const { return m_dx; }
    qreal dy() const { return m_dy; }
    QVariantList shifts() const;

    Q_INVOKABLE bool exceedsThreshold(QPointF pressed, QPointF now) const { return exceedsDragThreshold(pressed, now); }
    // Starts a drag of the row at `index`; `spacing` is the gap between the
    // rows of its list. Answers whether a drag started: not while one is
    // under way, nor for an index outside the rows.
    Q_INVOKABLE bool begin(int index, const QVariantList &rects, qreal spacing, const QStringList &groups = {});
    bool begin(int index, std::vector<QRectF> rects, qreal spacing);
    bool begin(int index, std::vector<SortCandidate> candidates, qreal spacing);
    Q_INVOKABLE void moveBy(qreal dx, qreal dy);
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();

signals:
    void activeChanged();
    void moved();
    // The dragged row (at `from` when the drag began) was dropped on the row
    // at `to`, another row of the same list.
    void dropped(int from, int to);

private:
    bool sameGroup(int a, int b) const;
    void reset();

    std::vector<SortCandidate> m_candidates;
    int m_dragged = -1;
    int m_over = -1;
    qreal m_span = 0;
    qreal m_dx = 0;
    qreal m_dy = 0;
};

} // namespace morvanta
