#pragma once

#include "DaySummary.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace morvanta {

// A list of day summaries, newest first, as a list model (UseDays::days).
// A new list is applied as removals, insertions and changes of single rows
// by date, so the rows of days that stay keep their delegates.
//
// Roles: `dateId`, `inOffice` (undefined when the record has none),
// `taskCount`, `completedTaskCount`, `blockerCount`, `questionCount`,
// `hasNotes`.
class DaySummaryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DaySummaryModel is provided by UseDays")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        DateIdRole = Qt::UserRole + 1,
        InOfficeRole,
        TaskCountRole,
        CompletedTaskCountRole,
        BlockerCountRole,
        QuestionCountRole,
        HasNotesRole,
    };
    Q_ENUM(Role)

    explicit DaySummaryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A role above of `day` (an invalid value for any other role), and the
    // roles' names: for other models whose rows are day summaries.
    static QVariant summaryData(const DaySummary &day, int role);
    static QHash<int, QByteArray> summaryRoleNames();

    int count() const { return static_cast<int>(m_days.size()); }
    const std::vector<DaySummary> &summaries() const { return m_days; }
    // Shows `days`, which must be sorted by id, newest first, each id once.
    void setSummaries(std::vector<DaySummary> days);

signals:
    void countChanged();

private:
    std::vector<DaySummary> m_days;
};

} // namespace morvanta
