#include "IconPainter.h"

#include "IconSet.h"
#include "Log.h"

#include <QPainter>

#include <algorithm>

namespace morvanta {

IconPainter::IconPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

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
    // The drawing is opaque; the colour's opacity is applied when painting.
    QColor opaque = m_color;
    opaque.setAlphaF(1.0f);
    const QByteArray svg = iconSvg(m_name, opaque);
    m_valid = !svg.isEmpty() && m_renderer.load(svg);
    update();
}

void IconPainter::paint(QPainter *painter)
{
    if (!m_valid || m_color.alpha() == 0)
        return;
    const qreal side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(m_color.alphaF());
    m_renderer.render(painter, target);
}

} // namespace morvanta
