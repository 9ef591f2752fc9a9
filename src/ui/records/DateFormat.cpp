#include "DateFormat.h"

#include "ui/records/DayFormat.h"

namespace morvanta {

QDate parseDateId(const QString &dateId)
{
    if (dateId.size() != 10)
        return {};
    return QDate::fromString(dateId, QStringLiteral("yyyy-MM-dd"));
}

QString formatDayLabel(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (!date.isValid())
        return {};
    return QStringLiteral("\U0001F325") + formatDateSkeleton(date, "EEEMMMd");
}

QString formatDateRange(const QDate &from, const QDate &to)
{
    if (!from.isValid())
        return QStringLiteral("Pick a date range");
    const QString start = formatDateSkeleton(from, "yMMMd");
    if (!to.isValid())
        return start;
    return start + QStringLiteral(" \u2013 ") + formatDateSkeleton(to, "yMMMd");
}

QString formatMonthLabel(int year, int month)
{
    return formatDateSkeleton(QDate(year, month, 1), "yMMMM");
}

} // namespace morvanta
