#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The two month grids of the range calendar: which months they show, their
// captions and their day cells. Weeks start on Sunday whatever the locale.
// The grids open on the current month and the next; the next-month button
// stays disabled while the left grid shows the current month (or later).
//
// Each cell is a map: `day` (1–31, or 0 for a blank place before the 1st or
// after the last day), `dateId`, `isToday`, `isFuture` (cannot be picked),
// `isRangeStart`, `isRangeEnd` (both on a one-day range) and `inRange`
// (strictly between the two ends).
class RangeCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString rangeFrom READ rangeFrom WRITE setRangeFrom NOTIFY cellsChanged)
    Q_PROPERTY(QString rangeTo READ rangeTo WRITE setRangeTo NOTIFY cellsChanged)
    Q_PROPERTY(int leftYear READ leftYear NOTIFY monthChanged)
    Q_PROPERTY(int leftMonth READ leftMonth NOTIFY monthChanged)
    Q_PROPERTY(int rightYear READ rightYear NOTIFY monthChanged)
    Q_PROPERTY(int rightMonth READ rightMonth NOTIFY monthChanged)
    Q_PROPERTY(QString leftLabel READ leftLabel NOTIFY monthChanged)
    Q_PROPERTY(QString rightLabel READ rightLabel NOTIFY monthChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY monthChanged)
    Q_PROPERTY(QVariantList leftCells READ leftCells NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList rightCells READ rightCells NOTIFY cellsChanged)
    Q_PROPERTY(QStringList weekdayHeadings READ weekdayHeadings CONSTANT)
public:
    explicit RangeCalendarModel(QObject *parent = nullptr);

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

    QVariantList leftCells() const { return cells(m_left); }
    QVariantList rightCells() const { return cells(m_left.addMonths(1)); }
    QStringList weekdayHeadings() const;

    // Back to the current month on the left (each time the panel opens);
    // also takes today's date afresh.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();

    // The cells of one month, as the grids show them.
    QVariantList cells(const QDate &firstOfMonth) const;

signals:
    void monthChanged();
    void cellsChanged();

private:
    QDate m_today;
    QDate m_left; // first day of the left grid's month
    QDate m_from;
    QDate m_to;
};

} // namespace morvanta
