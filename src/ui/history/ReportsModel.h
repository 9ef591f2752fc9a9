#pragma once

#include "ui/catalog/RulesSource.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/Attendance.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySummary.h"
#include "ui/records/UseDays.h"
#include "Report.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace morvanta {

// The Reports table of the selected year, recomputed (and reset) whenever
// the day list, a target or the year changes. Its rows are the months,
// newest first, with `monthId`, `label`, the nine figures and `cells` (the
// texts under `columns`). `yearRow` has the same keys but `monthId` (null
// without records); `widestCells` is each column's longest text (most
// characters, the first of equals), which the table measures to size its
// columns. `forecast` is {label: "Forecast · March 2025", lines: [{text,
// tone}]} (OfficeForecast.h) while the shown year is that of `today` and a
// target is above 0, else null.
//
// With `holidays` (UseHolidays) and `policy` (UsePolicy) the figures follow
// the attendance policy (Attendance.h); without them, or with the default
// policy, every figure is as specified. Each row (and `yearRow`, and each
// of `quarterRows`) also has `holidays`, `workingDays`, `weeksMet`, `weeks`
// and `descriptions`: the formula of each cell under `columns`, "" for the
// label. With a weekly target the columns end in "Weeks Met" ("2/3") and
// `weekDue` is {text: "2 more office days this week", due, description,
// tone: "due" | "met"} while the shown year is that of `today`, else null.
// `quarterRows` are the quarters of the shown year with records, newest
// first, with `quarterId` ("2025-Q1") and `label` ("Q1 2025"). `notice` is
// the policy's problem text ("" when there is none).
class ReportsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(double daysTarget READ daysTarget WRITE setDaysTarget NOTIFY targetsChanged)
    Q_PROPERTY(double weekdaysTarget READ weekdaysTarget WRITE setWeekdaysTarget NOTIFY targetsChanged)
    Q_PROPERTY(QString selectedYear READ selectedYear WRITE setSelectedYear NOTIFY selectedYearChanged)
    Q_PROPERTY(bool hasDays READ hasDays NOTIFY reportChanged)
    Q_PROPERTY(QStringList years READ years NOTIFY reportChanged)
    Q_PROPERTY(QString shownYear READ shownYear NOTIFY reportChanged)
    Q_PROPERTY(bool showDaysColumns READ showDaysColumns NOTIFY reportChanged)
    Q_PROPERTY(bool showWeekdaysColumns READ showWeekdaysColumns NOTIFY reportChanged)
    Q_PROPERTY(QStringList columns READ columns NOTIFY reportChanged)
    Q_PROPERTY(int count READ count NOTIFY reportChanged)
    Q_PROPERTY(QVariant yearRow READ yearRow NOTIFY reportChanged)
    Q_PROPERTY(QStringList widestCells READ widestCells NOTIFY reportChanged)
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY todayChanged)
    Q_PROPERTY(QVariant forecast READ forecast NOTIFY reportChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY rulesChanged)
    Q_PROPERTY(morvanta::UsePolicy *policy READ policy WRITE setPolicy NOTIFY rulesChanged)
    Q_PROPERTY(QString basis READ basis NOTIFY reportChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY reportChanged)
    Q_PROPERTY(bool showWeeksColumn READ showWeeksColumn NOTIFY reportChanged)
    Q_PROPERTY(QVariantList quarterRows READ quarterRows NOTIFY reportChanged)
    Q_PROPERTY(QVariant weekDue READ weekDue NOTIFY reportChanged)
public:
    enum Role {
        MonthIdRole = Qt::UserRole + 1,
        LabelRole,
        RecordedDaysRole,
        OfficeDaysRole,
        OfficeWeekdaysRole,
        MonthDaysRole,
        MonthWeekdaysRole,
        TargetDaysRole,
        DaysDueRole,
        TargetWeekdaysRole,
        WeekdaysDueRole,
        CellsRole,
        HolidaysRole,
        WorkingDaysRole,
        WeeksMetRole,
        WeeksRole,
        DescriptionsRole,
    };
    Q_ENUM(Role)

    explicit ReportsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

    // The summaries are taken from the list itself, and again whenever it
    // changes: no list of maps is made for a screen of years of records.
    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    QVariantList days() const;
    void setDays(const QVariantList &days);
    void setSummaries(std::vector<DaySummary> days);

    double daysTarget() const { return m_daysTarget; }
    void setDaysTarget(double target);
    double weekdaysTarget() const { return m_weekdaysTarget; }
    void setWeekdaysTarget(double target);
    QString selectedYear() const { return m_selectedYear; }
    void setSelectedYear(const QString &year);

    const Report &report() const { return m_report; }
    bool hasDays() const { return !m_days.empty(); }
    QStringList years() const { return m_report.years; }
    QString shownYear() const { return m_report.shownYear; }
    bool showDaysColumns() const { return m_daysTarget > 0; }
    bool showWeekdaysColumns() const { return m_weekdaysTarget > 0; }
    QStringList columns() const;
    QVariant yearRow() const;
    QStringList widestCells() const;
    // The Date id set, else the clock's at the moment of asking.
    QString today() const { return m_today.isEmpty() ? todayDateId() : m_today; }
    void setToday(const QString &today);
    QVariant forecast() const { return m_forecast; }

    UseHolidays *holidays() const { return m_rulesSource.holidays(); }
    void setHolidays(UseHolidays *holidays);
    UsePolicy *policy() const { return m_rulesSource.policy(); }
    void setPolicy(UsePolicy *policy);
    // The rules directly, for callers without those objects.
    void setRules(AttendanceRules rules);
    const AttendanceRules &rules() const { return m_rules; }
    QString basis() const { return basisKey(m_rules.policy.basis); }
    QString notice() const { return m_rules.policy.problem; }
    bool showWeeksColumn() const { return m_rules.policy.officeDaysPerWeek > 0; }
    QVariantList quarterRows() const { return m_quarterRows; }
    QVariant weekDue() const { return m_weekDue; }

signals:
    void dayListChanged();
    void daysChanged();
    void targetsChanged();
    void selectedYearChanged();
    void reportChanged();
    void todayChanged();
    void rulesChanged();

private:
    void takeRules();
    void rebuild();
    QVariantMap rowMap(const QString &label, const PeriodFigures &figures) const;
    QStringList cellsOf(const QString &label, const PeriodFigures &figures) const;

    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    std::vector<DaySummary> m_days;
    double m_daysTarget = 0;
    double m_weekdaysTarget = 0;
    QString m_selectedYear;
    Report m_report;
    QString m_today;
    QVariant m_forecast;
    RulesSource m_rulesSource{this, [this] { takeRules(); }};
    AttendanceRules m_rules;
    QVariantList m_quarterRows;
    QVariant m_weekDue;
};

} // namespace morvanta
