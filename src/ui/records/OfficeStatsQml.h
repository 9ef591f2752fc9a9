#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// The office-attendance functions for QML, as the singleton `OfficeStats`
// of `import Morvanta`. Entries are maps with `id` and `inOffice`;
// figures are maps with the field names of MonthStats and TargetFigures.
//
//   const month = OfficeStats.computeMonthStats(entries, "2025-01")
//   const targets = OfficeStats.computeTargets(month, 40, 60)
//   OfficeStats.formatPercent(month.officeDays, month.recordedDays) // "60.0%"
class OfficeStatsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OfficeStats)
    QML_SINGLETON
public:
    explicit OfficeStatsQml(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool isWeekday(const QString &dateId) const;
    Q_INVOKABLE int countWeekdays(int year, int month0) const;
    Q_INVOKABLE QString formatPercent(double part, double whole) const;
    Q_INVOKABLE QVariantMap computeMonthStats(const QVariantList &entries, const QString &monthId) const;
    Q_INVOKABLE QVariantMap computeTargets(const QVariantMap &stats, double daysTarget, double weekdaysTarget) const;
    // The nine sums in one map, or null when the year has no entry.
    Q_INVOKABLE QVariant computeYearStats(const QVariantList &entries, const QString &year, double daysTarget,
                                          double weekdaysTarget) const;

    // The figures of a period under a policy (Attendance.h): `periodId`
    // "2025-03", "2025-Q1" or "2025"; `holidays` a map Date id -> name (or a
    // list of Date ids); `policy` {basis, officeDaysPerWeek}; `today` a Date
    // id ("" for the clock's). The map has the nine figures, `holidays`,
    // `workingDays`, `basis`, with a weekly target `weeksMet` and `weeks`,
    // and `formulas`: {officeDays, percentDays, targetDays, daysDue,
    // percentWeekdays, targetWeekdays, weekdaysDue, weeks}. Null for a
    // quarter or year without entries, or a period id that names none.
    Q_INVOKABLE QVariant computeFigures(const QVariantList &entries, const QString &periodId,
                                        const QVariant &holidays, const QVariantMap &policy, double daysTarget,
                                        double weekdaysTarget, const QString &today) const;
    // "2 more office days this week", "1 more office day this week",
    // "Weekly target met".
    Q_INVOKABLE QString weekDueText(int due) const;
};

} // namespace morvanta
