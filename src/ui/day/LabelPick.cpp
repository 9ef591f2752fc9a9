/*
 * Stateless helpers that relate label maps to lists of label ids. The list functions leave their
 * arguments untouched and return the result, so a caller has to store it for a choice to take
 * effect.
 */
#include "LabelPick.h"

#include <QSet>
#include <QVariantMap>

namespace morvanta {

namespace {

QString idOf(const QVariant &label)
{
    // A value that is not a map, or has no id, yields an empty string.
    return label.toMap().value(QStringLiteral("id")).toString();
}

} // namespace

QVariantList chosenLabels(const QVariantList &labels, const QStringList &selectedIds)
{
    // Walking `labels` and not the ids sets the order and ignores ids without a label.
    const QSet<QString> selected(selectedIds.begin(), selectedIds.end());
    QVariantList out;
    for (const QVariant &label : labels) {
        if (selected.contains(idOf(label)))
            out << label;
    }
    return out;
}

QVariantList listedLabels(const QVariantList &labels, const QString &search)
{
    if (search.isEmpty())
        return labels;
    const QString wanted = search.toLower();
    QVariantList out;
    for (const QVariant &label : labels) {
        if (label.toMap().value(QStringLiteral("name")).toString().toLower().contains(wanted))
            out << label;
    }
    return out;
}

QStringList toggledLabel(const QStringList &selectedIds, const QString &id)
{
    QStringList out = selectedIds;
    if (out.contains(id))
        out.removeAll(id);
    else
        out << id;
    return out;
}

QStringList knownLabelIds(const QStringList &ids, const QVariantList &labels)
{
    QSet<QString> existing;
    for (const QVariant &label : labels)
        existing.insert(idOf(label));
    QStringList out;
    for (const QString &id : ids) {
        // With labels a and b, the ids b, x, a become b, a.
        if (existing.contains(id))
            out << id;
    }
    return out;
}

bool passesLabelFilter(const QStringList &taskLabels, const QStringList &filter)
{
    // Without this, an empty filter would match no task and hide them all.
    if (filter.isEmpty())
        return true;
    for (const QString &label : taskLabels) {
        if (filter.contains(label))
            return true;
    }
    return false;
}

} // namespace morvanta
