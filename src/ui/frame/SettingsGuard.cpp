/*
 * Reads the settings record for one screen, without the tracker migration. In QML, classBegin()
 * finds the client and router and componentComplete() then calls start(); an object built with
 * both in C++ needs its own call to start().
 */
#include "SettingsGuard.h"

#include "AppContext.h"
#include "JsonVariant.h"
#include "Router.h"
#include "StoreClient.h"

namespace morvanta {

SettingsGuard::SettingsGuard(QObject *parent) : QObject(parent) {}

void SettingsGuard::classBegin()
{
    // A client given to the constructor is kept.
    if (AppContext *app = AppContext::ofObject(this); app && !m_client) {
        m_client = &app->client();
        m_router = &app->router();
    }
}

SettingsGuard::SettingsGuard(StoreClient &client, Router &router, QObject *parent)
    : QObject(parent), m_client(&client), m_router(&router)
{
}

void SettingsGuard::start()
{
    // Without a client or router nothing is read and loading stays true; m_started stays false, so
    // a later call can still succeed.
    if (m_started || !m_client || !m_router)
        return;
    m_started = true;
    connect(m_router, &Router::pathChanged, this, &SettingsGuard::read);
    read();
}

QVariant SettingsGuard::settings() const
{
    return m_settings.is_null() ? QVariant() : jsonToVariant(m_settings);
}

void SettingsGuard::read()
{
    m_client->settings(this, [this](const Outcome &outcome) {
        if (!outcome.ok || outcome.value.is_null()) {
            // The QPointer turns null once the router is destroyed, which an answer can outlast.
            if (m_router)
                m_router->replace(QStringLiteral("/setup-wizard"));
        } else if (outcome.value != m_settings) {
            m_settings = outcome.value;
            emit settingsChanged();
        }
        if (m_loading) {
            m_loading = false;
            emit loadingChanged();
        }
    });
}

void SettingsGuard::refreshSettings()
{
    if (!m_client)
        return;
    m_client->settings(this, [this](const Outcome &outcome) {
        if (outcome.ok && !outcome.value.is_null() && outcome.value != m_settings) {
            m_settings = outcome.value;
            emit settingsChanged();
        }
    });
}

} // namespace morvanta
