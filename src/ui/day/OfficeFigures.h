#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/catalog/RulesSource.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/Attendance.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySummary.h"
#include "ui/records/UseDays.h"

#include <span>
#include <vector>

namespace morvanta {

// What the office panel of the day editor shows: its title and its lines,
// worked out from the list of all days, the shown day and the two office
// targets.
//
// The arithmetic is that of OfficeStats.h (computeMonthStats,
// computeTargets, computeYearStats, formatPercent):
//
//   OfficeFigures {
//       dayList: useDays                // the listed days, any order
//       dateId: day.dateId
//       inOffice: day.inOffice
//       daysTarget: Settings.inOfficeTargetDays          // percent, 0 for none
//       weekdaysTarget: Settings.inOfficeTargetWeekdays
//   }
//
// Outputs:
//   entries  the office entries: {id, inOffice} of every listed day but the
//            shown one, then the shown day with its current office flag;
//            days planned ahead are not among them
//   title    "In Office · " and the month of `dateId` in the user's locale
//   rows     the panel's lines, top to bottom: maps {name, value, tone,
//            divider}; tone "due" (amber) for a due above 0, "met" (green)
//            for a due of 0, "" otherwise; a row with divider true is the
//            thin line between the days part and the weekdays part
//   forecast the forecast lines (OfficeForecast.h) when `dateId` lies in
//            the month of `today` (today's Date id unless set): maps
//            {text, tone}, one per target above 0, days first; tone "met"
//            (green) on track, "due" (amber) while reachable, "out" (red)
//            out of reach; empty for any other month
//
// With `holidays` (UseHolidays) and `policy` (UsePolicy) the figures follow
// the attendance policy (Attendance.h); `dayType` is the shown day's day
// type (an absence counts as none of the days on working days). Each row
// has `description`: the formula of its figure in the user's numbers ("" for
// the divider and the label-only rows). With a weekly target the rows end
// in a divider, "Weeks met" ("2/3") and "Due this week" ("2", tone "due" or
// "met"), and the forecast in "2 more office days this week".
// `holidayName` is the shown day's holiday ("" when it is none); `notice`
// the policy's problem text.
class OfficeFigures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY inputsChanged)
    Q_PROPERTY(QString dateId READ dateId WRITE setDateId NOTIFY inputsChanged)
    Q_PROPERTY(bool inOffice READ inOffice WRITE setInOffice NOTIFY inputsChanged)
    // The shown day is only planned: it counts in no figure, and feeds the
    // forecast's plan part.
    Q_PROPERTY(bool planned READ planned WRITE setPlanned NOTIFY inputsChanged)
    Q_PROPERTY(double daysTarget READ daysTarget WRITE setDaysTarget NOTIFY inputsChanged)
    Q_PROPERTY(double weekdaysTarget READ weekdaysTarget WRITE setWeekdaysTarget NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY figuresChanged)
    Q_PROPERTY(QString title READ title NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY figuresChanged)
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList forecast READ forecast NOTIFY figuresChanged)
    Q_PROPERTY(QString dayType READ dayType WRITE setDayType NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UsePolicy *policy READ policy WRITE setPolicy NOTIFY inputsChanged)
    Q_PROPERTY(QString holidayName READ holidayName NOTIFY figuresChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY figuresChanged)
public:
    explicit OfficeFigures(QObject *parent = nullptr);

    // The days come from `dayList` as it changes, or are given directly.
    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    void setDays(std::vector<DaySummary> days);
    QString dateId() const { return m_dateId; }
    void setDateId(const QString &dateId);
    bool inOffice() const { return m_inOffice; }
    void setInOffice(bool inOffice);
    bool planned() const { return m_planned; }
    void setPlanned(bool planned);
    // The office targets in percent; 0 (or anything not above 0) for none.
    double daysTarget() const { return m_daysTarget; }
    void setDaysTarget(double target);
    double weekdaysTarget() const { return m_weekdaysTarget; }
    void setWeekdaysTarget(double target);

    QVariantList entries() const { return m_entries; }
    QString title() const { return m_title; }
    QVariantList rows() const { return m_rows; }
    // The Date id set, else the clock's at the moment of asking.
    QString today() const { return m_today.isEmpty() ? todayDateId() : m_today; }
    void setToday(const QString &today);
    QVariantList forecast() const { return m_forecast; }

    QString dayType() const { return m_dayType; }
    void setDayType(const QString &dayType);
    UseHolidays *holidays() const { return m_rulesSource.holidays(); }
    void setHolidays(UseHolidays *holidays);
    UsePolicy *policy() const { return m_rulesSource.policy(); }
    void setPolicy(UsePolicy *policy);
    // The rules directly, for callers without those objects.
    void setRules(AttendanceRules rules);
    QString holidayName() const { return m_holidayName; }
    QString notice() const { return m_rules.policy.problem; }

    // The office entries for `dateId`: every day of `days` but the one with
    // that id, as {id, inOffice, dayType, planned}, followed by the shown
    // day with `inOffice` (and `planned`).
    static std::vector<DaySummary> officeEntries(std::span<const DaySummary> days, const QString &dateId,
                                                 bool inOffice, const QString &dayType = QString(),
                                                 bool planned = false);

signals:
    void inputsChanged();
    void figuresChanged();

private:
    void update();
    QVariantList linesFor(std::span<const DaySummary> entries) const;
    void setTarget(double &stored, double target);
    void takeRules();

    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    std::vector<DaySummary> m_days;
    QString m_dateId;
    bool m_inOffice = false;
    bool m_planned = false;
    double m_daysTarget = 0;
    double m_weekdaysTarget = 0;
    QVariantList m_entries;
    QString m_title;
    QVariantList m_rows;
    QString m_today;
    QVariantList m_forecast;
    QString m_dayType;
    RulesSource m_rulesSource{this, [this] { takeRules(); }};
    AttendanceRules m_rules;
    QString m_holidayName;
};

} // namespace morvanta
