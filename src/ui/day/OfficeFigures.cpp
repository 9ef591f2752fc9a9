#include "OfficeFigures.h"

#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/OfficeForecast.h"
#include "ui/records/OfficeStats.h"
#include "ui/frame/Log.h"

#include <QVariantMap>

#include <cmath>

namespace morvanta {

namespace {

QVariantMap line(const QString &name, const QString &value, const QString &tone = QString())
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("tone"), tone},
            {QStringLiteral("divider"), false}};
}

QVariantMap divider()
{
    return {{QStringLiteral("name"), QString()},
            {QStringLiteral("value"), QString()},
            {QStringLiteral("tone"), QString()},
            {QStringLiteral("divider"), true}};
}

// A due in amber while days are still due, in green once none is.
QVariantMap dueLine(const QString &name, int due)
{
    return line(name, QString::number(due), due > 0 ? QStringLiteral("due") : QStringLiteral("met"));
}

} // namespace

OfficeFigures::OfficeFigures(QObject *parent) : QObject(parent) {}

void OfficeFigures::setToday(const QString &today)
{
    if (today == m_today)
        return;
    m_today = today;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    if (m_followed)
        disconnect(m_followed);
    m_dayList = dayList;
    if (dayList)
        m_followed = connect(dayList, &UseDays::daysChanged, this, [this] { setDays(m_dayList->summaries()); });
    emit inputsChanged();
    setDays(dayList ? dayList->summaries() : std::vector<DaySummary>{});
}

void OfficeFigures::setDays(std::vector<DaySummary> days)
{
    if (days == m_days)
        return;
    m_days = std::move(days);
    update();
}

void OfficeFigures::setDateId(const QString &dateId)
{
    if (dateId == m_dateId)
        return;
    m_dateId = dateId;
    emit inputsChanged();
    update();
}

void OfficeFigures::setInOffice(bool inOffice)
{
    if (inOffice == m_inOffice)
        return;
    m_inOffice = inOffice;
    emit inputsChanged();
    update();
}

void OfficeFigures::setTarget(double &stored, double target)
{
    if (!std::isfinite(target))
        target = 0;
    if (target == stored)
        return;
    stored = target;
    emit inputsChanged();
    update();
}

void OfficeFigures::setDaysTarget(double target)
{
    setTarget(m_daysTarget, target);
}

void OfficeFigures::setWeekdaysTarget(double target)
{
    setTarget(m_weekdaysTarget, target);
}

void OfficeFigures::setDayType(const QString &dayType)
{
    if (dayType == m_dayType)
        return;
    m_dayType = dayType;
    emit inputsChanged();
    update();
}

void OfficeFigures::setHolidays(UseHolidays *holidays)
{
    if (holidays == m_holidays)
        return;
    disconnect(m_holidaysFollowed);
    m_holidays = holidays;
    if (holidays)
        m_holidaysFollowed = connect(holidays, &UseHolidays::recordsChanged, this, &OfficeFigures::takeRules);
    emit inputsChanged();
    takeRules();
}

void OfficeFigures::setPolicy(UsePolicy *policy)
{
    if (policy == m_policy)
        return;
    disconnect(m_policyFollowed);
    m_policy = policy;
    if (policy)
        m_policyFollowed = connect(policy, &UsePolicy::policyChanged, this, &OfficeFigures::takeRules);
    emit inputsChanged();
    takeRules();
}

void OfficeFigures::takeRules()
{
    AttendanceRules rules;
    if (m_holidays)
        rules.holidays = m_holidays->holidayMap();
    if (m_policy)
        rules.policy = m_policy->policy();
    setRules(std::move(rules));
}

void OfficeFigures::setRules(AttendanceRules rules)
{
    if (rules == m_rules)
        return;
    m_rules = std::move(rules);
    update();
}

std::vector<DaySummary> OfficeFigures::officeEntries(std::span<const DaySummary> days, const QString &dateId,
                                                     bool inOffice, const QString &dayType)
{
    std::vector<DaySummary> entries;
    entries.reserve(days.size() + 1);
    for (const DaySummary &day : days) {
        if (day.id == dateId)
            continue;
        entries.push_back(DaySummary{.id = day.id, .inOffice = day.isInOffice(), .dayType = day.dayType});
    }
    entries.push_back(DaySummary{.id = dateId, .inOffice = inOffice, .dayType = dayType});
    return entries;
}

void OfficeFigures::update()
{
    QVariantList entries;
    QString title;
    QVariantList rows;
    QVariantList forecast;
    if (const QDate date = parseDateId(m_dateId); date.isValid()) {
        const std::vector<DaySummary> office = officeEntries(m_days, m_dateId, m_inOffice);
        for (const DaySummary &entry : office)
            entries << QVariantMap{{QStringLiteral("id"), entry.id}, {QStringLiteral("inOffice"), entry.isInOffice()}};
        title = QStringLiteral("In Office \u00B7 ") + formatMonthYear(date);
        rows = linesFor(office);
        if (const auto month = computeForecast(office, m_dateId.left(7), parseDateId(today()), m_daysTarget,
                                               m_weekdaysTarget))
            forecast = forecastLines(*month);
    }
    if (entries == m_entries && title == m_title && rows == m_rows && forecast == m_forecast)
        return;
    m_entries = entries;
    m_title = title;
    m_rows = rows;
    m_forecast = forecast;
    emit figuresChanged();
}

QVariantList OfficeFigures::linesFor(std::span<const DaySummary> entries) const
{
    const double daysTarget = this->daysTarget();
    const double weekdaysTarget = this->weekdaysTarget();
    const MonthStats month = computeMonthStats(entries, m_dateId.left(7));
    const TargetFigures targets = computeTargets(month, daysTarget, weekdaysTarget);
    // The shown day is among the entries, so its year always has figures.
    const YearStats year = computeYearStats(entries, m_dateId.left(4), daysTarget, weekdaysTarget).value_or(YearStats{});

    QVariantList out;
    out << line(QStringLiteral("Office days"),
                QStringLiteral("%1/%2").arg(month.officeDays).arg(month.recordedDays));
    if (daysTarget > 0) {
        out << line(QStringLiteral("% of days"), formatPercent(month.officeDays, month.recordedDays));
        out << line(QStringLiteral("Target days"), QString::number(targets.targetDays));
        out << dueLine(QStringLiteral("Days due"), targets.daysDue);
        out << line(QStringLiteral("YTD % of days"), formatPercent(year.stats.officeDays, year.stats.recordedDays));
        out << dueLine(QStringLiteral("YTD days due"), year.targets.daysDue);
    }
    if (daysTarget > 0 && weekdaysTarget > 0)
        out << divider();
    if (weekdaysTarget > 0) {
        out << line(QStringLiteral("% of weekdays"),
                    formatPercent(month.officeWeekdays, month.monthWeekdays));
        out << line(QStringLiteral("Target weekdays"), QString::number(targets.targetWeekdays));
        out << dueLine(QStringLiteral("Weekdays due"), targets.weekdaysDue);
        out << line(QStringLiteral("YTD % of weekdays"),
                    formatPercent(year.stats.officeWeekdays, year.stats.monthWeekdays));
        out << dueLine(QStringLiteral("YTD weekdays due"), year.targets.weekdaysDue);
    }
    return out;
}

} // namespace morvanta
