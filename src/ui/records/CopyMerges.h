#pragma once

#include "UseDays.h"

#include "storage/Outcome.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace morvanta {

class UnsavedWrites;
struct RecordScan;

// The copies of day records that were merged by themselves, for one store
// session (one log of unsaved changes), and the short notice that says so.
// QML sees the session's one as the singleton `CopyMerges`:
//   CopyMerges.notice    "Merged the two versions of Thursday, January 9, 2025",
//                        or ""
//   CopyMerges.dateId    the day of that merge, or ""
//   CopyMerges.dismiss() takes the notice away
// The notice stays until dismissed or the next merge. What was merged
// (last()) stays after the notice went, for whatever offers to take the
// merge back: the record as it was, the copy that was removed, the record
// as written.
class CopyMerges : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString dateId READ dateId NOTIFY noticeChanged)
public:
    struct Merge {
        QString dateId;
        QString copyId;
        Json dayBefore; // the day's record before the merge, stored form
        Json copy;      // the copy's record, stored form
        Json merged;    // the day's record as written
    };

    // The one of `writes`, made on first use.
    static CopyMerges &of(UnsavedWrites &writes);
    // The one of the engine's store session.
    static CopyMerges *create(QQmlEngine *engine, QJSEngine *);

    QString notice() const { return m_notice; }
    QString dateId() const { return m_last.dateId; }
    const Merge &last() const { return m_last; }
    Q_INVOKABLE void dismiss();
    // Takes the last merge back: the day's record as it was (while it is
    // still the merged one) and the copy as it was; the day is then left for
    // the review, not merged by itself again in this session.
    Q_INVOKABLE void undo();
    bool undone(const QString &dateId) const { return m_undone.contains(dateId); }

    // Whether a merge of the day is under way (another is then not started).
    bool busy(const QString &dateId) const { return m_busy.contains(dateId); }
    void setBusy(const QString &dateId, bool busy);
    // A merge was written and its copy removed.
    void add(Merge merge);
    // Whether `collisions` of the day are news, since the day is looked at
    // again at every change of the folder (for the log, once).
    bool newCollisions(const QString &dateId, const QString &collisions);

signals:
    void noticeChanged();
    // After add(): the copy `copyId` of `dateId` went into the day's record.
    void merged(const QString &dateId, const QString &copyId);

private:
    // Not default-constructible, or QML would make its own singleton
    // instead of asking create() for the session's.
    explicit CopyMerges(QObject *parent);

    QString m_notice;
    Merge m_last;
    QSet<QString> m_undone;
    QSet<QString> m_busy;
    QHash<QString, QString> m_collisions;
};

// A sync client that finds a day record changed on two computers keeps one
// version as the record and puts the other in a copy beside it. When both
// changed different things, nothing needs a person to decide: for each day
// of `conflicts` (from the scan `scan` of the days) with its own record and
// exactly one copy, both readable, where this computer knows the version
// both started from (BaseVersions) and each side changed something against
// it, mergeSeparateChanges() puts them together. The day's record is then
// written with the result (only while it is still the version read: one
// changed meanwhile is left for the next look), and the copy, still as read,
// is removed. Days where both changed the same item or field, or that have
// more copies, are left for the person to review. `done` is called once,
// after every step has been answered, with whether anything was changed.
// The steps are carried out for the session (CopyMerges::of(writes)), so
// one begun is seen through when whatever asked for it is gone; a day is
// never merged by two at once.
void mergeSeparateCopies(UnsavedWrites &writes, const RecordScan &scan, const std::vector<DayCopies> &conflicts,
                         std::function<void(bool changed)> done);

} // namespace morvanta
