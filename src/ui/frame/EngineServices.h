#pragma once

#include <QtQml/qqml.h>

#include "AppContext.h"
#include "Router.h"
#include "SettingsContext.h"
#include "RecentDeletion.h"
#include "StoreProblems.h"
#include "ThemeHolder.h"
#include "host/Platform.h"
#include "host/WindowShell.h"

class QObject;
class QQmlEngine;

namespace morvanta {

// What the QML of one engine works with: the UI's shared objects (store
// client, navigation, settings, theme, store problems) and the host's
// platform services and window shell. The program provides the real ones,
// a test its own, and two engines in one process each keep their own.
//
// The QML singletons (Router, Settings, Theme, StoreProblems, Platform,
// WindowShell, Style) take their objects from here when an engine first
// asks for them; a type made in QML (UseDay, SettingsGuard, ...) takes the
// store client from here in classBegin(). Provide the services before the
// engine loads any QML of the Morvanta module. The objects are borrowed and
// must outlive the engine; any of them may be null where a test needs none.
struct EngineServices {
    AppContext *ui = nullptr;
    Platform *platform = nullptr;
    WindowShell *windowShell = nullptr;
};

void provideServices(QQmlEngine &engine, const EngineServices &services);

// The services of `engine`, or of the engine that made `qmlObject`; all
// null when none were provided.
EngineServices servicesOf(const QQmlEngine *engine);
EngineServices servicesOfObject(const QObject *qmlObject);

// The QML singletons of the services. The classes themselves know nothing
// of QML engines; these declarations give their objects their QML names.
struct RouterForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::Router)
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
public:
    static Router *create(QQmlEngine *engine, QJSEngine *);
};

struct SettingsForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::SettingsContext)
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
public:
    static SettingsContext *create(QQmlEngine *engine, QJSEngine *);
};

struct ThemeForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::ThemeHolder)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    static ThemeHolder *create(QQmlEngine *engine, QJSEngine *);
};

struct StoreProblemsForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::StoreProblems)
    QML_NAMED_ELEMENT(StoreProblems)
    QML_SINGLETON
public:
    static StoreProblems *create(QQmlEngine *engine, QJSEngine *);
};

struct RecentDeletionForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::RecentDeletion)
    QML_NAMED_ELEMENT(RecentDeletion)
    QML_SINGLETON
public:
    static RecentDeletion *create(QQmlEngine *engine, QJSEngine *);
};

struct PlatformForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::Platform)
    QML_NAMED_ELEMENT(Platform)
    QML_SINGLETON
public:
    static Platform *create(QQmlEngine *engine, QJSEngine *);
};

struct WindowShellForeign {
    Q_GADGET
    QML_FOREIGN(morvanta::WindowShell)
    QML_NAMED_ELEMENT(WindowShell)
    QML_SINGLETON
public:
    static WindowShell *create(QQmlEngine *engine, QJSEngine *);
};

} // namespace morvanta
