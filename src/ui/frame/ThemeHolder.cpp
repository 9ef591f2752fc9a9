#include "ThemeHolder.h"

#include "FieldsChange.h"
#include "UnsavedWrites.h"
#include "host/ColorSchemeSource.h"

namespace morvanta {

ThemeHolder::ThemeHolder(UnsavedWrites &writes, ColorSchemeSource &scheme, QObject *parent)
    : QObject(parent), m_writes(writes), m_scheme(scheme)
{
}

void ThemeHolder::start()
{
    change(m_theme);
    m_writes.client().settings(this, [this](const Outcome &outcome) {
        if (!outcome.ok || !outcome.value.is_object())
            return;
        const auto it = outcome.value.find("theme");
        if (it != outcome.value.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
            change(QString::fromStdString(it->get<std::string>()));
    });
}

void ThemeHolder::setTheme(const QString &theme)
{
    change(theme);
    m_writes.updateSettings(
        [value = theme.toStdString()](const Json &current) {
            if (!current.is_object())
                return RecordChange::refuse("There are no settings to change");
            Json record = current;
            record["theme"] = value;
            return RecordChange::write(std::move(record));
        },
        this, {}, fieldsChange(Json{{"theme", theme.toStdString()}}));
}

void ThemeHolder::change(const QString &theme)
{
    if (theme != m_theme) {
        m_theme = theme;
        emit themeChanged();
    }
    const bool listen = m_theme == QLatin1String("system");
    if (listen && !m_listening)
        connect(&m_scheme, &ColorSchemeSource::changed, this, &ThemeHolder::apply);
    else if (!listen && m_listening)
        disconnect(&m_scheme, &ColorSchemeSource::changed, this, &ThemeHolder::apply);
    m_listening = listen;
    apply();
}

void ThemeHolder::apply()
{
    const QString resolved = m_theme == QLatin1String("system")
                                 ? (m_scheme.prefersDark() ? QStringLiteral("dark") : QStringLiteral("light"))
                                 : m_theme;
    const bool dark = resolved == QLatin1String("dark");
    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged();
    }
}

} // namespace morvanta
