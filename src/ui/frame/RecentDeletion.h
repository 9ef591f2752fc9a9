#pragma once

#include "StoreClient.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// The record deleted last (a day, a label, an issue tracker), or the records
// a settled conflict replaced or removed, kept with what they held so that
// the window can offer to write them back: one step at a time, a newer one
// taking its place. QML sees it as the singleton
// `RecentDeletion`: text ("Deleted Saturday, January 2"), available,
// undo(), dismiss().
class RecentDeletion : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    // The one of `writes`, made on first use.
    static RecentDeletion &of(UnsavedWrites &writes);

    // Reads the record, deletes it through the log and, once deleted, keeps
    // what it held under `text`. `cb` gets the deletion's answer.
    void deleteRecord(const std::string &schema, const std::string &id, const QString &text, QObject *context,
                      StoreClient::Callback cb);

    struct Kept {
        std::string schema;
        std::string id;
        Json data; // stored form, without id
    };
    // Keeps `records` as they were before a step that replaced or removed
    // them, under `text`.
    void remember(const QString &text, std::vector<Kept> records);

    bool available() const { return !m_kept.empty(); }
    QString text() const { return m_text; }
    // Writes the record back as it was.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    // The record was written back.
    void restored(const QString &schema, const QString &id);

private:
    explicit RecentDeletion(UnsavedWrites &writes);

    UnsavedWrites &m_writes;
    std::vector<Kept> m_kept;
    QString m_text;
};

} // namespace morvanta
