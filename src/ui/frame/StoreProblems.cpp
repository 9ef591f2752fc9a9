#include "StoreProblems.h"

#include <algorithm>

namespace morvanta {

namespace {

std::string text(const Json &args, const char *key)
{
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

QString recordName(const std::string &schema, const std::string &id)
{
    const QString name = QString::fromStdString(id);
    if (schema == "days")
        return QStringLiteral("the day %1").arg(name);
    if (schema == "labels")
        return QStringLiteral("the label “%1”").arg(name);
    if (schema == "trackers")
        return QStringLiteral("an issue tracker");
    return QStringLiteral("the record %1/%2").arg(QString::fromStdString(schema), name);
}

QString schemaName(const std::string &schema)
{
    if (schema == "days")
        return QStringLiteral("the days");
    if (schema == "labels")
        return QStringLiteral("the labels");
    if (schema == "trackers")
        return QStringLiteral("the issue trackers");
    return QStringLiteral("the records of %1").arg(QString::fromStdString(schema));
}

bool isRead(const std::string &command)
{
    return command == "settings" || command == "db_list" || command == "db_scan" || command == "db_get" ||
           command == "db_get_previous";
}

} // namespace

StoreProblems::StoreProblems(StoreClient &client, UnsavedWrites &writes, QObject *parent)
    : QAbstractListModel(parent), m_client(client), m_writes(writes)
{
    connect(&writes, &UnsavedWrites::changed, this, &StoreProblems::refresh);
    connect(&client, &StoreClient::failed, this, &StoreProblems::keepFailedRead);
    refresh();
}

QString StoreProblems::describe(const std::string &command, const Json &args)
{
    if (command == "save_settings" || command == "update_settings")
        return QStringLiteral("Save the settings");
    if (command == "settings")
        return QStringLiteral("Read the settings");
    if (command == "db_set" || command == "db_update")
        return QStringLiteral("Save %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_delete")
        return QStringLiteral("Delete %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_get")
        return QStringLiteral("Read %1").arg(recordName(text(args, "schema"), text(args, "id")));
    if (command == "db_get_previous")
        return QStringLiteral("Read the day before %1").arg(QString::fromStdString(text(args, "currentId")));
    if (command == "db_list" || command == "db_scan")
        return QStringLiteral("Read %1").arg(schemaName(text(args, "schema")));
    return QString::fromStdString(command);
}

QStringList StoreProblems::unsavedDescriptions() const
{
    QStringList lines;
    for (const UnsavedWrites::Unsaved &u : m_writes.unsaved())
        lines << describe(u.command, u.args);
    return lines;
}

void StoreProblems::keepFailedRead(const StoreClient::Request &request, const Outcome &outcome)
{
    // The setup wizard is the answer to a store without a folder; any other
    // failed read is a screen left without its data.
    if (!isRead(request.command) || outcome.errorKind == Outcome::ErrorKind::NotConfigured)
        return;
    if (request.hasContext && request.context.isNull())
        return;
    if (request.context)
        connect(request.context, &QObject::destroyed, this, &StoreProblems::refresh, Qt::QueuedConnection);
    m_failedReads.push_back({request, outcome.error});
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
    m_writes.retry();
    // A read asks again for whoever asked first; failing again, it comes back.
    std::vector<FailedRead> reads = std::move(m_failedReads);
    m_failedReads.clear();
    for (FailedRead &read : reads)
        if (!(read.request.hasContext && read.request.context.isNull()))
            m_client.send(std::move(read.request));
    refresh();
}

void StoreProblems::refresh()
{
    std::erase_if(m_failedReads,
                  [](const FailedRead &r) { return r.request.hasContext && r.request.context.isNull(); });
    std::vector<Row> rows;
    const auto add = [&rows](Row row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(std::move(row));
    };
    for (const UnsavedWrites::Unsaved &u : m_writes.unsaved())
        add({describe(u.command, u.args), QString::fromStdString(u.error), true});
    for (const FailedRead &read : m_failedReads)
        add({describe(read.request.command, read.request.args), QString::fromStdString(read.error), false});
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Also with the same count: `unsaved` may have changed.
    emit countChanged();
}

} // namespace morvanta
