/*
 * Turns day ids into dates and dates into texts in the default ICU locale. The label functions
 * name only the fields they want, as a skeleton; formatDateSkeleton gets a cached formatter for
 * it, and the locale decides order and punctuation. Invalid dates give an empty text, except in
 * formatDateRange, which has a prompt for a missing start.
 */
#include "DateFormat.h"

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

// Both types hold UTF-16, so the units are copied as they are. The length is passed because the
// ICU buffer need not end in a zero.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Building a pattern generator loads locale data, so one formatter per
// locale and skeleton is kept. Everything runs on the UI thread.
const icu::SimpleDateFormat *formatterFor(const char *skeleton)
{
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>> cache;
    const icu::Locale &locale = icu::Locale::getDefault();
    // The locale name is part of the key, so a changed default locale gets its own formatter and
    // does not reuse one made for the old locale.
    const auto key = std::make_pair(std::string(locale.getName()), std::string(skeleton));
    if (const auto it = cache.find(key); it != cache.end())
        return it->second.get();

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // Failures return null without a cache entry, so the next call tries again.
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // Dates are calendar days: they are handed over as midnight UTC and
    // formatted in UTC, so no time zone or clock change can shift the day.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
    // The map owns the formatter and entries are not removed, so the returned pointer stays valid.
    return cache.emplace(key, std::move(format)).first->second.get();
}

} // namespace

QDate parseDateId(const QString &dateId)
{
    // Requires the full zero-padded length. Of the texts that pass, impossible days such as 30
    // February still come back as an invalid date.
    if (dateId.size() != 10)
        return {};
    return QDate::fromString(dateId, QStringLiteral("yyyy-MM-dd"));
}

QString formatDateSkeleton(const QDate &date, const char *skeleton)
{
    if (!date.isValid())
        return {};
    const icu::SimpleDateFormat *format = formatterFor(skeleton);
    // Without a formatter the plain day id is shown, so a valid date still gives a text.
    if (!format)
        return dateIdOf(date);
    const UDate millis = static_cast<UDate>(date.startOfDay(Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    format->format(millis, out);
    return fromIcu(out);
}

QString formatDayLabel(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (!date.isValid())
        return {};
    return QStringLiteral("\U0001F325") + formatDateSkeleton(date, "EEEMMMd");
}

QString formatDateRange(const QDate &from, const QDate &to)
{
    if (!from.isValid())
        return QStringLiteral("Pick a date range");
    const QString start = formatDateSkeleton(from, "yMMMd");
    // With only the start picked, the range is shown as that single date.
    if (!to.isValid())
        return start;
    return start + QStringLiteral(" \u2013 ") + formatDateSkeleton(to, "yMMMd");
}

QString formatMonthLabel(int year, int month)
{
    // A month outside 1 to 12 makes an invalid date and so an empty label.
    return formatDateSkeleton(QDate(year, month, 1), "yMMMM");
}

} // namespace morvanta
