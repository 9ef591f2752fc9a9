#pragma once

#include "CalendarDaysModel.h"

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The two month grids of the range calendar, left then right, as rows with
// the roles `label` ("March 2025"), `year`, `month` and `days` (the month's
// CalendarDaysModel; `isFuture` marks the days that cannot be picked). The
// grids open on the months of the range, its last day's on the right, else
// on the previous and the current month; next stays disabled while the left
// grid shows the current month or later. Weeks start on Sunday whatever the
// locale.
class RangeCalendarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString rangeFrom READ rangeFrom WRITE setRangeFrom NOTIFY rangeChanged)
    Q_PROPERTY(QString rangeTo READ rangeTo WRITE setRangeTo NOTIFY rangeChanged)
    Q_PROPERTY(int leftYear READ leftYear NOTIFY monthChanged)
    Q_PROPERTY(int leftMonth READ leftMonth NOTIFY monthChanged)
    Q_PROPERTY(int rightYear READ rightYear NOTIFY monthChanged)
    Q_PROPERTY(int rightMonth READ rightMonth NOTIFY monthChanged)
    Q_PROPERTY(QString leftLabel READ leftLabel NOTIFY monthChanged)
    Q_PROPERTY(QString rightLabel READ rightLabel NOTIFY monthChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY monthChanged)
    Q_PROPERTY(morvanta::CalendarDaysModel *leftDays READ leftDays CONSTANT)
    Q_PROPERTY(morvanta::CalendarDaysModel *rightDays READ rightDays CONSTANT)
    Q_PROPERTY(QStringList weekdayHeadings READ weekdayHeadings CONSTANT)
public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        YearRole,
        MonthRole,
        DaysRole,
    };
    Q_ENUM(Role)

    explicit RangeCalendarModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString rangeFrom() const;
    void setRangeFrom(const QString &dateId);
    QString rangeTo() const;
    void setRangeTo(const QString &dateId);

    int leftYear() const { return m_left.year(); }
    int leftMonth() const { return m_left.month(); }
    int rightYear() const { return m_left.addMonths(1).year(); }
    int rightMonth() const { return m_left.addMonths(1).month(); }
    QString leftLabel() const;
    QString rightLabel() const;
    bool canGoNext() const;

    CalendarDaysModel *leftDays() { return &m_leftDays; }
    CalendarDaysModel *rightDays() { return &m_rightDays; }
    QStringList weekdayHeadings() const;

    // Back to the range's months, or the previous and the current month
    // (each time the panel opens); also takes today's date afresh.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

signals:
    void monthChanged();
    void rangeChanged();

private:
    // The cells of one month, as the grids show them.
    std::vector<CalendarCell> cells(const QDate &firstOfMonth) const;
    void updateCells();
    void showLeft(const QDate &firstOfMonth);

    QDate m_today;
    QDate m_left; // first day of the left grid's month
    QDate m_from;
    QDate m_to;
    CalendarDaysModel m_leftDays;
    CalendarDaysModel m_rightDays;
};

} // namespace morvanta
