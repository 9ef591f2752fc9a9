#include "DayExport.h"

#include <algorithm>
#include <array>

namespace morvanta {

namespace {

constexpr std::string_view crlf = "\r\n";

std::string text(const QString &s)
{
    return s.toStdString();
}

std::string stringMember(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isCompleted(const Json &task)
{
    if (!task.is_object())
        return false;
    const auto it = task.find("completed");
    return it != task.end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> taskTitles(const DayRecord &day)
{
    std::vector<std::string> titles;
    for (const Json &task : day.items(DayList::Tasks))
        titles.push_back(stringMember(task, "title"));
    return titles;
}

std::string joined(const std::vector<std::string> &parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// English names, whatever the locale: the file is read by programs.
std::string weekdayName(const QDate &date)
{
    static const std::array<const char *, 7> names = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                      "Friday", "Saturday", "Sunday"};
    return names[static_cast<std::size_t>(date.dayOfWeek() - 1)];
}

QString dayTypeText(const QString &key)
{
    for (const DayType &type : dayTypes())
        if (type.key == key)
            return type.text;
    return key;
}

std::string compactDate(const QDate &date)
{
    return text(date.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace

std::optional<ExportFormat> exportFormatNamed(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (lower == QLatin1String("ics"))
        return ExportFormat::ICalendar;
    return std::nullopt;
}

QString exportSuffix(ExportFormat format)
{
    return format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("ics");
}

std::vector<DayRecord> daysInRange(const Json &records, const QDate &from, const QDate &to)
{
    std::vector<std::pair<QDate, DayRecord>> found;
    if (records.is_array()) {
        for (const Json &record : records) {
            const QString id = QString::fromStdString(stringMember(record, "id"));
            const QDate date = parseDateId(id);
            if (!date.isValid() || (from.isValid() && date < from) || (to.isValid() && date > to))
                continue;
            // A planned day has not happened: neither a spreadsheet row nor
            // a calendar event could tell it from a recorded one.
            if (isPlannedRecord(record))
                continue;
            found.emplace_back(date, DayRecord::fromStored(record, id));
        }
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<DayRecord> days;
    days.reserve(found.size());
    for (auto &entry : found)
        days.push_back(std::move(entry.second));
    return days;
}

QString daySummaryText(const DayRecord &day)
{
    if (day.dayType() != QLatin1String("work"))
        return dayTypeText(day.dayType());
    return day.inOffice() ? QStringLiteral("In office") : QStringLiteral("Remote");
}

std::string csvField(std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string daysAsCsv(const std::vector<DayRecord> &days)
{
    std::string out = "Date,Weekday,Day type,Location,Tasks,Completed tasks,Blockers,Questions,Notes,Task titles";
    out += crlf;
    for (const DayRecord &day : days) {
        const QDate date = parseDateId(day.id());
        const Json &tasks = day.items(DayList::Tasks);
        const auto completed = std::count_if(tasks.begin(), tasks.end(), isCompleted);
        const std::vector<std::string> fields = {
            text(day.id()),
            weekdayName(date),
            text(dayTypeText(day.dayType())),
            day.inOffice() ? "In office" : "Remote",
            std::to_string(tasks.size()),
            std::to_string(completed),
            std::to_string(day.items(DayList::Blockers).size()),
            std::to_string(day.items(DayList::Questions).size()),
            text(day.notes().value_or(QString())),
            joined(taskTitles(day), " | "),
        };
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            out += csvField(fields[i]);
        }
        out += crlf;
    }
    return out;
}

std::string escapeICalendarText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ';':
            out += "\\;";
            break;
        case ',':
            out += "\\,";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            // CR LF and a lone CR are both one line break.
            if (i + 1 >= value.size() || value[i + 1] != '\n')
                out += "\\n";
            break;
        default:
            // TEXT allows no control character but TAB.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                break;
            out += c;
        }
    }
    return out;
}

std::string foldContentLine(std::string_view line)
{
    constexpr std::size_t limit = 75;
    std::string out;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        // A continuation line's leading space counts towards its 75 octets.
        const std::size_t room = first ? limit : limit - 1;
        if (line.size() - start <= room) {
            if (!first)
                out += ' ';
            out.append(line.substr(start));
            out += crlf;
            return out;
        }
        std::size_t end = start + room;
        // Never split a UTF-8 character: back up over continuation bytes.
        while (end > start + 1 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        if (!first)
            out += ' ';
        out.append(line.substr(start, end - start));
        out += crlf;
        start = end;
        first = false;
    }
}

std::string daysAsICalendar(const std::vector<DayRecord> &days, const QDateTime &stamp)
{
    const std::string dtstamp = text(stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    std::string out;
    const auto put = [&out](std::string_view line) { out += foldContentLine(line); };
    put("BEGIN:VCALENDAR");
    put("VERSION:2.0");
    put("PRODID:-//Morvanta//Morvanta day export//EN");
    put("CALSCALE:GREGORIAN");
    for (const DayRecord &day : days) {
        const QDate date = parseDateId(day.id());
        put("BEGIN:VEVENT");
        put("UID:day-" + text(day.id()) + "@morvanta.com");
        put("DTSTAMP:" + dtstamp);
        put("DTSTART;VALUE=DATE:" + compactDate(date));
        put("DTEND;VALUE=DATE:" + compactDate(date.addDays(1)));
        put("SUMMARY:" + escapeICalendarText(text(daySummaryText(day))));
        const std::vector<std::string> titles = taskTitles(day);
        if (!titles.empty())
            put("DESCRIPTION:" + escapeICalendarText(joined(titles, "\n")));
        put("TRANSP:TRANSPARENT");
        put("END:VEVENT");
    }
    put("END:VCALENDAR");
    return out;
}

std::string exportDays(ExportFormat format, const std::vector<DayRecord> &days, const QDateTime &stamp)
{
    return format == ExportFormat::Csv ? daysAsCsv(days) : daysAsICalendar(days, stamp);
}

} // namespace morvanta
