// Fuzz target: the holiday import from calendar files (libical).
//
// The input is taken as the text of a calendar file and read over the years
// 2020 to 2030. Checked on every input:
// - a reading either fails with a message and no holidays, or succeeds
//   without one;
// - the holidays are real dates in strictly ascending order, each with a
//   name that is not empty, of at most 200 characters, and no more of them
//   than the reader's bound;
// - reading the same text again gives the same result.
// Any difference aborts.

#include "FuzzSupport.h"
#include "ui/records/HolidayCalendar.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fz = morvanta::fuzz;
using morvanta::HolidayCalendarRead;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const HolidayCalendarRead read = morvanta::parseHolidayCalendar(input, 2020, 2030);

    if (read.ok() == !read.error.isEmpty())
        fz::fail("ok() disagrees with the error text for " + fz::showBytes(input));
    if (!read.ok() && !read.holidays.empty())
        fz::fail("a failed reading gave holidays: " + read.error.toStdString());
    if (read.holidays.size() > 10'000)
        fz::fail("more holidays than the bound: " + std::to_string(read.holidays.size()));
    QDate previous;
    for (const auto &holiday : read.holidays) {
        if (!holiday.date.isValid())
            fz::fail("an invalid date from " + fz::showBytes(input));
        if (previous.isValid() && holiday.date <= previous)
            fz::fail("dates out of order or repeated at " + holiday.date.toString(Qt::ISODate).toStdString());
        if (holiday.name.isEmpty() || holiday.name.size() > 200)
            fz::fail("a name of " + std::to_string(holiday.name.size()) + " characters");
        previous = holiday.date;
    }

    const HolidayCalendarRead again = morvanta::parseHolidayCalendar(input, 2020, 2030);
    if (again.error != read.error || again.note != read.note || again.holidays != read.holidays)
        fz::fail("a second reading differs for " + fz::showBytes(input));
    return 0;
}
