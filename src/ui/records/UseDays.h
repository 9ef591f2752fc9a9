#pragma once

#include "DaySummary.h"

#include "storage/Outcome.h"

#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace morvanta {

class StoreClient;

// Every day record in summary form, newest first. Loads once when made
// (in QML when the component is complete), again on `reload`, and after a
// deletion. `loading` is true until the first load has finished; a reload
// keeps the old list on show until the new one replaces it.
//
// A failing `db_list`, or a record without its `tasks`, `blockers` or
// `questions` list, stops the load: the failure goes to the diagnostic log,
// the list is kept and `loading` stays as it was.
//
//   UseDays { id: useDays }
//   useDays.deleteDay(dateId, error => { if (error) console.warn(error) })
class UseDays : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // While false the list is not read; the first load starts when it turns
    // true (it is true unless set otherwise).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    using Done = std::function<void(const Outcome &)>;

    // In QML it takes the application's store client.
    explicit UseDays(QObject *parent = nullptr);
    // Starts the first load at once.
    explicit UseDays(StoreClient &client, QObject *parent = nullptr);

    // Made in QML: the store client of its engine.
    void classBegin() override;
    void componentComplete() override
    {
        m_completed = true;
        if (m_active)
            start();
    }

    bool active() const { return m_active; }
    void setActive(bool active);
    // The first load; does nothing when already started.
    void start();

    QVariantList days() const { return daySummariesToVariant(m_days); }
    const std::vector<DaySummary> &summaries() const { return m_days; }
    bool loading() const { return m_loading; }

    // Loads the list again; `done` gets the outcome of `db_list` once the
    // list has been replaced (or kept, on failure).
    void reload(Done done);
    // Deletes the day, then reloads; `done` gets the outcome of `db_delete`
    // once the reload has finished. A failed deletion does not reload.
    void deleteDay(const QString &dateId, Done done);

    // QML: the callbacks take one argument, the error text ("" on success).
    Q_INVOKABLE void reload(const QJSValue &callback = QJSValue());
    Q_INVOKABLE void deleteDay(const QString &dateId, const QJSValue &callback = QJSValue());

signals:
    void daysChanged();
    void loadingChanged();
    void activeChanged();

private:
    void load(Done done);
    static Done toDone(const QJSValue &callback);

    StoreClient *m_client = nullptr;
    std::vector<DaySummary> m_days;
    bool m_loading = true;
    bool m_started = false;
    bool m_active = true;
    bool m_completed = false;
};

} // namespace morvanta
