#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace morvanta {

// Paints one icon of IconSet.h in one colour, scaled to fill the item (kept
// square and centred). Screens use the QML component `Icon`, which wraps
// this item; an unknown name paints nothing and writes one warning to the
// diagnostic log each time it is set.
class IconPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Whether the current name is a known icon.
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)
public:
    explicit IconPainter(QQuickItem *parent = nullptr);
    ~IconPainter() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool valid() const { return m_valid; }

    void paint(QPainter *painter) override;

    struct Drawing;

signals:
    void nameChanged();
    void colorChanged();

private:
    void reload();

    QString m_name;
    QColor m_color{Qt::black};
    // Looked up at the first painting after a change of name or colour;
    // written only there and while the GUI thread changes the icon, never
    // at the same time (painting happens while the GUI thread waits).
    std::shared_ptr<Drawing> m_drawing;
    bool m_valid = false;
};

} // namespace morvanta
