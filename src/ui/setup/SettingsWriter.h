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
class StoreClient;

// Writes one key of the settings record without turning back a change that
// another control made a moment earlier, or that another computer made to
// the synchronised file: the key is replaced in the record as the store
// finds it at the moment of writing, on the store's thread
// (StoreClient::updateSettings), and the file is replaced only if it is
// still the one that was read. When there is no record, nothing is written.
//
// A write, once started, is finished also when the writer goes away in the
// meantime (a field that leaves the screen with the focus in it); only its
// callback is then dropped.
//
// QML:
//   SettingsWriter { id: writer }
//   writer.writeKey(key, value[, done])      done(ok) when the write is over;
//                                            ok is false when nothing was
//                                            written (no record, a failure)
//   writer.saveLabelDisplay(mode)            writes `labelDisplay` with the
//                                            diagnostic log lines and then
//                                            refreshes the settings context
//   writer.saveDatabase(folder, buildOnStored[, done])
//                                            writes `database` = {url: folder}
//                                            into the stored record; where
//                                            there is no settings file nothing
//                                            is written when buildOnStored,
//                                            else (the setup wizard) a record
//                                            holding `database` alone. A
//                                            settings file that cannot be read
//                                            is never written over.
class SettingsWriter : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    using Done = std::function<void(bool)>;

    // In QML the writer takes the application's store client and settings
    // context.
    explicit SettingsWriter(QObject *parent = nullptr);
    SettingsWriter(StoreClient &client, SettingsContext *context, QObject *parent = nullptr);

    // Made in QML: the store client and settings context of its engine.
    void classBegin() override;
    void componentComplete() override {}

    Q_INVOKABLE void writeKey(const QString &key, const QVariant &value, const QJSValue &done = QJSValue());
    Q_INVOKABLE void saveLabelDisplay(const QString &mode);
    Q_INVOKABLE void saveDatabase(const QString &folder, bool buildOnStored, const QJSValue &done = QJSValue());

    // The same for C++ callers.
    void writeKey(const std::string &key, Json value, Done done = {});
    void saveDatabase(const QString &folder, bool buildOnStored, Done done);

private:
    // Lets `change` edit the stored record (answering false when nothing
    // should be written) and writes it back, as described above; with
    // `createWhenNone`, where there is no settings file it edits an empty
    // record instead. `change` runs on the store's thread, perhaps more than
    // once: it may only use what it holds.
    static void readModifyWrite(StoreClient &client, std::function<bool(Json &)> change, Done done,
                                bool createWhenNone = false);
    // `done` for a request that outlives this writer: runs only while the
    // writer exists.
    Done guarded(Done done);

    StoreClient *m_client = nullptr;
    QPointer<SettingsContext> m_context;
};

} // namespace morvanta
