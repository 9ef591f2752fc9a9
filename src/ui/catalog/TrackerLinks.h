#pragma once

#include "storage/Outcome.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

namespace morvanta {

// The tracker of a task: with a `tracker` value, the tracker record of that
// id, or none when it no longer exists (no other tracker takes its place);
// without one, the only tracker when exactly one exists, else none.
// `trackers` is the list of tracker records with their ids.
const Json *trackerOfTask(const Json &task, const Json &trackers);

// The link base of a task: its tracker's `url` exactly as stored; none when
// the task has no tracker (or the tracker has no url).
std::optional<std::string> linkBaseOfTask(const Json &task, const Json &trackers);

// The link of a reference: the link base immediately followed by the
// reference as stored, nothing between them and nothing encoded.
std::string referenceLink(const std::string &linkBase, const std::string &reference);

// The tracker a task form starts with: the task's own `tracker` when it has
// one, else the id of the only tracker when exactly one exists, else "".
// The add form passes no task.
std::string preselectedTrackerId(const Json &task, const Json &trackers);

// The same rules for QML: the singleton `TrackerLinks` of
// `import Morvanta`. `task` is a task map, `trackers` a list of
// tracker maps (UseTrackers.trackers).
//   TrackerLinks.trackerOf(task, trackers)      tracker map, or null
//   TrackerLinks.linkBase(task, trackers)       url, or "" when none
//   TrackerLinks.referenceLink(base, reference) base + reference, or ""
//                                               when there is no base
//   TrackerLinks.preselectedTracker(task, trackers)   id or ""
class TrackerLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TrackerLinks(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QVariant trackerOf(const QVariant &task, const QVariant &trackers) const;
    Q_INVOKABLE QString linkBase(const QVariant &task, const QVariant &trackers) const;
    Q_INVOKABLE QString referenceLink(const QString &linkBase, const QString &reference) const;
    Q_INVOKABLE QString preselectedTracker(const QVariant &task, const QVariant &trackers) const;
};

} // namespace morvanta
