#include "ReportsModel.h"
#include "ui/records/DayClock.h"

#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/OfficeForecast.h"

#include <QDate>

#include <cmath>

namespace morvanta {

namespace {

// A missing or unusable target counts as no target.
double usableTarget(double target)
{
    return std::isfinite(target) ? target : 0;
}

} // namespace

ReportsModel::ReportsModel(QObject *parent) : QAbstractListModel(parent)
{
    rebuild();
}

void ReportsModel::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_followed);
    m_dayList = dayList;
    if (dayList)
        m_followed = connect(dayList, &UseDays::daysChanged, this, [this] { setSummaries(m_dayList->summaries()); });
    emit dayListChanged();
    setSummaries(dayList ? dayList->summaries() : std::vector<DaySummary>{});
}

QVariantList ReportsModel::days() const
{
    return daySummariesToVariant(m_days);
}

void ReportsModel::setDays(const QVariantList &days)
{
    setSummaries(daySummariesFromVariant(days));
}

void ReportsModel::setSummaries(std::vector<DaySummary> days)
{
    m_days = std::move(days);
    emit daysChanged();
    rebuild();
}

void ReportsModel::setDaysTarget(double target)
{
    target = usableTarget(target);
    if (target == m_daysTarget)
        return;
    m_daysTarget = target;
    emit targetsChanged();
    rebuild();
}

void ReportsModel::setWeekdaysTarget(double target)
{
    target = usableTarget(target);
    if (target == m_weekdaysTarget)
        return;
    m_weekdaysTarget = target;
    emit targetsChanged();
    rebuild();
}

void ReportsModel::setToday(const QString &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit todayChanged();
    rebuild();
}

void ReportsModel::setSelectedYear(const QString &year)
{
    if (year == m_selectedYear)
        return;
    m_selectedYear = year;
    emit selectedYearChanged();
    rebuild();
}

void ReportsModel::setHolidays(UseHolidays *holidays)
{
    if (!m_rulesSource.setHolidays(holidays))
        return;
    emit rulesChanged();
    takeRules();
}

void ReportsModel::setPolicy(UsePolicy *policy)
{
    if (!m_rulesSource.setPolicy(policy))
        return;
    emit rulesChanged();
    takeRules();
}

void ReportsModel::takeRules()
{
    setRules(m_rulesSource.rules());
}

void ReportsModel::setRules(AttendanceRules rules)
{
    if (rules == m_rules)
        return;
    m_rules = std::move(rules);
    rebuild();
}

QStringList ReportsModel::columns() const
{
    return reportColumns(m_daysTarget, m_weekdaysTarget, showWeeksColumn());
}

QStringList ReportsModel::cellsOf(const QString &label, const PeriodFigures &figures) const
{
    return reportCells(label, figures, m_daysTarget, m_weekdaysTarget, showWeeksColumn());
}

QVariantMap ReportsModel::rowMap(const QString &label, const PeriodFigures &f) const
{
    const MonthStats &s = f.stats;
    const TargetFigures &t = f.targets;
    return {
        {QStringLiteral("label"), label},
        {QStringLiteral("recordedDays"), s.recordedDays},
        {QStringLiteral("officeDays"), s.officeDays},
        {QStringLiteral("officeWeekdays"), s.officeWeekdays},
        {QStringLiteral("monthDays"), s.monthDays},
        {QStringLiteral("monthWeekdays"), s.monthWeekdays},
        {QStringLiteral("targetDays"), t.targetDays},
        {QStringLiteral("daysDue"), t.daysDue},
        {QStringLiteral("targetWeekdays"), t.targetWeekdays},
        {QStringLiteral("weekdaysDue"), t.weekdaysDue},
        {QStringLiteral("cells"), cellsOf(label, f)},
        {QStringLiteral("holidays"), f.holidays},
        {QStringLiteral("workingDays"), f.workingDays},
        {QStringLiteral("weeksMet"), f.weeks ? QVariant(f.weeks->met) : QVariant::fromValue(nullptr)},
        {QStringLiteral("weeks"), f.weeks ? QVariant(f.weeks->weeks) : QVariant::fromValue(nullptr)},
        {QStringLiteral("descriptions"), reportDescriptions(f, m_rules.policy, m_daysTarget, m_weekdaysTarget)},
    };
}

int ReportsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_report.rows.size());
}

