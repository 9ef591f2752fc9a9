#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvanta {

class Router;
class UnsavedWrites;

// The one shared copy of the settings record. Reads it at start and again on
// every change of path; when no record can be read it sends the user to the
// setup wizard, replacing the current history entry. Records holding legacy
// trackers go through migrateTrackers before they are published.
class SettingsContext : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString labelDisplay READ labelDisplay NOTIFY settingsChanged)
    Q_PROPERTY(QString storedLabelDisplay READ storedLabelDisplay NOTIFY settingsChanged)
    Q_PROPERTY(QString labelSelectorDisplay READ labelSelectorDisplay NOTIFY settingsChanged)
    Q_PROPERTY(double inOfficeTargetDays READ inOfficeTargetDays NOTIFY settingsChanged)
    Q_PROPERTY(double inOfficeTargetWeekdays READ inOfficeTargetWeekdays NOTIFY settingsChanged)
    Q_PROPERTY(QString databaseFolder READ databaseFolder NOTIFY settingsChanged)
public:
    SettingsContext(UnsavedWrites &writes, Router &router, QObject *parent = nullptr);

    // First read; afterwards the context follows the router by itself.
    void start();

    QVariant settings() const;
    const Json &settingsJson() const { return m_settings; }
    bool hasSettings() const { return !m_settings.is_null(); }
    bool loading() const { return m_loading; }
    // The label display mode, "icon-text" when the record has none.
    QString labelDisplay() const;
    // The label display mode as the record holds it, "" when it has none
    // (what the display-mode selector highlights).
    QString storedLabelDisplay() const;
    // The label selector's mode: the record's when it holds a non-empty
    // one, else "icon" (the emoji alone).
    QString labelSelectorDisplay() const;
    // The office targets; a missing target counts as 0.
    double inOfficeTargetDays() const { return target("inOfficeTargetDays"); }
    double inOfficeTargetWeekdays() const { return target("inOfficeTargetWeekdays"); }
    // The database folder the record names; "" without a record.
    QString databaseFolder() const;
    // The folder of the records of `schema` ("days", ...) in the database
    // folder, as the store reads and writes them; "" without a record.
    Q_INVOKABLE QString recordFolder(const QString &schema) const;

    // Reads the record again: a record replaces the held copy, none leaves it.
    // Neither migrates nor redirects. The outcome goes to `done` when given.
    Q_INVOKABLE void refreshSettings() { refresh({}); }
    void refresh(std::function<void(const Outcome &)> done);

signals:
    void settingsChanged();
    void loadingChanged();

private:
    void read();
    void publish(Json record);
    double target(const char *key) const;

    UnsavedWrites &m_writes;
    Router &m_router;
    Json m_settings;
    bool m_loading = true;
    bool m_started = false;
};

} // namespace morvanta
