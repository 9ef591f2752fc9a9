#pragma once

#include "storage/Outcome.h"

#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace morvanta {

class SettingsContext;
class UnsavedWrites;

// Writes keys of the settings record without turning back a change that
// another control or another computer made a moment earlier: the key is
// replaced in the record as the store finds it, on the store's thread
// (UnsavedWrites::updateSettings), and the file only if it is still the one
// that was read. Without a record nothing is written. A write once started
// is finished even when the writer goes away meanwhile (a field that leaves
// the screen with the focus in it); only its callback is dropped.
class SettingsWriter : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    using Done = std::function<void(bool)>;

    // In QML the writer takes the application's store client and settings
    // context.
    explicit SettingsWriter(QObject *parent = nullptr);
    SettingsWriter(UnsavedWrites &writes, SettingsContext *context, QObject *parent = nullptr);

    // Made in QML: the store client and settings context of its engine.
    void classBegin() override;
    void componentComplete() override {}

    // `done(ok)` when the write is over; false when nothing was written (no
    // record, a failure).
    Q_INVOKABLE void writeKey(const QString &key, const QVariant &value, const QJSValue &done = QJSValue());
    // Writes `labelDisplay`, then refreshes the settings context.
    Q_INVOKABLE void saveLabelDisplay(const QString &mode);
    // Writes `database` = {url: folder} into the stored record. Where there
    // is no settings file nothing is written when `buildOnStored`, else (the
    // setup wizard) a record holding `database` alone. A settings file that
    // cannot be read is never written over.
    Q_INVOKABLE void saveDatabase(const QString &folder, bool buildOnStored, const QJSValue &done = QJSValue());

    // The same for C++ callers.
    void writeKey(const std::string &key, Json value, Done done = {});
    void saveDatabase(const QString &folder, bool buildOnStored, Done done);

private:
    // Lets `change` edit the stored record (answering false when nothing
    // should be written) and writes it back, as described above; with
    // `createWhenNone`, where there is no settings file it edits an empty
    // record instead. `change` runs on the store's thread, perhaps more than
    // once: it may only use what it holds. `journaled` is the change as
    // data for the journal (null: not kept beyond this run).
    static void readModifyWrite(UnsavedWrites &writes, std::function<bool(Json &)> change, Done done,
                                bool createWhenNone = false, const Json &journaled = Json());
    // `done` for a request that outlives this writer: runs only while the
    // writer exists.
    Done guarded(Done done);

    UnsavedWrites *m_writes = nullptr;
    QPointer<SettingsContext> m_context;
};

} // namespace morvanta
