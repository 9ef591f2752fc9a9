#include "DayInfo.h"

#include "DayRecord.h"

#include <QVariantMap>

namespace morvanta {

DayInfo::DayInfo(QObject *parent) : QObject(parent) {}

QVariantList DayInfo::dayTypes() const
{
    QVariantList out;
    for (const DayType &type : morvanta::dayTypes())
        out.append(QVariantMap{{QStringLiteral("key"), type.key}, {QStringLiteral("text"), type.text}});
    return out;
}

QString DayInfo::todayDateId() const
{
    return morvanta::todayDateId();
}

bool DayInfo::isDateId(const QString &text) const
{
    return parseDateId(text).isValid();
}

// On calendar dates: a step through local times (midnight plus a day)
// misses the days that begin at 01:00 because the clocks go forward at
// midnight there.
QString DayInfo::shiftedDateId(const QString &dateId, int days, int months) const
{
    const QDate date = parseDateId(dateId);
    return date.isValid() ? dateIdOf(date.addMonths(months).addDays(days)) : QString();
}

QString DayInfo::dayTypeText(const QString &key) const
{
    for (const DayType &type : morvanta::dayTypes()) {
        if (type.key == key)
            return type.text;
    }
    return {};
}

} // namespace morvanta
