#pragma once

#include <QDate>
#include <QString>

#include <string_view>
#include <vector>

namespace morvanta {

// Public holidays read from an iCalendar file (RFC 5545) with libical: the
// all-day events (DTSTART;VALUE=DATE), each day of an event that spans
// several, and the yearly repeating ones (RRULE:FREQ=YEARLY) expanded over
// the years asked for, less their EXDATEs. Events with a time of day and
// rules that repeat other than yearly are left out and counted.

// Files above this size are not read.
inline constexpr qint64 holidayCalendarMaxBytes = 10 * 1024 * 1024;

struct CalendarHoliday {
    QDate date;
    QString name; // the event's SUMMARY, trimmed; "Holiday" without one

    friend bool operator==(const CalendarHoliday &, const CalendarHoliday &) = default;
};

struct HolidayCalendarRead {
    // Every date once, in date order; the first event of a date names it.
    std::vector<CalendarHoliday> holidays;
    // Why nothing was read: not a calendar, damaged, too large, unreadable.
    // "" on success.
    QString error;
    // Events read past: "2 events with a time of day and 1 that repeats
    // weekly were left out." ("" when none was).
    QString note;

    bool ok() const { return error.isEmpty(); }
};

// `bytes` as the text of a calendar file; repeating events are expanded
// over the years firstYear to lastYear (both included).
HolidayCalendarRead parseHolidayCalendar(std::string_view bytes, int firstYear, int lastYear);

// The same for a file, refused without reading it when it is larger than
// holidayCalendarMaxBytes.
HolidayCalendarRead readHolidayCalendarFile(const QString &path, int firstYear, int lastYear);

} // namespace morvanta
