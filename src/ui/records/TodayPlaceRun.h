#pragma once

#include <QDate>

#include <optional>
#include <string>

namespace morvanta {

// Records a day as spent in the office or remotely without a window
// (morvanta --today office|remote while no Morvanta runs): one change of
// the day's record through the command router that sets only its office
// flag, on the record as it is on disk, or on a new day record when the day
// has none yet. Answers nothing on success, else one line saying what went
// wrong (no database folder set, the record cannot be read or written).
std::optional<std::string> recordDayPlace(const QDate &day, bool inOffice);

} // namespace morvanta
