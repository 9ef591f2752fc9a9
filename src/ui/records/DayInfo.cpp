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

QString DayInfo::dayTypeText(const QString &key) const
{
    for (const DayType &type : morvanta::dayTypes()) {
        if (type.key == key)
            return type.text;
    }
    return {};
}

} // namespace morvanta
