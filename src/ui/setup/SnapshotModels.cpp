#include "SnapshotModels.h"

#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"

#include <QDateTime>
#include <QLocale>

namespace morvanta {

namespace {

QString text(const Json &value, const char *key)
{
    const auto it = value.find(key);
    return it != value.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString takenText(const QString &taken)
{
    const QDateTime time = QDateTime::fromString(taken, Qt::ISODateWithMs).toLocalTime();
    if (!time.isValid())
        return taken;
    return formatDateSkeleton(time.date(), "yMMMEd") + QStringLiteral(", ") +
           QLocale::system().toString(time.time(), QLocale::ShortFormat);
}

QString contentText(int records, bool settings)
{
    const QString held = records == 1 ? QObject::tr("1 record") : QObject::tr("%1 records").arg(records);
    if (!settings)
        return held;
    return records == 0 ? QObject::tr("The settings") : QObject::tr("%1 and the settings").arg(held);
}

QString recordTitle(const std::string &schema, const std::string &id)
{
    if (schema == daysSchema) {
        const QString spoken = formatSpokenDate(QString::fromStdString(id));
        if (!spoken.isEmpty())
            return spoken;
    }
    return QString::fromStdString(schema + '/' + id + ".json");
}

} // namespace

QString SnapshotModel::reasonText(const std::string &reason)
{
    if (reason == "merge")
        return tr("Before settling copies of a day");
    if (reason == "import")
        return tr("Before an import from the previous day");
    if (reason == "database")
        return tr("Before a change of the database folder");
    if (reason == "day")
        return tr("Before the first change of the day");
    if (reason == "restore")
        return tr("Before a restore from a snapshot");
    return QString::fromStdString(reason);
}

void SnapshotModel::setListing(const Json &listing)
{
    const int before = rowCount();
    beginResetModel();
    m_rows.clear();
    if (listing.is_array()) {
        for (const Json &snapshot : listing) {
            if (!snapshot.is_object())
                continue;
            Row row;
            row.name = text(snapshot, "name").toStdString();
            row.takenText = takenText(text(snapshot, "taken"));
            row.reasonText = reasonText(text(snapshot, "reason").toStdString());
            row.settings = snapshot.value("settings", false);
            for (const Json &record : snapshot.value("records", Json::array()))
                if (record.is_object())
                    row.records.emplace_back(text(record, "schema").toStdString(), text(record, "id").toStdString());
            row.contentText = contentText(static_cast<int>(row.records.size()), row.settings);
            m_rows.push_back(std::move(row));
        }
    }
    endResetModel();
    if (rowCount() != before)
        emit countChanged();
}

const SnapshotModel::Row *SnapshotModel::row(const std::string &name) const
{
    for (const Row &row : m_rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

int SnapshotModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SnapshotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return QString::fromStdString(row.name);
    case TakenTextRole:
        return row.takenText;
    case ReasonTextRole:
        return row.reasonText;
    case ContentTextRole:
        return row.contentText;
    }
    return {};
}

QHash<int, QByteArray> SnapshotModel::roleNames() const
{
    return {{NameRole, "name"}, {TakenTextRole, "takenText"}, {ReasonTextRole, "reasonText"},
            {ContentTextRole, "contentText"}};
}

int SnapshotChangeModel::setPreview(const Json &preview)
{
    const int before = rowCount();
    int same = 0;
    beginResetModel();
    m_rows.clear();
    const auto add = [this, &same](const QString &title, const std::string &status) {
        if (status == "same")
            ++same;
        else
            m_rows.push_back({title, QString::fromStdString(status)});
    };
    if (preview.is_object()) {
        if (const Json &settings = preview.value("settings", Json()); settings.is_string())
            add(tr("Settings"), settings.get<std::string>());
        for (const Json &record : preview.value("records", Json::array()))
            if (record.is_object())
                add(recordTitle(text(record, "schema").toStdString(), text(record, "id").toStdString()),
                    text(record, "status").toStdString());
    }
    endResetModel();
    if (rowCount() != before)
        emit countChanged();
    return same;
}

int SnapshotChangeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SnapshotChangeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole:
        return row.title;
    case StatusTextRole:
        return row.status == QLatin1String("missing") ? tr("Deleted since") : tr("Changed since");
    case StatusRole:
        return row.status;
    }
    return {};
}

QHash<int, QByteArray> SnapshotChangeModel::roleNames() const
{
    return {{TitleRole, "title"}, {StatusTextRole, "statusText"}, {StatusRole, "status"}};
}

} // namespace morvanta
