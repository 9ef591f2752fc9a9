#include "StoreProblems.h"

#include "StoreClient.h"

#include <algorithm>

namespace morvanta {

StoreProblems::StoreProblems(StoreClient &client, QObject *parent) : QAbstractListModel(parent), m_client(client)
{
    connect(&client, &StoreClient::problemsChanged, this, &StoreProblems::refresh);
    refresh();
}

int StoreProblems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant StoreProblems::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case WhatRole:
        return row.what;
    case ErrorRole:
        return row.error;
    case UnsavedRole:
        return row.unsaved;
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreProblems::roleNames() const
{
    return {{WhatRole, "what"}, {ErrorRole, "error"}, {UnsavedRole, "unsaved"}};
}

bool StoreProblems::unsaved() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.unsaved; });
}

QString StoreProblems::summary() const
{
    QStringList lines;
    for (const Row &row : m_rows)
        lines << row.what + QStringLiteral(": ") + row.error;
    return lines.join(QLatin1Char('\n'));
}

void StoreProblems::retry()
{
    m_client.retry();
}

void StoreProblems::refresh()
{
    std::vector<Row> rows;
    for (const StoreClient::Problem &p : m_client.problems()) {
        Row row{p.what, p.error, p.unsaved};
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(std::move(row));
    }
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Also with the same count: `unsaved` may have changed.
    emit countChanged();
}

} // namespace morvanta
