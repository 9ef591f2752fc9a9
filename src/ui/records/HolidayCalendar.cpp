#include "HolidayCalendar.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <libical/ical.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace morvanta {

namespace {

// Bounds that keep a hostile file from taking the machine: the days of one
// event, the occurrences looked at over the whole file, the holidays given.
constexpr int maxEventDays = 366;
constexpr long maxOccurrences = 1'000'000;
constexpr std::size_t maxHolidays = 10'000;
constexpr int maxNameLength = 200;

struct ComponentFree {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct IteratorFree {
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};
using RecurIterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

HolidayCalendarRead failure(const QString &error)
{
    HolidayCalendarRead out;
    out.error = error;
    return out;
}

QString megabytes(qint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString tooLarge(qint64 bytes)
{
    return QStringLiteral("This file is %1; calendar files above %2 are not read.")
        .arg(megabytes(bytes), QString::number(holidayCalendarMaxBytes / (1024 * 1024)) + QStringLiteral(" MB"));
}

// Whether the text starts as a calendar does, after a byte order mark and
// blank lines: with BEGIN:VCALENDAR, in any case.
bool looksLikeCalendar(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n' || bytes.front() == ' ' ||
                              bytes.front() == '\t'))
        bytes.remove_prefix(1);
    constexpr std::string_view begin = "BEGIN:VCALENDAR";
    if (bytes.size() < begin.size())
        return false;
    for (std::size_t i = 0; i < begin.size(); ++i) {
        const char c = bytes[i];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != begin[i])
            return false;
    }
    const std::string_view rest = bytes.substr(begin.size());
    return rest.empty() || rest.front() == '\r' || rest.front() == '\n' || rest.front() == ' ';
}

// The first parse error libical noted in the tree (an X-LIC-ERROR
// property), or "".
QString firstError(icalcomponent *component)
{
    if (icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(error);
        return QString::fromUtf8(text ? text : "").simplified();
    }
    for (icalcomponent *child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (const QString error = firstError(child); !error.isEmpty())
            return error;
    }
    return {};
}

QDate dateOf(const icaltimetype &time)
{
    if (icaltime_is_null_time(time) || time.year < 1 || time.year > 9999)
        return {};
    return QDate(time.year, time.month, time.day);
}

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

class Reader {
public:
    Reader(int firstYear, int lastYear) : m_firstYear(firstYear), m_lastYear(lastYear) {}

    // False when a bound was reached; `m_error` says which.
    bool readEvent(icalcomponent *event);

    HolidayCalendarRead result() const;
    QString error() const { return m_error; }

private:
    bool add(const QDate &first, int days, const QString &name);

    int m_firstYear;
    int m_lastYear;
    std::map<QDate, QString> m_holidays;
    long m_occurrences = 0;
    int m_timed = 0;
    int m_otherRules = 0;
    QString m_error;
};

bool Reader::add(const QDate &first, int days, const QString &name)
{
    for (int d = 0; d < days; ++d) {
        const QDate date = first.addDays(d);
        if (!date.isValid() || date.year() > 9999)
            break;
        m_holidays.emplace(date, name);
        if (m_holidays.size() > maxHolidays) {
            m_error = QStringLiteral("This calendar holds more than %1 all-day dates; a holiday calendar has far "
                                     "fewer.")
                          .arg(maxHolidays);
            return false;
        }
    }
    return true;
}

