#pragma once

#include "RecordCatalog.h"

#include <QJSValue>
#include <QVariantMap>

namespace morvanta {

// The labels (schema `labels`: `emoji`, `name`, `order`) as one screen
// holds them, sorted by order, as a list of maps and as a list model (roles
// recordId, record, emoji, name, order). A label's id is made from its name
// when it is added and never changes.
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

    // Stores the trimmed name under its slug, or "label", "label-2", ... when
    // the name gives none (labelIdBase). `done()` runs once the add is over,
    // also when the name was empty and nothing was stored; not after a
    // failed store.
    Q_INVOKABLE void addLabel(const QString &emoji, const QString &name, const QJSValue &done = QJSValue());
    // Stores those of `emoji`, `name` and `order` that changed into the label
    // as it is on disk. `done(ok)`: true once stored and listed again, or at
    // once when the label already holds these values; false when nothing
    // could be stored (also when the label was deleted on another computer).
    Q_INVOKABLE void updateLabel(const QString &id, const QVariantMap &changes, const QJSValue &done = QJSValue());
    Q_INVOKABLE void deleteLabel(const QString &id);
    Q_INVOKABLE void reorderLabels(const QString &draggedId, const QString &targetId);

    // The same for C++ callers.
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
