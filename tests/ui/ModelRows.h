#pragma once

#include <QAbstractItemModel>
#include <QVariant>

// The rows of a list model as maps from role name to value, read through
// data(index(row), role) as a view would. Roles without a value are left
// out of the map.
inline QVariantMap modelRow(const QAbstractItemModel &model, int row)
{
    QVariantMap map;
    const QModelIndex index = model.index(row, 0);
    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const QVariant value = model.data(index, it.key());
        if (value.isValid())
            map.insert(QString::fromUtf8(it.value()), value);
    }
    return map;
}

inline QVariantList modelRows(const QAbstractItemModel &model)
{
    QVariantList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(modelRow(model, row));
    return rows;
}
