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
// another control made a moment earlier: the stored record is read just
// before the write, only the key is replaced, and the whole record is
// written back. When the read answers no record, nothing is written.
//
// The store answers requests one at a time in arrival order, so a read can
// be answered while another writer's save still waits in the queue (the
// theme holder, another control of the same screen). The writer therefore
// only writes when nothing else waited behind its read; otherwise it waits
// until the store has answered everything and reads again. Its save then
// directly follows the read it was built on.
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
//                                            writes `database` = {url: folder};
//                                            builds on the stored record when
//                                            buildOnStored (nothing written
//                                            when there is none), else writes
//                                            a record holding `database` alone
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
    // Reads the stored record, lets `change` edit it (answering false when
    // nothing should be written) and writes it back, as described above.
    static void readModifyWrite(StoreClient &client, std::function<bool(Json &)> change, Done done);
    static void save(StoreClient &client, Json record, Done done);
    // `done` for a request that outlives this writer: runs only while the
    // writer exists.
    Done guarded(Done done);

    static Done fromScript(const QJSValue &done);

    StoreClient *m_client = nullptr;
    QPointer<SettingsContext> m_context;
};

} // namespace morvanta
