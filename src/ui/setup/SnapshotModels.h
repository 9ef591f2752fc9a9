#pragma once

#include "storage/Outcome.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <utility>
#include <vector>

namespace morvanta {

// The snapshots in the state folder, latest first, as snapshot_list
// answers them (SnapshotStore::list): one row each with when it was taken,
// before which step, and what it holds.
class SnapshotModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A snapshot restore's list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // "Fri, Mar 14, 2025, 10:11 AM", in local time.
        TakenTextRole,
        // "Before an import from the previous day", ...
        ReasonTextRole,
        // "2 records", "The settings", "1 record and the settings".
        ContentTextRole,
    };
    Q_ENUM(Role)

    struct Row {
        std::string name;
        QString takenText;
        QString reasonText;
        QString contentText;
        std::vector<std::pair<std::string, std::string>> records; // {schema, id}
        bool settings = false;
    };

    using QAbstractListModel::QAbstractListModel;

    // Takes snapshot_list's answer.
    void setListing(const Json &listing);
    const Row *row(const std::string &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString reasonText(const std::string &reason);

signals:
    void countChanged();

private:
    std::vector<Row> m_rows;
};

// What restoring one snapshot would change, as snapshot_preview answers it
// (SnapshotStore::preview): one row for each record that differs from the
// snapshot's copy now, the records that are the same left out.
class SnapshotChangeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A snapshot restore's preview")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        // "Friday, March 14, 2025" for a day record, "Settings", else the
        // record's file ("labels/work.json").
        TitleRole = Qt::UserRole + 1,
        // "Changed since" or "Deleted since".
        StatusTextRole,
        // "changed" or "missing".
        StatusRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Takes snapshot_preview's answer (null: none); answers how many
    // records are the same now.
    int setPreview(const Json &preview);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        QString title;
        QString status;
    };
    std::vector<Row> m_rows;
};

} // namespace morvanta
