#pragma once

#include "DayRecord.h"
#include "storage/Outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvanta {

// Day records written out for other programs: CSV for spreadsheets
// (RFC 4180) and iCalendar for calendars (RFC 5545). Both are UTF-8 with
// CRLF line ends. Only QtCore and the JSON library are used here, so the
// command line can export without a display.

enum class ExportFormat { Csv, ICalendar };

// "csv" and "ics" (the file suffixes), case-insensitive; nothing for any
// other name.
std::optional<ExportFormat> exportFormatNamed(const QString &name);
// The file suffix of a format: "csv" or "ics".
QString exportSuffix(ExportFormat format);

// The day records among `records` (a db_list answer: objects with `id`)
// whose id is a Date id from `from` to `to`, both included, oldest first.
// An invalid `from` or `to` leaves that end open. Other records (conflict
// copies, files of other names) and days planned ahead are left out.
std::vector<DayRecord> daysInRange(const Json &records, const QDate &from, const QDate &to);

// A header row, then one row per day in the given order:
//   Date, Weekday, Day type, Location, Tasks, Completed tasks, Blockers,
//   Questions, Notes, Task titles
// Weekday in English ("Monday"); day type as the day-type selector shows
// it ("Work", "Absence - sick day"); location "In office" or "Remote"; the
// four counts as numbers; the notes as written; the task titles joined by
// " | ". A field holding a comma, a double quote, CR or LF is quoted.
std::string daysAsCsv(const std::vector<DayRecord> &days);

// One VCALENDAR with one all-day VEVENT per day: UID "day-<date>@morvanta.com"
// (the same for a date in every export, so a calendar updates the event
// instead of adding another), DTSTAMP `stamp` (in UTC), DTSTART and DTEND
// (the next day) as dates, SUMMARY "In office", "Remote" or the absence's
// name, DESCRIPTION the task titles one per line (left out without tasks),
// and TRANSP:TRANSPARENT so the day does not block the calendar.
std::string daysAsICalendar(const std::vector<DayRecord> &days, const QDateTime &stamp);

std::string exportDays(ExportFormat format, const std::vector<DayRecord> &days, const QDateTime &stamp);

// The calendar summary of a day: "In office", "Remote", or for an absence
// the text of its day type.
QString daySummaryText(const DayRecord &day);

// The parts, for the tests.
std::string csvField(std::string_view text);
// TEXT value escaping: backslash, semicolon, comma and new lines; CR and
// the other control characters but TAB are dropped.
std::string escapeICalendarText(std::string_view text);
// Folds one content line (without its CRLF) into lines of at most 75
// octets, each continuation starting with one space, never inside a UTF-8
// character; every line ends in CRLF.
std::string foldContentLine(std::string_view line);

} // namespace morvanta
