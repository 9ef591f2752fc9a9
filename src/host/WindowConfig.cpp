#include "WindowConfig.h"

#include <QScreen>

#include <memory>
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

WindowSizes fitWindowSizes(const WindowConfig &config, const QSize &available)
{
    const QSize size(config.width, config.height);
    const QSize minimum = config.resizable ? QSize(config.minWidth, config.minHeight) : size;
    if (available.isEmpty())
        return {size, minimum};
    return {size.boundedTo(available), minimum.boundedTo(available)};
}

namespace {

QSize availableSize(const QWindow &window)
{
    return window.screen() ? window.screen()->availableGeometry().size() : QSize();
}

// Brings a window in its normal state back inside its screen's available
// area, and to at least its minimum size there. A maximised or full-screen window is left to the window system; it
// is looked at again when it returns to its normal size.
void keepInsideScreen(QWindow &window, const WindowConfig &config)
{
    const QSize available = availableSize(window);
    if (available.isEmpty())
        return;
    const WindowSizes fitted = fitWindowSizes(config, available);
    window.setMinimumSize(fitted.minimum);
    if (!config.resizable)
        window.setMaximumSize(fitted.minimum);
    if (window.windowStates() != Qt::WindowNoState)
        return;
    // Not every window system holds a window to its minimum size itself.
    const QSize bounded = window.size().expandedTo(fitted.minimum).boundedTo(available);
    if (bounded != window.size())
        window.resize(bounded);
}

// Each change is looked at once the event that brought it has been
// handled: a window dragged onto another screen changes its screen in the
// middle of taking its new geometry, which would overwrite a size set at
// that moment.
void followScreen(QWindow &window, const WindowConfig &config)
{
    // The area of the screen the window is on, and only that one.
    auto areaWatch = std::make_shared<QMetaObject::Connection>();
    auto watchArea = [&window, &config, areaWatch](QScreen *screen) {
        QObject::disconnect(*areaWatch);
        if (screen)
            *areaWatch = QObject::connect(
                screen, &QScreen::availableGeometryChanged, &window,
                [&window, &config] { keepInsideScreen(window, config); }, Qt::QueuedConnection);
    };
    watchArea(window.screen());
    QObject::connect(
        &window, &QWindow::screenChanged, &window,
        [&window, &config, watchArea](QScreen *screen) {
            watchArea(screen);
            keepInsideScreen(window, config);
        },
        Qt::QueuedConnection);
    QObject::connect(
        &window, &QWindow::windowStateChanged, &window,
        [&window, &config](Qt::WindowState state) {
            if (state == Qt::WindowNoState)
                keepInsideScreen(window, config);
        },
        Qt::QueuedConnection);
}

} // namespace

void applyWindowConfig(QWindow &window, const WindowConfig &config)
{
    window.setTitle(QString::fromUtf8(config.title));
    window.setFlags(windowFlags(config));
    const WindowSizes fitted = fitWindowSizes(config, availableSize(window));
    window.resize(fitted.size);
    window.setMinimumSize(fitted.minimum);
    if (config.resizable) {
        window.setMaximumSize(QSize(config.maxWidth > 0 ? config.maxWidth : noSizeLimit,
                                    config.maxHeight > 0 ? config.maxHeight : noSizeLimit));
    } else {
        window.setMaximumSize(fitted.minimum);
    }
    if (config.centered && window.screen()) {
        QRect frame(QPoint(), fitted.size);
        frame.moveCenter(window.screen()->availableGeometry().center());
        window.setPosition(frame.topLeft());
    }
    followScreen(window, config);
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
