#include "MonthCalendarModel.h"

#include "DateFormat.h"

namespace morvanta {

MonthCalendarModel::MonthCalendarModel(QObject *parent) : QObject(parent)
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
    emit cellsChanged();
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

QVariantList MonthCalendarModel::cells() const
{
    QVariantList out;
    const int leading = m_shown.dayOfWeek() % 7; // Sunday = 0
    const int days = m_shown.daysInMonth();
    const int places = (leading + days + 6) / 7 * 7;
    for (int place = 0; place < places; ++place) {
        const int day = place - leading + 1;
        if (day < 1 || day > days) {
            out.append(QVariantMap{{QStringLiteral("day"), 0}});
            continue;
        }
        const QDate date(m_shown.year(), m_shown.month(), day);
        out.append(QVariantMap{
            {QStringLiteral("day"), day},
            {QStringLiteral("dateId"), dateIdOf(date)},
            {QStringLiteral("isToday"), date == m_today},
            {QStringLiteral("isSelected"), date == m_selected},
        });
    }
    return out;
}

void MonthCalendarModel::showSelected()
{
    m_today = QDate::currentDate();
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
    emit monthChanged();
    emit cellsChanged();
}

} // namespace morvanta
