#pragma once

#include "RecordCatalog.h"

#include <QJSValue>
#include <QVariantMap>

namespace morvanta {

// The issue trackers (schema `trackers`: `title`, `url`, `order`) as one
// screen holds them, in the order they were added, as a list of maps and as
// a list model (roles recordId, record, title, url, order). Each is stored
// under a random version-4 UUID; a delete closes the gap. TrackerLinks picks
// a task's tracker and builds its links.
// The base is named with its namespace: QML's type registration looks the
// base up by the name moc records, as written here.
class UseTrackers : public morvanta::RecordCatalog {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList trackers READ trackers NOTIFY recordsChanged)
public:
    explicit UseTrackers(QObject *parent = nullptr);
    explicit UseTrackers(UnsavedWrites &writes, QObject *parent = nullptr);

    QVariantList trackers() const { return recordsVariant(); }

    // Answers the new id; "" when a value is empty after trimming.
    Q_INVOKABLE QString addTracker(const QString &title, const QString &url);
    // `tracker` is a whole record with its id: the fields in which it differs
    // from the listed tracker are stored into the tracker as it is on disk.
    // `done(ok)`: true once stored and listed again, or at once when nothing
    // differs; false when nothing could be stored (also when the tracker was
    // deleted on another computer).
    Q_INVOKABLE void updateTracker(const QVariantMap &tracker, const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteTracker(const QString &id);
    // Moves a tracker to the place of another (Alt+Up and Alt+Down on a row).
    Q_INVOKABLE void reorderTrackers(const QString &movedId, const QString &targetId)
    {
        moveRecord(movedId, targetId);
    }

    void updateTracker(const Json &tracker, Done done = {});
};

} // namespace morvanta
