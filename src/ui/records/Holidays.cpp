#include "Holidays.h"

#include "DayRecord.h"

namespace morvanta {

QString unnamedHolidayName()
{
    return QStringLiteral("Holiday");
}

HolidayMap holidaysFromListing(const Json &listing)
{
    HolidayMap out;
    if (!listing.is_array())
        return out;
    for (const Json &record : listing) {
        if (!record.is_object())
            continue;
        const auto id = record.find("id");
        if (id == record.end() || !id->is_string())
            continue;
        const QString dateId = QString::fromStdString(id->get<std::string>());
        if (!parseDateId(dateId).isValid())
            continue;
        const auto name = record.find("name");
        QString text;
        if (name != record.end() && name->is_string())
            text = QString::fromStdString(name->get<std::string>()).trimmed();
        out.emplace(dateId, text.isEmpty() ? unnamedHolidayName() : text);
    }
    return out;
}

Json holidayRecord(const QString &name)
{
    return Json{{"name", name.toStdString()}};
}

} // namespace morvanta
