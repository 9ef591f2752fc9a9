#pragma once

#include "UseHolidays.h"
#include "ui/records/DayRecord.h"
#include "ui/records/UseDays.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class UseDays;
class UseHolidays;

// One line per basis showing what it makes of the user's current month,
// for the policy choice in Settings:
//   specified    "March 2025: 40 % of 31 calendar days = 12.4, rounded up to 13 office days"
//   workingDays  "March 2025: 40 % of 28 days (31 calendar days − 2 holidays − 1 absence day)
//                 = 11.2, rounded up to 12 office days"
// The days target is used, else the weekdays target; without either, the
// count of days each basis starts from ("March 2025: 20 working days (23
// weekdays − 2 holidays − 1 absence day)").
class PolicyExamples : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY inputsChanged)
    Q_PROPERTY(double daysTarget READ daysTarget WRITE setDaysTarget NOTIFY inputsChanged)
    Q_PROPERTY(double weekdaysTarget READ weekdaysTarget WRITE setWeekdaysTarget NOTIFY inputsChanged)
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY inputsChanged)
    Q_PROPERTY(QString specified READ specified NOTIFY examplesChanged)
    Q_PROPERTY(QString workingDays READ workingDays NOTIFY examplesChanged)
public:
    explicit PolicyExamples(QObject *parent = nullptr);

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    UseHolidays *holidays() const { return m_holidays; }
    void setHolidays(UseHolidays *holidays);
    double daysTarget() const { return m_daysTarget; }
    void setDaysTarget(double target);
    double weekdaysTarget() const { return m_weekdaysTarget; }
    void setWeekdaysTarget(double target);
    QString today() const { return m_today.isEmpty() ? todayDateId() : m_today; }
    void setToday(const QString &today);

    QString specified() const { return m_specified; }
    QString workingDays() const { return m_workingDays; }

signals:
    void inputsChanged();
    void examplesChanged();

private:
    void update();

    QPointer<UseDays> m_dayList;
    QPointer<UseHolidays> m_holidays;
    QMetaObject::Connection m_daysFollowed;
    QMetaObject::Connection m_holidaysFollowed;
    double m_daysTarget = 0;
    double m_weekdaysTarget = 0;
    QString m_today;
    QString m_specified;
    QString m_workingDays;
};

} // namespace morvanta