QVariant ReportsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MonthReportRow &row = m_report.rows[static_cast<std::size_t>(index.row())];
    const PeriodFigures &f = row.figures;
    const MonthStats &s = f.stats;
    const TargetFigures &t = f.targets;
    switch (role) {
    case MonthIdRole:
        return row.monthId;
    case LabelRole:
        return row.label;
    case RecordedDaysRole:
        return s.recordedDays;
    case OfficeDaysRole:
        return s.officeDays;
    case OfficeWeekdaysRole:
        return s.officeWeekdays;
    case MonthDaysRole:
        return s.monthDays;
    case MonthWeekdaysRole:
        return s.monthWeekdays;
    case TargetDaysRole:
        return t.targetDays;
    case DaysDueRole:
        return t.daysDue;
    case TargetWeekdaysRole:
        return t.targetWeekdays;
    case WeekdaysDueRole:
        return t.weekdaysDue;
    case CellsRole:
        return cellsOf(row.label, f);
    case HolidaysRole:
        return f.holidays;
    case WorkingDaysRole:
        return f.workingDays;
    case WeeksMetRole:
        return f.weeks ? QVariant(f.weeks->met) : QVariant::fromValue(nullptr);
    case WeeksRole:
        return f.weeks ? QVariant(f.weeks->weeks) : QVariant::fromValue(nullptr);
    case DescriptionsRole:
        return reportDescriptions(f, m_rules.policy, m_daysTarget, m_weekdaysTarget);
    default:
        return {};
    }
}

QHash<int, QByteArray> ReportsModel::roleNames() const
{
    return {
        {MonthIdRole, "monthId"},
        {LabelRole, "label"},
        {RecordedDaysRole, "recordedDays"},
        {OfficeDaysRole, "officeDays"},
        {OfficeWeekdaysRole, "officeWeekdays"},
        {MonthDaysRole, "monthDays"},
        {MonthWeekdaysRole, "monthWeekdays"},
        {TargetDaysRole, "targetDays"},
        {DaysDueRole, "daysDue"},
        {TargetWeekdaysRole, "targetWeekdays"},
        {WeekdaysDueRole, "weekdaysDue"},
        {CellsRole, "cells"},
        {HolidaysRole, "holidays"},
        {WorkingDaysRole, "workingDays"},
        {WeeksMetRole, "weeksMet"},
        {WeeksRole, "weeks"},
        {DescriptionsRole, "descriptions"},
    };
}

QVariant ReportsModel::yearRow() const
{
    if (!m_report.yearRow)
        return QVariant::fromValue(nullptr);
    return rowMap(m_report.yearRow->label, m_report.yearRow->period);
}

QStringList ReportsModel::widestCells() const
{
    QStringList widest;
    const auto take = [&widest](const QStringList &cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i == widest.size())
                widest << cells[i];
            else if (cells[i].size() > widest[i].size())
                widest[i] = cells[i];
        }
    };
    for (const MonthReportRow &row : m_report.rows)
        take(cellsOf(row.label, row.figures));
    if (m_report.yearRow)
        take(cellsOf(m_report.yearRow->label, m_report.yearRow->period));
    // Quarter rows only come with a policy set, so the specified table
    // keeps its widths.
    if (!m_rules.policy.isDefault()) {
        for (const QuarterReportRow &row : m_report.quarters)
            take(cellsOf(row.label, row.figures));
    }
    return widest;
}

void ReportsModel::rebuild()
{
    beginResetModel();
    const QString todayId = today();
    const QDate parsedToday = parseDateId(todayId);
    const QDate today = parsedToday.isValid() ? parsedToday : DayClock::now().date();
    m_report = buildReport(m_days, m_daysTarget, m_weekdaysTarget, m_selectedYear, m_rules, today);
    m_forecast = QVariant::fromValue(nullptr);
    m_weekDue = QVariant::fromValue(nullptr);
    m_quarterRows.clear();
    for (const QuarterReportRow &row : m_report.quarters) {
        QVariantMap map = rowMap(row.label, row.figures);
        map.insert(QStringLiteral("quarterId"), row.quarterId);
        m_quarterRows << map;
    }
    if (parsedToday.isValid() && m_report.shownYear == QString::number(today.year())) {
        if (const auto month =
                computeForecast(m_days, todayId.left(7), today, m_daysTarget, m_weekdaysTarget, m_rules)) {
            m_forecast = QVariantMap{{QStringLiteral("label"), QStringLiteral("Forecast \u00B7 ") + formatMonthYear(today)},
                                     {QStringLiteral("lines"), forecastLines(*month)}};
        }
    }
    if (showWeeksColumn() && m_report.shownYear == QString::number(today.year())) {
        const WeekFigures week = computeWeek(m_days, today, m_rules);
        m_weekDue = QVariantMap{{QStringLiteral("text"), weekDueText(week.due)},
                                {QStringLiteral("due"), week.due},
                                {QStringLiteral("description"), describeWeek(week, m_rules.policy)},
                                {QStringLiteral("tone"), week.met() ? QStringLiteral("met") : QStringLiteral("due")}};
    }
    endResetModel();
    emit reportChanged();
}

} // namespace morvanta
