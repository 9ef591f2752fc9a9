#pragma once

#include "ui/records/DaySummary.h"

#include <QDate>

#include <span>
#include <vector>

namespace morvanta {

// The range picked in the History filter. An invalid `from` means no range;
// an invalid `to` means an open range from `from` on.
struct DateRange {
    QDate from;
    QDate to;

    bool isSet() const { return from.isValid(); }
    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// The range after a click on `day` in the range calendar:
//   none                     → day to day
//   a to a, click a          → none
//   a to a, click d          → the two in date order
//   a to b, click a          → a to a
//   a to b, click b          → b to b
//   a to b, click d before a → d to b
//   a to b, click d after a  → a to d
// An open range (no `to`) behaves like a to a.
DateRange nextRange(const DateRange &current, const QDate &day);

// The range as stored by the filter: ends swapped when `from` lies after `to`.
DateRange orderedRange(const DateRange &range);

// The days the filter shows, in the order given. Without a range every day.
// With `from` only, or with `to` on the same day as `from`, every day on or
// after `from`. Otherwise the days from `from` to `to`, both included.
// Entries whose id names no date are shown only when there is no range.
// Days planned ahead are never shown: they are not recorded days.
std::vector<DaySummary> filterDays(std::span<const DaySummary> days, const DateRange &range);

} // namespace morvanta
