#pragma once

#include <QString>
#include <QStringList>

namespace morvanta {

// How the windows are drawn: Qt Quick's default (OpenGL on Linux) or its
// software renderer. Without a graphics processor OpenGL is itself drawn by
// the processor (Mesa's llvmpipe), and setting it up took more than half of
// what Today's first frame waited for, while the software renderer draws
// the same screens (no shader effects) at a fraction of that. So it is
// chosen when no graphics device can be opened or software OpenGL is
// forced. An explicit QT_QUICK_BACKEND or QSG_RHI_BACKEND (opengl forces
// OpenGL) always wins; only the desktop platforms (xcb, Wayland) count.
enum class Renderer { Default, Software };

struct RendererFacts {
    QString platform;             // QGuiApplication::platformName()
    bool explicitChoice = false;  // QT_QUICK_BACKEND or QSG_RHI_BACKEND set
    bool softwareGlForced = false; // LIBGL_ALWAYS_SOFTWARE set to a true value
    bool graphicsDevice = false;  // a graphics device this user can open
};

Renderer chooseRenderer(const RendererFacts &facts);

// Whether one of the device nodes in these folders is a graphics device
// this user may open for reading and writing: a DRM card or render node
// (card*, renderD*) or an NVIDIA device (nvidia0 and up).
bool hasGraphicsDevice(const QStringList &deviceFolders = {QStringLiteral("/dev/dri"), QStringLiteral("/dev")});

// The facts of this process (QGuiApplication must exist).
RendererFacts currentRendererFacts();

// Chooses from currentRendererFacts() and applies the choice. Must run
// before the first Qt Quick window is made. Returns what was chosen.
Renderer applyRendererChoice();

} // namespace morvanta
