#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/frame/SortRules.h"

#include <span>

namespace morvanta {

// The sortable lists of the day editor (SortableFrame.qml) use the shared
// drag rules of SortRules.h.
//
// For QML, as the singleton `SortTarget` of `import Morvanta`:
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
