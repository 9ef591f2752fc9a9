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

// Whether a tracker's `url` makes links: an http or https address with a
// host, the rule the URL opener applies to what it is asked to open. Any
// other base ("linear.app/acme/issue/", "ftp://...") would give links that
// open nothing.
bool isLinkBase(const QString &url);

// What the tracker forms offer for a `url` that is not a link base: the url
// with "https://" before it, when it names no scheme of its own ("ftp://",
// "mailto:", the start of "https://"; a host with a port names none) and
// that makes it one; else "".
QString suggestedLinkBase(const QString &url);

// Whether `url` is the start of "http://" or "https://" (any letter case),
// so that typing on can still make it a link base.
bool startsLinkBase(const QString &url);

// The link base of a task: its tracker's `url` exactly as stored; none when
// the task has no tracker, the tracker has no url, or its url is not a link
// base (isLinkBase): its references are then plain text, never dead links.
std::optional<std::string> linkBaseOfTask(const Json &task, const Json &trackers);

// The link of a reference: the link base immediately followed by the
// reference as stored, nothing between them and nothing encoded.
std::string referenceLink(const std::string &linkBase, const std::string &reference);

// The tracker a task form starts with: the task's own `tracker` when it has
// one, else the id of the only tracker when exactly one exists, else "".
// The add form passes no task.
std::string preselectedTrackerId(const Json &task, const Json &trackers);

// The same rules for QML, as the singleton `TrackerLinks`: `task` is a task
// map, `trackers` a list of tracker maps (UseTrackers.trackers); none reads
// as null or "".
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
    Q_INVOKABLE bool isLinkBase(const QString &url) const { return morvanta::isLinkBase(url); }
    Q_INVOKABLE QString suggestedLinkBase(const QString &url) const { return morvanta::suggestedLinkBase(url); }
    Q_INVOKABLE bool startsLinkBase(const QString &url) const { return morvanta::startsLinkBase(url); }
};

} // namespace morvanta
