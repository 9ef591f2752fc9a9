#include "DateFormat.h"

#include "ui/records/DayFormat.h"

namespace morvanta {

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

} // namespace morvanta
