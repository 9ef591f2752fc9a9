#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The rules of the label selector and of the label filter. `labels` is the
// label list as UseLabels gives it: maps with `id`, `emoji` and `name`,
// already in the labels' order.

// The labels whose id is among `selectedIds`, in the order of `labels`.
QVariantList chosenLabels(const QVariantList &labels, const QStringList &selectedIds);
// The labels whose name, lower-cased, contains the lower-cased search text
// (all of them for an empty text); only the name is searched.
QVariantList listedLabels(const QVariantList &labels, const QString &search);
// A press on the label `id`: removed when chosen (the others keep their
// order), else appended at the end.
QStringList toggledLabel(const QStringList &selectedIds, const QString &id);
// The ids that name an existing label, in the order of `ids`.
QStringList knownLabelIds(const QStringList &ids, const QVariantList &labels);
// The label filter: every task passes an empty filter; otherwise a task
// passes when it carries at least one of the chosen labels.
bool passesLabelFilter(const QStringList &taskLabels, const QStringList &filter);

// The same for QML, as the singleton `LabelPick` of `import Morvanta`.
class LabelPick : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit LabelPick(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QVariantList chosen(const QVariantList &labels, const QStringList &selectedIds) const
    {
        return chosenLabels(labels, selectedIds);
    }
    Q_INVOKABLE QVariantList listed(const QVariantList &labels, const QString &search) const
    {
        return listedLabels(labels, search);
    }
    Q_INVOKABLE QStringList toggled(const QStringList &selectedIds, const QString &id) const
    {
        return toggledLabel(selectedIds, id);
    }
    Q_INVOKABLE QStringList known(const QStringList &ids, const QVariantList &labels) const
    {
        return knownLabelIds(ids, labels);
    }
};

} // namespace morvanta
