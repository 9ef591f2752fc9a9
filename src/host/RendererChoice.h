#pragma once

#include <QString>
#include <QStringList>

namespace morvanta {

// How the windows are drawn: Qt Quick's default (OpenGL on Linux), or Qt
// Quick's software renderer.
//
// On a machine without a graphics processor, OpenGL is itself drawn by the
// processor (Mesa's llvmpipe): setting it up loads a compiler and compiles
// shaders, and took more than half of what Today's first frame waited for
// on such machines, where the software renderer draws the same screens
// (plain rectangles, text and painted icons; no shader effects) with
// QPainter at a fraction of that. So the software renderer is chosen when
// no graphics device can be opened, or when software OpenGL is forced; a
// machine with a usable graphics device keeps OpenGL.
//
// An explicit choice always wins: with QT_QUICK_BACKEND or QSG_RHI_BACKEND
// set (QSG_RHI_BACKEND=opengl forces OpenGL), nothing is changed. Only the
// desktop platforms (xcb, Wayland) are considered.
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
