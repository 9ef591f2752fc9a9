#include "SettingsContext.h"

#include "JsonVariant.h"
#include "MigrateTrackers.h"
#include "Router.h"
#include "UnsavedWrites.h"

#include <cmath>

namespace morvanta {

SettingsContext::SettingsContext(UnsavedWrites &writes, Router &router, QObject *parent)
    : QObject(parent), m_writes(writes), m_router(router)
{
}

void SettingsContext::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_router, &Router::pathChanged, this, &SettingsContext::read);
    read();
}

QVariant SettingsContext::settings() const
{
    return m_settings.is_null() ? QVariant() : jsonToVariant(m_settings);
}

QString SettingsContext::labelDisplay() const
{
    if (m_settings.is_object()) {
        const auto it = m_settings.find("labelDisplay");
        if (it != m_settings.end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    }
    return QStringLiteral("icon-text");
}

QString SettingsContext::storedLabelDisplay() const
{
    if (m_settings.is_object()) {
        const auto it = m_settings.find("labelDisplay");
        if (it != m_settings.end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    }
    return {};
}

QString SettingsContext::labelSelectorDisplay() const
{
    const QString stored = storedLabelDisplay();
    return stored.isEmpty() ? QStringLiteral("icon") : stored;
}

QString SettingsContext::databaseFolder() const
{
    if (!m_settings.is_object())
        return {};
    const auto database = m_settings.find("database");
    if (database == m_settings.end() || !database->is_object())
        return {};
    const auto url = database->find("url");
    return url != database->end() && url->is_string() ? QString::fromStdString(url->get<std::string>()) : QString();
}

QString SettingsContext::recordFolder(const QString &schema) const
{
    const QString folder = databaseFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + schema;
}

double SettingsContext::target(const char *key) const
{
    if (!m_settings.is_object())
        return 0;
    const auto it = m_settings.find(key);
    if (it == m_settings.end() || !it->is_number())
        return 0;
    const double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
}

void SettingsContext::read()
{
    // Reads may overlap; the answer that arrives last is the one held.
    m_writes.client().settings(this, [this](const Outcome &outcome) {
        if (!outcome.ok || outcome.value.is_null()) {
            m_router.replace(QStringLiteral("/setup-wizard"));
            if (m_loading) {
                m_loading = false;
                emit loadingChanged();
            }
            return;
        }
        migrateTrackers(m_writes, this, outcome.value, [this](Json record) {
            publish(std::move(record));
            if (m_loading) {
                m_loading = false;
                emit loadingChanged();
            }
        });
    });
}

void SettingsContext::publish(Json record)
{
    if (record == m_settings)
        return;
    m_settings = std::move(record);
    emit settingsChanged();
}

void SettingsContext::refresh(std::function<void(const Outcome &)> done)
{
    m_writes.client().settings(this, [this, done](const Outcome &outcome) {
        if (outcome.ok && !outcome.value.is_null())
            publish(outcome.value);
        if (done)
            done(outcome);
    });
}

} // namespace morvanta
