#pragma once

#include <QAbstractListModel>

namespace morvanta {

class StoreClient;

// The store's unmended failures as a list for the window's notice: one row
// per problem, oldest first, with the roles `what` ("Save the day
// 2025-03-14"), `error` (the store's text) and `unsaved` (a write that is
// not on disk yet). Rows that read alike are shown once.
//
// QML sees it as the singleton `StoreProblems` of the Morvanta module:
//   StoreProblems.count, StoreProblems.unsaved, StoreProblems.summary,
//   StoreProblems.retry()
class StoreProblems : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY countChanged)
    // Every row as "what: error", one per line (what a screen reader says).
    Q_PROPERTY(QString summary READ summary NOTIFY countChanged)
public:
    enum Role { WhatRole = Qt::UserRole + 1, ErrorRole, UnsavedRole };

    explicit StoreProblems(StoreClient &client, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool unsaved() const;
    QString summary() const;

    Q_INVOKABLE void retry();

signals:
    void countChanged();

private:
    struct Row {
        QString what;
        QString error;
        bool unsaved;
        bool operator==(const Row &) const = default;
    };
    void refresh();

    StoreClient &m_client;
    std::vector<Row> m_rows;
};

} // namespace morvanta
