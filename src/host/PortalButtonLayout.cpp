#include "PortalButtonLayout.h"

#include "PortalSetting.h"

namespace morvanta {

namespace {

const QString wmNamespace = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString buttonLayoutKey = QStringLiteral("button-layout");

} // namespace

PortalButtonLayout::PortalButtonLayout(QDBusConnection bus, QObject *parent) : WindowButtonLayoutSource(parent)
{
    follow(new PortalSetting(wmNamespace, buttonLayoutKey, std::move(bus), this));
}

PortalButtonLayout::PortalButtonLayout(QFuture<QDBusConnection> bus, QObject *parent)
    : WindowButtonLayoutSource(parent)
{
    follow(new PortalSetting(wmNamespace, buttonLayoutKey, std::move(bus), this));
}

void PortalButtonLayout::follow(PortalSetting *setting)
{
    connect(setting, &PortalSetting::valueChanged, this, [this](const QVariant &value) {
        setLayout(decodeButtonLayout(value).value_or(WindowButtonLayout::standard()));
    });
}

void PortalButtonLayout::setLayout(const WindowButtonLayout &layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    emit changed();
}

} // namespace morvanta
