#pragma once

#include <QWindow>

#include <array>
#include <string_view>

namespace morvanta {

// How a window of the program looks and behaves when it is created. Every
// property of the window comes from this table and nowhere else.
struct WindowConfig {
    std::string_view label;
    const char *title;
    int width;
    int height;
    int minWidth;
    int minHeight;
    // 0 means no limit.
    int maxWidth;
    int maxHeight;
    // false leaves the position to the window system.
    bool centered;
    bool resizable;
    // No system title bar or frame; minimise, maximise and close stay
    // available to the window system and to WindowShell.
    bool frameless;
    bool visible;
    bool focused;
    bool maximized;
    bool fullScreen;
    bool alwaysOnTop;
    // The scene's colours follow the system's dark/light preference
    // (Platform.prefersDark) instead of one fixed scheme.
    bool followsSystemTheme;
};

inline constexpr std::array<WindowConfig, 1> windowTable{{
    {
        .label = "main",
        .title = "Morvanta",
        .width = 700,
        .height = 600,
        .minWidth = 700,
        .minHeight = 400,
        .maxWidth = 0,
        .maxHeight = 0,
        .centered = false,
        .resizable = true,
        .frameless = true,
        .visible = true,
        .focused = true,
        .maximized = false,
        .fullScreen = false,
        .alwaysOnTop = false,
        .followsSystemTheme = true,
    },
}};

// The table row with this label; the program has exactly one, "main".
const WindowConfig &windowConfig(std::string_view label);

Qt::WindowFlags windowFlags(const WindowConfig &config);

// The sizes a window of this configuration takes on a screen whose area
// for windows (without panels and docks) is `available`: the configured
// size and minimum size, each no wider and no taller than that area. A
// large scale factor or a small screen makes the area smaller than the
// design's sizes; the window then fits it instead of reaching past its
// edges. An empty area leaves the sizes as configured.
struct WindowSizes {
    QSize size;
    QSize minimum;
};
WindowSizes fitWindowSizes(const WindowConfig &config, const QSize &available);

// Sets title, flags, size and size limits (and the centred position) on a
// window that is not shown yet. The sizes fit the screen's available area
// (fitWindowSizes), and keep fitting it afterwards: when the window moves to
// another screen, when that area shrinks (another scale factor, a new
// resolution, a larger panel) and when the window returns from maximised or
// full screen to its normal size, a window larger than the area is made
// smaller, and the minimum size follows the area.
void applyWindowConfig(QWindow &window, const WindowConfig &config);

// Shows the window in the state the table asks for (normal, maximised or
// full screen) and gives it the focus if asked. Does nothing for a window
// that starts hidden.
void showWindow(QWindow &window, const WindowConfig &config);

} // namespace morvanta
