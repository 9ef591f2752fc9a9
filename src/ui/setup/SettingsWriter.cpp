#include "SettingsWriter.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/JsCallback.h"
#include "ui/frame/JsonVariant.h"
#include "ui/frame/Log.h"
#include "ui/frame/SafetyCopies.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/FieldsChange.h"
#include "ui/frame/UnsavedWrites.h"

namespace morvanta {

SettingsWriter::SettingsWriter(QObject *parent) : QObject(parent) {}

void SettingsWriter::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this); app && !m_writes) {
        m_writes = &app->writes();
        m_context = &app->settings();
    }
}

SettingsWriter::SettingsWriter(UnsavedWrites &writes, SettingsContext *context, QObject *parent)
    : QObject(parent), m_writes(&writes), m_context(context)
{
}

void SettingsWriter::writeKey(const QString &key, const QVariant &value, const QJSValue &done)
{
    writeKey(key.toStdString(), variantToJson(value), jsCallback<bool>(done, "SettingsWriter.writeKey"));
}

void SettingsWriter::writeKey(const std::string &key, Json value, Done done)
{
    if (!m_writes) {
        if (done)
            done(false);
        return;
    }
    const Json journaled = fieldsChange(Json{{key, value}});
    readModifyWrite(
        *m_writes,
        [key, value = std::move(value)](Json &record) {
            record[key] = value;
            return true;
        },
        guarded(std::move(done)), false, journaled);
}

void SettingsWriter::saveLabelDisplay(const QString &mode)
{
    if (!m_writes)
        return;
    const std::string value = mode.toStdString();
    readModifyWrite(
        *m_writes,
        [value](Json &record) {
            record["labelDisplay"] = value;
            qCInfo(lcMorvanta).noquote() << "Saving label display setting:" << QString::fromStdString(value)
                                         << QString::fromStdString(record.dump());
            return true;
        },
        [context = m_context](bool ok) {
            // The shared record goes on after the screen: refresh it even
            // when the selector has gone.
            if (!ok || !context)
                return;
            context->refresh([](const Outcome &outcome) {
                if (outcome.ok)
                    qCInfo(lcMorvanta) << "Settings refreshed";
                else
                    qCWarning(lcMorvanta).noquote() << "Failed to refresh settings:" << QString::fromStdString(outcome.error);
            });
        });
}

void SettingsWriter::saveDatabase(const QString &folder, bool buildOnStored, const QJSValue &done)
{
    saveDatabase(folder, buildOnStored, jsCallback<bool>(done, "SettingsWriter.saveDatabase"));
}

void SettingsWriter::saveDatabase(const QString &folder, bool buildOnStored, Done done)
{
    if (!m_writes) {
        if (done)
            done(false);
        return;
    }
    // The settings as they are, which name the folder used so far.
    takeSnapshot(m_writes->client(), "database", {}, true);
    Json database{{"url", folder.toStdString()}};
    readModifyWrite(
        *m_writes,
        [database = std::move(database)](Json &record) {
            record["database"] = database;
            return true;
        },
        guarded(std::move(done)), !buildOnStored);
}

SettingsWriter::Done SettingsWriter::guarded(Done done)
{
    if (!done)
        return {};
    return [self = QPointer<SettingsWriter>(this), done = std::move(done)](bool ok) {
        if (self)
            done(ok);
    };
}

// The requests belong to the log of unsaved changes itself (it lives as long as the
// window), so they are never dropped half-way.
void SettingsWriter::readModifyWrite(UnsavedWrites &writes, std::function<bool(Json &)> change, Done done,
                                     bool createWhenNone, const Json &journaled)
{
    RecordChangeFn onDisk = [change = std::move(change), createWhenNone](const Json &current) {
        // Without a record there is nothing to build on.
        if (!current.is_object() && !createWhenNone)
            return RecordChange::refuse("There are no settings to change");
        Json record = current.is_object() ? current : Json::object();
        if (!change(record))
            return RecordChange::keep();
        return RecordChange::write(std::move(record));
    };
    writes.updateSettings(std::move(onDisk), &writes, [done = std::move(done)](const Outcome &outcome) {
        if (!outcome.ok)
            qCWarning(lcMorvanta).noquote() << "Failed to save settings:" << QString::fromStdString(outcome.error);
        if (done)
            done(outcome.ok && outcome.value.value("written", false));
    }, journaled);
}

} // namespace morvanta
