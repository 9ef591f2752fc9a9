#pragma once

#include <QObject>

class QQmlEngine;

namespace morvanta {

class ColorSchemeSource;
class CommandRouter;
class Router;
class SettingsContext;
class StoreClient;
class StoreProblems;
class ThemeHolder;

// The UI's shared objects for one window: the store client, the navigation
// history, the settings context and the theme holder. QML sees them as the
// singletons of `import Morvanta.App`: Router, Settings, Theme and
// StoreProblems (the store's failures not mended yet). Objects made
// in QML that need the store (a screen's SettingsGuard, ...) find it through
// AppContext::current().
class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(const CommandRouter &commands, ColorSchemeSource &scheme, QObject *parent = nullptr);
    ~AppContext() override;

    static AppContext *current();

    StoreClient &client() { return *m_client; }
    Router &router() { return *m_router; }
    SettingsContext &settings() { return *m_settings; }
    ThemeHolder &theme() { return *m_theme; }
    StoreProblems &problems() { return *m_problems; }

    void exposeTo(QQmlEngine &engine);

    // The reads of start-up: the theme holder's and the settings context's.
    void start();

private:
    StoreClient *m_client;
    Router *m_router;
    SettingsContext *m_settings;
    ThemeHolder *m_theme;
    StoreProblems *m_problems;
};

} // namespace morvanta
