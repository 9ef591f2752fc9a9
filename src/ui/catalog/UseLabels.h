#pragma once

#include "RecordCatalog.h"

#include <QJSValue>
#include <QVariantMap>

namespace morvanta {

// The labels of the schema `labels` as one screen holds them: records with
// `emoji`, `name` and `order`, their id made from the name when the label is
// added and never changed afterwards.
//
// QML:
//   UseLabels { id: labelList }
//   labelList.labels              list of maps {id, emoji, name, order},
//                                 sorted by order
//   labelList.loading             true until the first listing has arrived
//   labelList.count               number of labels
//   labelList.addLabel(emoji, name[, done])
//                                 stores the trimmed name as it is, under its
//                                 slug, or "label", "label-2", ... when the
//                                 name gives none (labelIdBase); done() runs
//                                 once the add is over (also when the name
//                                 was empty and nothing was stored); not
//                                 after a failed store
//   labelList.updateLabel(id, {emoji, name, order}[, done])   any of the
//                                 three; only the changed ones are stored,
//                                 into the label as it is on disk.
//                                 done(ok) runs once the label is
//                                 stored and listed again (ok true), at
//                                 once when the label already holds these
//                                 values (true, nothing is written), or
//                                 when nothing could be stored (false; also
//                                 when the label was deleted on another
//                                 computer)
//   labelList.deleteLabel(id)
//   labelList.reorderLabels(draggedId, targetId)
//   labelList.refresh()           lists again
// As a model (ListView { model: labelList }), the roles are recordId,
// record, emoji, name and order.
// The base is named with its namespace: QML's type registration looks the
// base up by the name moc records, as written here.
class UseLabels : public morvanta::RecordCatalog {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList labels READ labels NOTIFY recordsChanged)
    Q_PROPERTY(QString defaultEmoji READ defaultEmoji CONSTANT)
public:
    explicit UseLabels(QObject *parent = nullptr);
    explicit UseLabels(UnsavedWrites &writes, QObject *parent = nullptr);

    QVariantList labels() const { return recordsVariant(); }
    // What a new label starts with: the label emoji with its variation
    // selector (U+1F3F7 U+FE0F).
    static QString defaultEmoji();

    Q_INVOKABLE void addLabel(const QString &emoji, const QString &name, const QJSValue &done = QJSValue());
    Q_INVOKABLE void updateLabel(const QString &id, const QVariantMap &changes, const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteLabel(const QString &id);
    Q_INVOKABLE void reorderLabels(const QString &draggedId, const QString &targetId);

    // The same for C++ callers. `done` of an add runs once the add is over
    // (stored and listed again, or nothing to store); not after a failed
    // store.
    void addLabel(const QString &emoji, const QString &name, std::function<void()> done);
    void updateLabel(const QString &id, const Json &changes, Done done = {});

private:
    // Creates the label under the first id free of the listed labels, the
    // adds under way and `alsoTaken`; where another computer stored a label
    // under that id meanwhile, lists again and takes the next one.
    void storeNew(const QString &emoji, const QString &name, const QString &base, QSet<QString> alsoTaken,
                  std::function<void()> done);
};

} // namespace morvanta
