#pragma once

#include <QObject>

#include <memory>

class QQmlEngine;

namespace morvanta {

class ColorSchemeSource;
class CommandRouter;
class Router;
class SettingsContext;
class StoreClient;
class StoreProblems;
class ThemeHolder;
class Journal;
class UnsavedWrites;

// The UI's shared objects for one window: the store client and its log of
// unsaved changes, the navigation history, the settings context, the theme
// holder and the store's problems.
// QML sees them as the singletons Router, Settings, Theme and StoreProblems
// of the engine it was given to (EngineServices.h); objects made in QML
// that need the store (a screen's SettingsGuard, ...) take it from there.
class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(const CommandRouter &commands, ColorSchemeSource &scheme, QObject *parent = nullptr);
    ~AppContext() override;

    // The context given to `engine` with provideServices(), or null.
    static AppContext *of(const QQmlEngine *engine);
    // The context of the engine that made `qmlObject` (valid from its
    // classBegin() on), or null.
    static AppContext *ofObject(const QObject *qmlObject);

    StoreClient &client() { return *m_client; }
    UnsavedWrites &writes() { return *m_writes; }
    // The journal of this run's unsaved changes in the state folder.
    Journal &journal() { return *m_journal; }
    Router &router() { return *m_router; }
    SettingsContext &settings() { return *m_settings; }
    ThemeHolder &theme() { return *m_theme; }
    StoreProblems &problems() { return *m_problems; }

    // The reads of start-up: the theme holder's and the settings context's.
    void start();

private:
    std::unique_ptr<Journal> m_journal;
    StoreClient *m_client;
    UnsavedWrites *m_writes;
    Router *m_router;
    SettingsContext *m_settings;
    ThemeHolder *m_theme;
    StoreProblems *m_problems;
};

} // namespace morvanta
