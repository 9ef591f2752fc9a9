#include "WindowButtonLayout.h"

#include <QDBusVariant>

namespace morvanta {

namespace {

bool isWindowButton(const QString &name)
{
    return name == QLatin1String("minimize") || name == QLatin1String("maximize") || name == QLatin1String("close");
}

// The window buttons of one side, skipping those named before.
QStringList buttonsOf(const QString &side, QStringList &seen)
{
    QStringList buttons;
    for (const QString &part : side.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!isWindowButton(name) || seen.contains(name))
            continue;
        seen << name;
        buttons << name;
    }
    return buttons;
}

} // namespace

std::optional<WindowButtonLayout> decodeButtonLayout(const QVariant &value)
{
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    if (inner.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;

    const QString text = inner.toString();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    QStringList seen;
    WindowButtonLayout layout;
    layout.left = buttonsOf(colon < 0 ? text : text.left(colon), seen);
    if (colon >= 0)
        layout.right = buttonsOf(text.mid(colon + 1), seen);
    if (seen.isEmpty())
        return std::nullopt;
    return layout;
}

} // namespace morvanta
