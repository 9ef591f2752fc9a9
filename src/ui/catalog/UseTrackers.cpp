#include "UseTrackers.h"

#include "ui/frame/JsCallback.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/UnsavedWrites.h"

#include <QUuid>

namespace morvanta {

namespace {

// A tracker's title and url are trimmed and never empty; answers the
// trimmed text, or "" for a value that is not a usable text.
QString trimmedText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed() : QString();
}

const QString trackerGone =
    QStringLiteral("This issue tracker was deleted on another computer, so the change was not saved.");

} // namespace

UseTrackers::UseTrackers(QObject *parent) : RecordCatalog("trackers", {"title", "url", "order"}, parent) {}

UseTrackers::UseTrackers(UnsavedWrites &writes, QObject *parent)
    : RecordCatalog(writes, "trackers", {"title", "url", "order"}, parent)
{
}

QString UseTrackers::addTracker(const QString &title, const QString &url)
{
    const QString cleanTitle = title.trimmed();
    const QString cleanUrl = url.trimmed();
    if (cleanTitle.isEmpty() || cleanUrl.isEmpty() || !writes())
        return {};
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The new tracker goes last, so its order is only known once the list is.
    whenLoaded([this, id, cleanTitle, cleanUrl]() {
        const Json data{{"title", cleanTitle.toStdString()}, {"url", cleanUrl.toStdString()}, {"order", nextOrder()}};
        reserve(id);
        // A new id is never taken; should it be, the tracker stored there
        // stays as it is.
        const QString taken = QStringLiteral("An issue tracker with the id %1 is already stored").arg(id);
        writes()->dbUpdate(schema(), id.toStdString(), createOnly(data, taken), data, this,
                           [this, id](const Outcome &outcome) {
                               if (!outcome.ok) {
                                   release(id);
                                   logFailure("add to", outcome);
                                   return;
                               }
                               if (const QString refused = refusalOf(outcome); !refused.isEmpty())
                                   logFailure("add to", Outcome::failure(refused.toStdString()));
                               list([this, id]() { release(id); });
                           }, Json{{"op", "create"}, {"data", data}});
    });
    return id;
}

void UseTrackers::updateTracker(const QVariantMap &tracker, const QJSValue &done)
{
    updateTracker(variantToJson(tracker), jsCallback<bool>(done, "UseTrackers.updateTracker"));
}

void UseTrackers::updateTracker(const Json &tracker, Done done)
{
    const auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    const QString id = recordId(tracker);
    if (id.isEmpty() || !writes())
        return finish(false);
    Json data = dataOf(tracker);
    const QString title = trimmedText(data.value("title", Json()));
    const QString url = trimmedText(data.value("url", Json()));
    if (title.isEmpty() || url.isEmpty())
        return finish(false);
    data["title"] = title.toStdString();
    data["url"] = url.toStdString();
    if (data.contains("order"))
        data["order"] = normalizedOrder(data["order"]);
    // The listed tracker already holds these values: nothing to write.
    const int at = indexOf(id);
    const Json listed = at >= 0 ? dataOf(records()[static_cast<std::size_t>(at)]) : Json::object();
    if (at >= 0 && listed == data)
        return finish(true);
    // Only the fields changed here go to the tracker as it is on disk.
    const Json change = changedFields(listed, data);
    updateAndList(id, change, trackerGone, std::move(data), std::move(done));
}

void UseTrackers::deleteTracker(const QString &id)
{
    removeRecord(id, QStringLiteral("Deleted the issue tracker “%1”"), "title");
}

} // namespace morvanta
