#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The one-month grid of a date field's calendar: which month it shows, its
// caption and its day cells. Weeks start on Sunday, like the range
// calendar's. Any day can be picked, past or future, and the months can be
// paged without limit.
//
//   MonthCalendarModel { id: month; selected: field.text }
//   month.showSelected()     // on opening: the selected day's month
//   month.previousMonth(); month.nextMonth()
//
// Each cell is a map: `day` (1–31, or 0 for a blank place before the 1st or
// after the last day), `dateId`, `isToday` and `isSelected`.
class MonthCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY cellsChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(QString label READ label NOTIFY monthChanged)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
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
    QVariantList cells() const;
    QStringList weekdayHeadings() const;

    // Shows the selected day's month, or the current month when nothing is
    // selected; takes today's date afresh.
    Q_INVOKABLE void showSelected();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

signals:
    void monthChanged();
    void cellsChanged();

private:
    void show(const QDate &firstOfMonth);

    QDate m_today;
    QDate m_shown; // first day of the shown month
    QDate m_selected;
};

} // namespace morvanta
