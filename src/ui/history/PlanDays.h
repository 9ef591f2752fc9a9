#pragma once

#include "storage/Outcome.h"

#include <QDate>
#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// What planning some days did: how many were planned (or had their plan
// changed), how many already had a record of their own and were left as
// they are, and how many could not be written (the log keeps them and
// writes them again).
struct PlanResult {
    int planned = 0;
    int kept = 0;
    int failed = 0;

    friend bool operator==(const PlanResult &, const PlanResult &) = default;
};

// Plans days ahead: a day record with "planned": true, in the office or
// remote, and otherwise the new day record. Only dates after `today` are
// planned, and a day that has a record of its own (not a plan) is never
// written over: every plan is a change operation worked out against the
// file as it is when the store writes it, so a day recorded on another
// computer meanwhile is kept. Removing a plan deletes the record (into the
// Trash) only while it still is a plan.
//
//   PlanDays { id: plans; dateId: "2026-03-03" }   // state of that date
//   plans.planDay("2026-03-03", true, result => ...)
//   plans.planWeekly("2026-03-03", "2026-03-31", [2, 4], true, result => ...)
//   plans.removePlan("2026-03-03", removed => ...)
//
// The callbacks get {planned, kept, failed} (removePlan: true when a plan
// was removed).
class PlanDays : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The Date id set, else the clock's at the moment of asking.
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY todayChanged)
    // The date the form is about; its state is read when it is set and
    // after every write of it.
    Q_PROPERTY(QString dateId READ dateId WRITE setDateId NOTIFY dateIdChanged)
    // "" while reading (or for no date), "free" (no record), "office" or
    // "remote" (planned so), "recorded" (a day of its own).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // What the last write did, for people ("Planned 2 days"); "" before.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    using Done = std::function<void(const PlanResult &)>;

    explicit PlanDays(QObject *parent = nullptr);
    explicit PlanDays(UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    QString today() const;
    void setToday(const QString &today);
    QString dateId() const { return m_dateId; }
    void setDateId(const QString &dateId);
    QString state() const { return m_state; }
    bool busy() const { return m_pending > 0; }
    QString message() const { return m_message; }

    // Whether the date can be planned: a real date after today.
    Q_INVOKABLE bool canPlan(const QString &dateId) const;
    // The dates from `from` to `until` (both included) on the given
    // weekdays (1 Monday … 7 Sunday) that lie after `today`, oldest first.
    static std::vector<QDate> weeklyDates(const QDate &from, const QDate &until, const std::set<int> &weekdays,
                                          const QDate &today);
    Q_INVOKABLE QStringList weeklyDateIds(const QString &from, const QString &until, const QVariantList &weekdays) const;

    void planDays(const std::vector<QDate> &dates, bool inOffice, Done done);
    void removePlan(const QString &dateId, std::function<void(bool)> done);

    Q_INVOKABLE void planDay(const QString &dateId, bool inOffice, const QJSValue &done = QJSValue());
    Q_INVOKABLE void planWeekly(const QString &from, const QString &until, const QVariantList &weekdays,
                                bool inOffice, const QJSValue &done = QJSValue());
    Q_INVOKABLE void removePlan(const QString &dateId, const QJSValue &done = QJSValue());

    // "Planned 2 days", "Planned 1 day; 1 day with a record was left as it
    // is", "1 day could not be saved yet".
    static QString describe(const PlanResult &result);

signals:
    void todayChanged();
    void dateIdChanged();
    void stateChanged();
    void busyChanged();
    void messageChanged();
    // A plan was written or removed (the days it touched).
    void plansChanged(const QStringList &dateIds);
    // The plan of `dateId` was removed (its record deleted).
    void planRemoved(const QString &dateId);

private:
    void readState();
    void setState(const QString &state);
    void setMessage(const QString &message);
    void begin();
    void end();

    UnsavedWrites *m_writes = nullptr;
    QString m_today;
    QString m_dateId;
    QString m_state;
    QString m_message;
    int m_pending = 0;
    quint64 m_readSerial = 0;
};

} // namespace morvanta
