#pragma once

#include "CalendarDaysModel.h"

#include <QDate>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The one-month grid of a date field's calendar: the month shown, its
// caption and its day cells as rows (CalendarDaysModel's roles; of the flags
// only `isToday` and `isSelected` are set). Any day can be picked and the
// months paged without limit; weeks start on Sunday like the range
// calendar's.
// The base is named with its namespace: QML's type registration looks the
// base up by the name moc records, as written here.
class MonthCalendarModel : public morvanta::CalendarDaysModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(QString label READ label NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdayHeadings READ weekdayHeadings CONSTANT)
public:
    explicit MonthCalendarModel(QObject *parent = nullptr);

    // The selected Date id; anything that is not a Date id selects nothing.
    QString selected() const;
    void setSelected(const QString &dateId);

    int year() const { return m_shown.year(); }
    int month() const { return m_shown.month(); }
    // The month in full with its year: "March 2025".
    QString label() const;
    QStringList weekdayHeadings() const;

    // Shows the selected day's month, or the current month when nothing is
    // selected; takes today's date afresh.
    Q_INVOKABLE void showSelected();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

signals:
    void monthChanged();
    void selectedChanged();

private:
    void show(const QDate &firstOfMonth);
    void updateCells();

    QDate m_today;
    QDate m_shown; // first day of the shown month
    QDate m_selected;
};

} // namespace morvanta
