#pragma once

#include "ui/records/UseDays.h"

#include "storage/Outcome.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>

namespace morvanta {

class UnsavedWrites;

// The review of the days that have copies beside their record (left by a
// sync client): every version of each such day, read in full, and the two
// ways to settle one: keep() makes one version the day's record, merge()
// writes mergeDayVersions() of them all. Both read the versions again, write
// the day's record and only then delete the copies that went into it, so a
// crash in between loses nothing; a copy that can no longer be read stops
// the step before anything is written. `done` gets "" or the reason; the day
// list is read again either way, which reloads the review.
class ConflictReview : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    // Newest day first: {dateId, heading, versions: [{id, file, isDayRecord,
    // modified, readable, reason, dayType, dayTypeText, inOffice, tasks,
    // blockers, questions, notes}]}, the day's own record first, then its
    // copies by name; tasks, blockers and questions are lists of titles (a
    // done task's starts with "✓ ").
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    // True until the versions of the listed conflicts have been read.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // A resolution is under way; others are refused meanwhile.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using Done = std::function<void(const QString &error)>;

    explicit ConflictReview(QObject *parent = nullptr);
    explicit ConflictReview(UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    QVariantList days() const { return m_days; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }

    void keep(const QString &dateId, const QString &versionId, Done done);
    void merge(const QString &dateId, Done done);
    Q_INVOKABLE void keep(const QString &dateId, const QString &versionId, const QJSValue &done);
    Q_INVOKABLE void merge(const QString &dateId, const QJSValue &done);

signals:
    void dayListChanged();
    void daysChanged();
    void loadingChanged();
    void busyChanged();

private:
    // Every version of one day as read now: the ids and their contents
    // (nothing for a version that could not be read, with the reason).
    struct Versions {
        QStringList ids;
        std::map<QString, Json> contents;
        std::map<QString, QString> problems;
    };
    using Read = std::function<void(const Versions &)>;

    void reload();
    void readVersions(const QStringList &ids, Read done);
    void resolve(const QString &dateId, const std::function<std::optional<Json>(const Versions &, QString &)> &pick,
                 Done done);
    void deleteCopies(QStringList copies, Done done);
    void finish(Done done, const QString &error);
    void setLoading(bool loading);
    void setBusy(bool busy);
    QStringList versionIds(const QString &dateId) const;

    UnsavedWrites *m_writes = nullptr;
    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    QMetaObject::Connection m_followedLoading;
    QVariantList m_days;
    quint64 m_serial = 0;
    bool m_loading = true;
    bool m_busy = false;
};

} // namespace morvanta
