/*
 * Turns a row of the window table into a real window: look the row up by label, apply title,
 * flags, size and position, then show it. Applying and showing are separate steps, so content can
 * be added in between.
 */
#include "WindowConfig.h"

#include <QScreen>

#include <stdexcept>
#include <string>

namespace morvanta {

namespace {

// QWindow's own value for "no size limit".
constexpr int noSizeLimit = (1 << 24) - 1;

} // namespace

// Returns a reference to the first matching row; an unknown label throws instead of giving a
// default.
const WindowConfig &windowConfig(std::string_view label)
{
    for (const WindowConfig &config : windowTable) {
        if (config.label == label)
            return config;
    }
    throw std::out_of_range("no window labelled " + std::string(label));
}

Qt::WindowFlags windowFlags(const WindowConfig &config)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (config.resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    if (config.frameless)
        flags |= Qt::FramelessWindowHint;
    if (config.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void applyWindowConfig(QWindow &window, const WindowConfig &config)
{
    window.setTitle(QString::fromUtf8(config.title));
    window.setFlags(windowFlags(config));
    window.resize(config.width, config.height);
    if (config.resizable) {
        window.setMinimumSize(QSize(config.minWidth, config.minHeight));
        // A maximum of zero or less means unlimited in that direction.
        window.setMaximumSize(QSize(config.maxWidth > 0 ? config.maxWidth : noSizeLimit,
                                    config.maxHeight > 0 ? config.maxHeight : noSizeLimit));
    } else {
        // Equal minimum and maximum sizes pin the window to its configured size.
        window.setMinimumSize(QSize(config.width, config.height));
        window.setMaximumSize(QSize(config.width, config.height));
    }
    if (config.centered && window.screen()) {
        // On an available area of 1920 x 1040 at the origin, an 800 x 600 window lands at (560,
        // 220).
        QRect frame(QPoint(), QSize(config.width, config.height));
        frame.moveCenter(window.screen()->availableGeometry().center());
        window.setPosition(frame.topLeft());
    }
}

void showWindow(QWindow &window, const WindowConfig &config)
{
    if (!config.visible)
        return;
    // Full screen wins when a row also asks for maximized.
    if (config.fullScreen)
        window.showFullScreen();
    else if (config.maximized)
        window.showMaximized();
    else
        window.showNormal();
    if (config.focused)
        window.requestActivate();
}

} // namespace morvanta
