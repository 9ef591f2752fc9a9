#include "IconPainter.h"

#include "IconSet.h"
#include "Log.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace morvanta {

// One parsed drawing of an icon in one colour, shared by every item that
// shows it: parsing the SVG text was most of what making an icon cost, and a
// screen shows the same few icons many times over (every History row, every
// button). Items paint on their window's render thread, and a renderer keeps
// state while it draws, so a drawing is drawn under its own lock.
struct IconPainter::Drawing {
    QMutex mutex;
    QSvgRenderer renderer;
};

namespace {

std::shared_ptr<IconPainter::Drawing> drawingFor(const QString &name, const QColor &opaque)
{
    static QMutex mutex;
    // Weak: a drawing lives as long as some item shows it.
    static QHash<QString, std::weak_ptr<IconPainter::Drawing>> drawings;

    const QString key = name + QLatin1Char('#') + QString::number(opaque.rgb(), 16);
    QMutexLocker lock(&mutex);
    if (auto kept = drawings.value(key).lock())
        return kept;
    auto drawing = std::make_shared<IconPainter::Drawing>();
    drawing->renderer.load(iconSvg(name, opaque));
    if (drawings.size() >= 256) {
        for (auto it = drawings.begin(); it != drawings.end();)
            it = it->expired() ? drawings.erase(it) : std::next(it);
    }
    drawings.insert(key, drawing);
    return drawing;
}

} // namespace

IconPainter::IconPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

IconPainter::~IconPainter() = default;

void IconPainter::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    if (!m_name.isEmpty() && !hasIcon(m_name))
        qCWarning(lcMorvanta) << "Unknown icon name:" << m_name;
    reload();
    emit nameChanged();
}

void IconPainter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    reload();
    emit colorChanged();
}

void IconPainter::reload()
{
    // The drawing is looked up when it is next painted: an icon gets its
    // name and colour one after the other as it is made, and only the last
    // pair is ever drawn.
    m_valid = !m_name.isEmpty() && hasIcon(m_name);
    m_drawing.reset();
    update();
}

void IconPainter::paint(QPainter *painter)
{
    if (!m_valid || m_color.alpha() == 0)
        return;
    // The drawing is opaque; the colour's opacity is applied when painting.
    if (!m_drawing) {
        QColor opaque = m_color;
        opaque.setAlphaF(1.0f);
        m_drawing = drawingFor(m_name, opaque);
    }
    const qreal side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_color.alphaF());
    QMutexLocker lock(&m_drawing->mutex);
    m_drawing->renderer.render(painter, target);
}

} // namespace morvanta
