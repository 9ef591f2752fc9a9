#include "TrackerLinks.h"

#include "host/UrlOpener.h"
#include "ui/frame/JsonVariant.h"

#include <QRegularExpression>

namespace morvanta {

namespace {

// The task's `tracker` value: absent, null and "" count as none.
std::optional<Json> trackerValue(const Json &task)
{
    if (!task.is_object())
        return std::nullopt;
    const auto it = task.find("tracker");
    if (it == task.end() || it->is_null() || (it->is_string() && it->get_ref<const std::string &>().empty()))
        return std::nullopt;
    return *it;
}

const Json *onlyTracker(const Json &trackers)
{
    return trackers.is_array() && trackers.size() == 1 ? &trackers.front() : nullptr;
}

} // namespace

bool isLinkBase(const QString &url)
{
    return isOpenableLink(url);
}

QString suggestedLinkBase(const QString &url)
{
    // An address that names a scheme ("ftp://", "mailto:", "https:/"), or
    // the start of one, is not made right by another scheme in front of
    // it; a host with a port ("localhost:8080/") names none.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    const bool namesScheme
        = url.contains(QLatin1String("://")) || startsLinkBase(url) || scheme.match(url).hasMatch();
    if (url.isEmpty() || namesScheme || isLinkBase(url))
        return {};
    const QString withScheme = QStringLiteral("https://") + url;
    return isLinkBase(withScheme) ? withScheme : QString();
}

bool startsLinkBase(const QString &url)
{
    return QStringLiteral("https://").startsWith(url, Qt::CaseInsensitive)
           || QStringLiteral("http://").startsWith(url, Qt::CaseInsensitive);
}

const Json *trackerOfTask(const Json &task, const Json &trackers)
{
    if (const auto wanted = trackerValue(task)) {
        if (!trackers.is_array() || !wanted->is_string())
            return nullptr;
        for (const Json &tracker : trackers) {
            if (tracker.is_object() && tracker.value("id", Json()) == *wanted)
                return &tracker;
        }
        return nullptr;
    }
    return onlyTracker(trackers);
}

std::optional<std::string> linkBaseOfTask(const Json &task, const Json &trackers)
{
    const Json *tracker = trackerOfTask(task, trackers);
    if (!tracker || !tracker->is_object())
        return std::nullopt;
    const auto url = tracker->find("url");
    if (url == tracker->end() || !url->is_string() || url->get_ref<const std::string &>().empty())
        return std::nullopt;
    if (!isLinkBase(QString::fromStdString(url->get_ref<const std::string &>())))
        return std::nullopt;
    return url->get<std::string>();
}

std::string referenceLink(const std::string &linkBase, const std::string &reference)
{
    return linkBase + reference;
}

std::string preselectedTrackerId(const Json &task, const Json &trackers)
{
    if (const auto own = trackerValue(task))
        return own->is_string() ? own->get<std::string>() : std::string();
    const Json *only = onlyTracker(trackers);
    if (only && only->is_object()) {
        const auto id = only->find("id");
        if (id != only->end() && id->is_string())
            return id->get<std::string>();
    }
    return {};
}

QVariant TrackerLinks::trackerOf(const QVariant &task, const QVariant &trackers) const
{
    const Json list = variantToJson(trackers);
    const Json *tracker = trackerOfTask(variantToJson(task), list);
    return tracker ? jsonToVariant(*tracker) : QVariant::fromValue(nullptr);
}

QString TrackerLinks::linkBase(const QVariant &task, const QVariant &trackers) const
{
    const auto base = linkBaseOfTask(variantToJson(task), variantToJson(trackers));
    return base ? QString::fromStdString(*base) : QString();
}

QString TrackerLinks::referenceLink(const QString &linkBase, const QString &reference) const
{
    if (linkBase.isEmpty())
        return {};
    return QString::fromStdString(morvanta::referenceLink(linkBase.toStdString(), reference.toStdString()));
}

QString TrackerLinks::preselectedTracker(const QVariant &task, const QVariant &trackers) const
{
    return QString::fromStdString(preselectedTrackerId(variantToJson(task), variantToJson(trackers)));
}

} // namespace morvanta
