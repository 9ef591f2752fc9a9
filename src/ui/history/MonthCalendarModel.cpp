#include "MonthCalendarModel.h"
#include "ui/records/DayClock.h"

#include "ui/records/DateFormat.h"

namespace morvanta {

MonthCalendarModel::MonthCalendarModel(QObject *parent) : CalendarDaysModel(parent)
{
    showSelected();
}

QString MonthCalendarModel::selected() const
{
    return m_selected.isValid() ? dateIdOf(m_selected) : QString();
}

void MonthCalendarModel::setSelected(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (date == m_selected)
        return;
    m_selected = date;
    updateCells();
    emit selectedChanged();
}

QString MonthCalendarModel::label() const
{
    return formatMonthYear(QDate(year(), month(), 1));
}

QStringList MonthCalendarModel::weekdayHeadings() const
{
    return {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
            QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa")};
}

void MonthCalendarModel::updateCells()
{
    std::vector<CalendarCell> cells = monthPlaces(m_shown);
    for (CalendarCell &cell : cells) {
        if (!cell.date.isValid())
            continue;
        cell.isToday = cell.date == m_today;
        cell.isSelected = cell.date == m_selected;
    }
    setCells(std::move(cells));
}

void MonthCalendarModel::showSelected()
{
    m_today = DayClock::now().date();
    const QDate anchor = m_selected.isValid() ? m_selected : m_today;
    show(QDate(anchor.year(), anchor.month(), 1));
}

void MonthCalendarModel::previousMonth()
{
    show(m_shown.addMonths(-1));
}

void MonthCalendarModel::nextMonth()
{
    show(m_shown.addMonths(1));
}

void MonthCalendarModel::show(const QDate &firstOfMonth)
{
    // Years outside 1–9999 have no Date id.
    if (!firstOfMonth.isValid() || firstOfMonth.year() < 1 || firstOfMonth.year() > 9999)
        return;
    m_shown = firstOfMonth;
    updateCells();
    emit monthChanged();
}

} // namespace morvanta
