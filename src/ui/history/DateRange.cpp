#include "DateRange.h"

#include "ui/records/DateFormat.h"

namespace morvanta {

DateRange nextRange(const DateRange &current, const QDate &day)
{
    if (!day.isValid())
        return current;
    if (!current.isSet())
        return {day, day};
    const QDate a = current.from;
    const QDate b = current.to.isValid() ? current.to : current.from;
    if (a == b) {
        if (day == a)
            return {};
        return day < a ? DateRange{day, a} : DateRange{a, day};
    }
    if (day == a)
        return {a, a};
    if (day == b)
        return {b, b};
    if (day < a)
        return {day, b};
    return {a, day};
}

DateRange orderedRange(const DateRange &range)
{
    if (range.from.isValid() && range.to.isValid() && range.to < range.from)
        return {range.to, range.from};
    return range;
}

std::vector<DaySummary> filterDays(std::span<const DaySummary> days, const DateRange &range)
{
    // A day planned ahead is not a recorded day: History's list leaves it
    // out (the calendar shows it).
    const bool open = !range.to.isValid() || range.to == range.from;
    std::vector<DaySummary> out;
    out.reserve(range.isSet() ? 0 : days.size());
    for (const DaySummary &day : days) {
        if (day.planned)
            continue;
        if (!range.isSet()) {
            out.push_back(day);
            continue;
        }
        const QDate date = parseDateId(day.id);
        if (!date.isValid() || date < range.from)
            continue;
        if (!open && date > range.to)
            continue;
        out.push_back(day);
    }
    return out;
}

} // namespace morvanta
