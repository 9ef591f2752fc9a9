#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class ColorSchemeSource;
class UnsavedWrites;

// The colour theme: "light", "dark" or "system" (the default). The theme is
// resolved to light or dark at once whenever it changes; while it is
// "system" the holder follows the system's colour-scheme preference, and
// only then. Any other stored value shows as light.
class ThemeHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    ThemeHolder(UnsavedWrites &writes, ColorSchemeSource &scheme, QObject *parent = nullptr);

    // Applies "system" and reads the stored theme once.
    void start();

    QString theme() const { return m_theme; }
    bool dark() const { return m_dark; }
    bool followsSystem() const { return m_listening; }

    // Applies the theme at once, then writes it into the stored record as
    // the store finds it at the moment of writing (UnsavedWrites::
    // updateSettings). Without a stored record the choice lasts for this run
    // only.
    Q_INVOKABLE void setTheme(const QString &theme);

signals:
    void themeChanged();
    void darkChanged();

private:
    void change(const QString &theme);
    void apply();

    UnsavedWrites &m_writes;
    ColorSchemeSource &m_scheme;
    QString m_theme = QStringLiteral("system");
    bool m_dark = false;
    bool m_listening = false;
};

} // namespace morvanta
