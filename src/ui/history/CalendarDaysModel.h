#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace morvanta {

// One place of a month grid. Weeks start on Sunday, so a grid has blank
// places before the 1st and after the last day up to the end of the week.
struct CalendarCell {
    QDate date; // invalid on a blank place
    bool isToday = false;
    bool isFuture = false;     // a range calendar's day that cannot be picked
    bool isRangeStart = false; // both ends on a one-day range
    bool isRangeEnd = false;
    bool inRange = false; // strictly between the two ends
    bool isSelected = false;

    friend bool operator==(const CalendarCell &, const CalendarCell &) = default;
};

// The places of one month, Sunday first: blank cells, then the month's days,
// then blank cells to the end of the last week.
std::vector<CalendarCell> monthPlaces(const QDate &firstOfMonth);

// The places of a month grid as a list model, one row per place:
// `day` (1–31, or 0 for a blank place), `dateId` (empty on a blank place),
// `isToday`, `isFuture`, `isRangeStart`, `isRangeEnd`, `inRange` and
// `isSelected`.
//
// New cells keep the rows that are already there: a grid of another length
// gains or loses rows at its end and the others report what changed, so a
// view updates its places instead of making new ones.
class CalendarDaysModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The days of a calendar grid come from a calendar model.")
public:
    enum Role {
        DayRole = Qt::UserRole + 1,
        DateIdRole,
        IsTodayRole,
        IsFutureRole,
        IsRangeStartRole,
        IsRangeEndRole,
        InRangeRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit CalendarDaysModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<CalendarCell> &cells() const { return m_cells; }
    void setCells(std::vector<CalendarCell> cells);

private:
    std::vector<CalendarCell> m_cells;
};

} // namespace morvanta
