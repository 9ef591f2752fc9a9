#include "DayFormat.h"

#include "DayRecord.h"

#include <QDate>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace morvanta {

namespace {

QString toQString(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// One formatter per locale and skeleton: making the pattern generator loads
// the locale's data. Used from the UI thread only.
const icu::SimpleDateFormat *dayFormatter(const char *skeleton)
{
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    const icu::Locale &locale = icu::Locale::getDefault();
    auto key = std::make_pair(std::string(locale.getName()), std::string(skeleton));
    if (const auto found = formatters.find(key); found != formatters.end())
        return found->second.get();

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // A Date id is a calendar day, not an instant: it is formatted as
    // midnight UTC in UTC, so no time zone can move it to another day.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    return formatters.emplace(std::move(key), std::move(format)).first->second.get();
}

} // namespace

QString formatDateSkeleton(const QDate &date, const char *skeleton)
{
    if (!date.isValid())
        return {};
    const icu::SimpleDateFormat *format = dayFormatter(skeleton);
    if (!format)
        return dateIdOf(date);
    icu::UnicodeString out;
    format->format(static_cast<UDate>(date.startOfDay(Qt::UTC).toMSecsSinceEpoch()), out);
    return toQString(out);
}

QString formatDayHeading(const QString &dateId)
{
    const QString date = formatDateSkeleton(parseDateId(dateId), "EEEEMMMMd");
    return date.isEmpty() ? QString() : QStringLiteral("\U0001F325") + date;
}

QString formatSpokenDate(const QString &dateId)
{
    return formatDateSkeleton(parseDateId(dateId), "yMMMMEEEEd");
}

QString formatMonthYear(const QDate &date)
{
    return formatDateSkeleton(date, "yMMMM");
}

QString DayFormat::monthYear(const QString &dateId) const
{
    return formatMonthYear(parseDateId(dateId));
}

} // namespace morvanta
