#pragma once

#include "RecordCatalog.h"

#include <QJSValue>
#include <QVariantMap>

namespace morvanta {

// The issue trackers of the schema `trackers` as one screen holds them:
// records with `title`, `url` and `order`, each under a random version-4
// UUID made when it is added. Trackers keep the order in which they were
// added; a delete closes the gap.
//
// QML:
//   UseTrackers { id: trackerList }
//   trackerList.trackers          list of maps {id, title, url, order},
//                                 sorted by order
//   trackerList.loading, .count, .refresh()
//   trackerList.addTracker(title, url)   answers the new id ("" when a
//                                        value is empty after trimming)
//   trackerList.updateTracker(record[, done])   a whole record with its
//                                        id; the fields in which it differs
//                                        from the listed tracker are stored
//                                        into the tracker as it is on disk.
//                                        done(ok) runs once it is stored
//                                        and listed again (ok true), at once
//                                        when the listed tracker already
//                                        holds these values (true, nothing
//                                        is written), or when nothing could
//                                        be stored (false; also when the
//                                        tracker was deleted on another
//                                        computer)
//   trackerList.deleteTracker(id)
//   trackerList.reorderTrackers(movedId, targetId)   moves a tracker to
//                                        the place of another (Alt+Up and
//                                        Alt+Down on a row)
// As a model, the roles are recordId, record, title, url and order. The
// rule that picks a task's tracker and builds its links is TrackerLinks.
// The base is named with its namespace: QML's type registration looks the
// base up by the name moc records, as written here.
class UseTrackers : public morvanta::RecordCatalog {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList trackers READ trackers NOTIFY recordsChanged)
public:
    explicit UseTrackers(QObject *parent = nullptr);
    explicit UseTrackers(StoreClient &client, QObject *parent = nullptr);

    QVariantList trackers() const { return recordsVariant(); }

    Q_INVOKABLE QString addTracker(const QString &title, const QString &url);
    Q_INVOKABLE void updateTracker(const QVariantMap &tracker, const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteTracker(const QString &id);
    Q_INVOKABLE void reorderTrackers(const QString &movedId, const QString &targetId)
    {
        moveRecord(movedId, targetId);
    }

    void updateTracker(const Json &tracker, Done done = {});
};

} // namespace morvanta
