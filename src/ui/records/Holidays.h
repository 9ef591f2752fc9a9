#pragma once

#include "storage/Outcome.h"

#include <QString>

#include <map>

namespace morvanta {

// Public holidays: one record per date in the schema `holidays` of the
// database folder, so that every computer sharing the folder has them. The
// record's id is the Date id, its value {"name": TEXT}.
inline constexpr const char *holidaysSchema = "holidays";

// Date id -> name, in date order.
using HolidayMap = std::map<QString, QString>;

// The holidays of a `db_list` answer of the schema: records whose id is a
// Date id of a real day. A record without a text `name` is still a holiday,
// named "Holiday".
HolidayMap holidaysFromListing(const Json &listing);

// The name a holiday shows when its record has none.
QString unnamedHolidayName();

// The record stored for a holiday: {"name": name}.
Json holidayRecord(const QString &name);

} // namespace morvanta
