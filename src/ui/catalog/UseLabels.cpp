#include "UseLabels.h"

#include "Slugify.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/UnsavedWrites.h"

namespace morvanta {

namespace {

const QString labelGone = QStringLiteral("This label was deleted on another computer, so the change was not saved.");

} // namespace

UseLabels::UseLabels(QObject *parent) : RecordCatalog("labels", {"emoji", "name", "order"}, parent) {}

UseLabels::UseLabels(UnsavedWrites &writes, QObject *parent)
    : RecordCatalog(writes, "labels", {"emoji", "name", "order"}, parent)
{
}

QString UseLabels::defaultEmoji()
{
    return QStringLiteral("\U0001F3F7\uFE0F");
}

void UseLabels::addLabel(const QString &emoji, const QString &name, const QJSValue &done)
{
    addLabel(emoji, name, jsCallback<>(done, "UseLabels.addLabel"));
}

void UseLabels::addLabel(const QString &emoji, const QString &name, std::function<void()> done)
{
    if (!writes())
        return;
    // The id is chosen against the listed labels, so the add waits for the
    // first listing rather than overwrite a label it has not seen yet.
    whenLoaded([this, emoji, name = name.trimmed(), done = std::move(done)]() {
        // A label's name is never empty; the screen never asks for one.
        if (name.isEmpty()) {
            if (done)
                done();
            return;
        }
        storeNew(emoji, name, labelIdBase(name), {}, std::move(done));
    });
}

void UseLabels::storeNew(const QString &emoji, const QString &name, const QString &base, QSet<QString> alsoTaken,
                         std::function<void()> done)
{
    const QString id = uniqueLabelId(base, takenIds() | alsoTaken);
    const Json data{{"emoji", emoji.toStdString()}, {"name", name.toStdString()}, {"order", nextOrder()}};
    reserve(id);
    const QString taken = QStringLiteral("A label with the id %1 is already stored").arg(id);
    writes()->dbUpdate(
        schema(), id.toStdString(), createOnly(data, taken), data, this,
        [this, emoji, name, base, alsoTaken, id, done = std::move(done)](const Outcome &outcome) mutable {
            if (!outcome.ok) {
                release(id);
                logFailure("add to", outcome);
                return;
            }
            if (!refusalOf(outcome).isEmpty()) {
                // Another computer stored a label under this id since the
                // listing: the new label takes the next free id, chosen
                // against a listing that shows the other one.
                alsoTaken.insert(id);
                list([this, emoji, name, base, alsoTaken, id, done = std::move(done)]() mutable {
                    release(id);
                    storeNew(emoji, name, base, std::move(alsoTaken), std::move(done));
                });
                return;
            }
            list([this, id, done = std::move(done)]() {
                release(id);
                if (done)
                    done();
            });
        }, Json{{"op", "create"}, {"data", data}});
}

void UseLabels::updateLabel(const QString &id, const QVariantMap &changes, const QJSValue &done)
{
    updateLabel(id, variantToJson(changes), jsCallback<bool>(done, "UseLabels.updateLabel"));
}

void UseLabels::updateLabel(const QString &id, const Json &changes, Done done)
{
    const auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    const int at = indexOf(id);
    if (at < 0 || !writes())
        return finish(false);
    const Json shown = dataOf(records()[static_cast<std::size_t>(at)]);
    Json data = shown;
    if (changes.is_object()) {
        for (const char *field : {"emoji", "name", "order"}) {
            const auto it = changes.find(field);
            if (it == changes.end())
                continue;
            Json value = *it;
            const bool isOrder = std::string_view(field) == "order";
            // Fields of the wrong type are not stored.
            if (isOrder ? !value.is_number() : !value.is_string())
                continue;
            if (isOrder) {
                value = normalizedOrder(value);
            } else if (std::string_view(field) == "name") {
                // A label's name is trimmed and never empty.
                const QString trimmed = QString::fromStdString(value.get<std::string>()).trimmed();
                if (trimmed.isEmpty())
                    return finish(false);
                value = trimmed.toStdString();
            }
            data[field] = std::move(value);
        }
    }
    // The label already holds these values: writing them again would
    // change nothing, and the listing after it would bring nothing new.
    if (data == shown)
        return finish(true);
    // Only the fields changed here go to the label as it is on disk.
    const Json change = changedFields(shown, data);
    updateAndList(id, change, labelGone, std::move(data), std::move(done));
}

void UseLabels::deleteLabel(const QString &id)
{
    removeRecord(id, QStringLiteral("Deleted the label “%1”"), "name");
}

void UseLabels::reorderLabels(const QString &draggedId, const QString &targetId)
{
    moveRecord(draggedId, targetId);
}

} // namespace morvanta
