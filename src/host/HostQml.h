#pragma once

class QQmlEngine;

namespace morvanta {

class Platform;
class WindowShell;

// Makes the host's objects available to the QML of one engine as the
// singletons of the module `Morvanta.Host` 1.0:
//
//   import Morvanta.Host
//   Platform      the platform services (Platform.h)
//   WindowShell   the main window's operations (WindowShell.h)
//
// Each engine gets the objects given here, so the program passes the real
// services and a QML test passes the doubles (call it from the test's
// qmlEngineAvailable()). The objects are borrowed: they must outlive the
// engine. Call before the engine loads any QML that imports Morvanta.Host;
// the first call also registers the module's types.
void exposeHostObjects(QQmlEngine &engine, Platform *platform, WindowShell *windowShell);

// The objects given to exposeHostObjects() for this engine, or null.
Platform *exposedPlatform(QQmlEngine &engine);
WindowShell *exposedWindowShell(QQmlEngine &engine);

} // namespace morvanta
