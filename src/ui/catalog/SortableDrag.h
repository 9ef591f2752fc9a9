#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/frame/SortRules.h"

#include <span>
#include <vector>

namespace morvanta {

// The drag rules themselves are shared with the day editor (SortRules.h).

// One drag of a sortable list, for QML:
//
//   SortableDrag { id: drag; onDropped: (from, to) => move(from, to) }
//   drag.exceedsThreshold(pressPoint, point)   whether a drag starts
//   drag.begin(index, rects, spacing)          rects: the rows' rectangles
//                                              (Qt.rect) in list order
//   drag.moveBy(dx, dy)                        pointer movement since the press
//   drag.finish()                              the drop: emits dropped(from, to)
//                                              when the row ends over another row
//   drag.cancel()                              ends the drag, nothing moves
//   drag.active, draggedIndex, overIndex, dx, dy
//   drag.shifts                                per row, how far it moves aside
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
    Q_INVOKABLE void begin(int index, const QVariantList &rects, qreal spacing);
    void begin(int index, std::vector<QRectF> rects, qreal spacing);
    Q_INVOKABLE void moveBy(qreal dx, qreal dy);
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();

signals:
    void activeChanged();
    void moved();
    // The dragged row (at `from` when the drag began) was dropped on the row
    // at `to`, another row.
    void dropped(int from, int to);

private:
    void reset();

    std::vector<QRectF> m_rects;
    int m_dragged = -1;
    int m_over = -1;
    qreal m_span = 0;
    qreal m_dx = 0;
    qreal m_dy = 0;
};

} // namespace morvanta
