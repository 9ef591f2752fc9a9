#pragma once

#include "StoreClient.h"
#include "UnsavedWrites.h"

#include <QAbstractListModel>

#include <vector>

namespace morvanta {

// The store's unmended failures as the window's notice lists them: the
// writes not on disk yet (UnsavedWrites), then the reads that failed while
// whoever asked is still there, kept here so that retry() asks again for
// them. Roles: `what` ("Save the day 2025-03-14"), `error` (the store's
// text) and `unsaved`. Rows that read alike are shown once. QML sees it as
// the singleton `StoreProblems`.
class StoreProblems : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY countChanged)
    // Every row as "what: error", one per line (what a screen reader says).
    Q_PROPERTY(QString summary READ summary NOTIFY countChanged)
public:
    enum Role { WhatRole = Qt::UserRole + 1, ErrorRole, UnsavedRole };

    StoreProblems(StoreClient &client, UnsavedWrites &writes, QObject *parent = nullptr);

    // What a request asked for, for people: "Save the day 2025-03-14".
    static QString describe(const std::string &command, const Json &args);
    // The writes that would be lost if the program ended now, one line each.
    QStringList unsavedDescriptions() const;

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
    void keepFailedRead(const StoreClient::Request &request, const Outcome &outcome);

    StoreClient &m_client;
    UnsavedWrites &m_writes;
    struct FailedRead {
        StoreClient::Request request;
        std::string error;
    };
    std::vector<FailedRead> m_failedReads;
    std::vector<Row> m_rows;
};

} // namespace morvanta
