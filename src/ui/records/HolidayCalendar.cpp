#include "HolidayCalendar.h"

// NOT YET DONE: a stub while the libical reader is written.

namespace morvanta {

HolidayCalendarRead parseHolidayCalendar(std::string_view, int, int)
{
    return {{}, QStringLiteral("Not available yet."), {}};
}

HolidayCalendarRead readHolidayCalendarFile(const QString &, int, int)
{
    return {{}, QStringLiteral("Not available yet."), {}};
}

} // namespace morvanta