bool Reader::readEvent(icalcomponent *event)
{
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return true;
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start)
        return true;
    const icaltimetype dtstart = icalproperty_get_dtstart(start);
    if (!dtstart.is_date) {
        ++m_timed;
        return true;
    }
    const QDate first = dateOf(dtstart);
    if (!first.isValid())
        return true;

    // An all-day event lasts to the day before its DTEND, or its DURATION
    // in days, or the one day.
    int days = 1;
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const QDate last = dateOf(icalproperty_get_dtend(end));
        if (last.isValid() && last > first)
            days = static_cast<int>(std::min<qint64>(first.daysTo(last), maxEventDays));
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype length = icalproperty_get_duration(duration);
        const long total = static_cast<long>(length.weeks) * 7 + length.days;
        if (!length.is_neg && total > 1)
            days = static_cast<int>(std::min<long>(total, maxEventDays));
    }

    QString name;
    if (const char *summary = icalcomponent_get_summary(event))
        name = QString::fromUtf8(summary).simplified().left(maxNameLength);
    if (name.isEmpty())
        name = QStringLiteral("Holiday");

    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        if (!add(first, days, name))
            return false;
        // Extra dates given one by one.
        for (icalproperty *rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
             rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            if (value.time.is_date && !add(dateOf(value.time), days, name))
                return false;
        }
        return true;
    }

    const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
    if (recurrence.freq != ICAL_YEARLY_RECURRENCE) {
        ++m_otherRules;
        return true;
    }
    QSet<QDate> excluded;
    for (icalproperty *exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        excluded.insert(dateOf(icalproperty_get_exdate(exdate)));

    RecurIterator occurrences(icalrecur_iterator_new(recurrence, dtstart));
    if (!occurrences)
        return true;
    for (icaltimetype next = icalrecur_iterator_next(occurrences.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(occurrences.get())) {
        if (++m_occurrences > maxOccurrences) {
            m_error = QStringLiteral("This calendar repeats its events more often than a holiday calendar does.");
            return false;
        }
        if (next.year > m_lastYear)
            break;
        const QDate date = dateOf(next);
        if (!date.isValid() || date.year() < m_firstYear || excluded.contains(date))
            continue;
        if (!add(date, days, name))
            return false;
    }
    return true;
}

HolidayCalendarRead Reader::result() const
{
    HolidayCalendarRead out;
    out.holidays.reserve(m_holidays.size());
    for (const auto &[date, name] : m_holidays)
        out.holidays.push_back(CalendarHoliday{date, name});
    QStringList left;
    if (m_timed > 0)
        left << plural(m_timed, "event with a time of day", "events with a time of day");
    if (m_otherRules > 0)
        left << plural(m_otherRules, "event that repeats other than yearly", "events that repeat other than yearly");
    if (!left.isEmpty()) {
        const int count = m_timed + m_otherRules;
        out.note = left.join(QStringLiteral(" and ")) +
                   (count == 1 ? QStringLiteral(" was left out.") : QStringLiteral(" were left out."));
    }
    return out;
}

void useErrorsAsValues()
{
    // libical may be built to abort on its errors; a damaged file must
    // only give a message.
    static std::once_flag once;
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

} // namespace

HolidayCalendarRead parseHolidayCalendar(std::string_view bytes, int firstYear, int lastYear)
{
    if (static_cast<qint64>(bytes.size()) > holidayCalendarMaxBytes)
        return failure(tooLarge(static_cast<qint64>(bytes.size())));
    if (!looksLikeCalendar(bytes))
        return failure(QStringLiteral("This file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR."));

    useErrorsAsValues();
    // One reading at a time: libical keeps its error state and scratch
    // buffers in globals, and the imports of two screens may overlap on the
    // thread pool.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    // libical reads up to the first NUL byte; a calendar file holds none.
    if (bytes.find('\0') != std::string_view::npos)
        return failure(QStringLiteral("This calendar file is damaged: it holds a NUL byte."));
    const std::string text(bytes);
    Component root(icalparser_parse_string(text.c_str()));
    if (!root) {
        return failure(QStringLiteral("This calendar file is damaged: it could not be read to its END:VCALENDAR."));
    }
    if (const QString error = firstError(root.get()); !error.isEmpty())
        return failure(QStringLiteral("This calendar file is damaged: %1").arg(error));

    // One calendar, or several one after the other (under an XROOT).
    std::vector<icalcomponent *> calendars;
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        calendars.push_back(root.get());
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
    }
    if (calendars.empty())
        return failure(QStringLiteral("This file is not an iCalendar file: it holds no VCALENDAR."));

    Reader reader(firstYear, lastYear);
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (!reader.readEvent(event))
                return failure(reader.error());
        }
    }
    return reader.result();
}

HolidayCalendarRead readHolidayCalendarFile(const QString &path, int firstYear, int lastYear)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Could not read %1: %2.").arg(name, file.errorString()));
    // Refused before anything is read.
    if (file.size() > holidayCalendarMaxBytes)
        return failure(tooLarge(file.size()));
    const QByteArray bytes = file.read(holidayCalendarMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("Could not read %1: %2.").arg(name, file.errorString()));
    return parseHolidayCalendar(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), firstYear,
                                lastYear);
}

} // namespace morvanta
