#include "OfficeStats.h"

#include "ui/records/DayRecord.h"

#include <QDate>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace morvanta {

namespace {

// A whole number of days from a percentage of a count: divided by 100,
// multiplied, rounded up, in that order. Never negative, even for a stray
// negative target in the settings file.
int daysOf(double percent, int count)
{
    const double value = std::ceil(percent / 100.0 * count);
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The exact value of `x` rounded to tenths, halfway cases towards +∞, as an
// integer count of tenths. `x` is finite and |x| < 2^53.
std::int64_t roundToTenths(double x)
{
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent); // x = fraction × 2^exponent, 0.5 ≤ |fraction| < 1
    const bool negative = fraction < 0;
    // x = mantissa × 2^shift with an integer mantissa below 2^53.
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(std::fabs(fraction), 53));
    const int shift = exponent - 53;
    using u128 = unsigned __int128;
    const u128 tenfold = static_cast<u128>(mantissa) * 10u;
    u128 whole;
    int compareHalf; // the fractional part of 10·|x| against one half
    if (shift >= 0) {
        whole = tenfold << shift;
        compareHalf = -1;
    } else if (-shift > 120) {
        whole = 0;
        compareHalf = -1;
    } else {
        const int n = -shift;
        whole = tenfold >> n;
        const u128 rest = tenfold - (whole << n);
        const u128 half = static_cast<u128>(1) << (n - 1);
        compareHalf = rest < half ? -1 : (rest == half ? 0 : 1);
    }
    auto tenths = static_cast<std::int64_t>(whole);
    if (!negative) {
        if (compareHalf >= 0)
            ++tenths;
        return tenths;
    }
    // For negative values the halfway case goes towards zero (the larger).
    if (compareHalf > 0)
        ++tenths;
    return -tenths;
}

} // namespace

bool isWeekday(const QString &dateId)
{
    // The day a record id starts with, so that any record counted in a
    // month by its first seven characters has its weekday too.
    const QDate date = parseDateId(dateId.left(10));
    return date.isValid() && date.dayOfWeek() <= 5;
}

int countWeekdays(int year, int month0)
{
    const QDate first(year, month0 + 1, 1);
    if (!first.isValid())
        return 0;
    int count = 0;
    const int days = first.daysInMonth();
    const int firstDow = first.dayOfWeek(); // 1 = Monday … 7 = Sunday
    for (int d = 0; d < days; ++d) {
        const int dow = (firstDow - 1 + d) % 7; // 0 = Monday
        if (dow < 5)
            ++count;
    }
    return count;
}

MonthStats computeMonthStats(std::span<const DaySummary> entries, const QString &monthId)
{
    MonthStats out;
    const QString prefix = monthId.left(7);
    for (const DaySummary &entry : entries) {
        if (entry.planned || entry.id.left(7) != prefix)
            continue;
        ++out.recordedDays;
        if (entry.isInOffice()) {
            ++out.officeDays;
            if (isWeekday(entry.id))
                ++out.officeWeekdays;
        }
    }
    const QStringList parts = prefix.split(QLatin1Char('-'));
    if (parts.size() == 2) {
        const int year = parts[0].toInt();
        const int month = parts[1].toInt();
        const QDate first(year, month, 1);
        if (first.isValid()) {
            out.monthDays = first.daysInMonth();
            out.monthWeekdays = countWeekdays(year, month - 1);
        }
    }
    return out;
}

TargetFigures computeTargets(const MonthStats &stats, double daysTarget, double weekdaysTarget)
{
    TargetFigures out;
    out.targetDays = daysOf(daysTarget, stats.monthDays);
    out.targetWeekdays = daysOf(weekdaysTarget, stats.monthWeekdays);
    out.daysDue = std::max(0, out.targetDays - stats.officeDays);
    out.weekdaysDue = std::max(0, out.targetWeekdays - stats.officeWeekdays);
    return out;
}

std::optional<YearStats> computeYearStats(std::span<const DaySummary> entries, const QString &year,
                                          double daysTarget, double weekdaysTarget)
{
    const QString prefix = year + QLatin1Char('-');
    std::set<QString> months;
    for (const DaySummary &entry : entries) {
        if (!entry.planned && entry.id.startsWith(prefix))
            months.insert(entry.id.left(7));
    }
    if (months.empty())
        return std::nullopt;

    YearStats sum;
    for (const QString &month : months) {
        const MonthStats m = computeMonthStats(entries, month);
        const TargetFigures t = computeTargets(m, daysTarget, weekdaysTarget);
        sum.stats.recordedDays += m.recordedDays;
        sum.stats.officeDays += m.officeDays;
        sum.stats.officeWeekdays += m.officeWeekdays;
        sum.stats.monthDays += m.monthDays;
        sum.stats.monthWeekdays += m.monthWeekdays;
        sum.targets.targetDays += t.targetDays;
        sum.targets.daysDue += t.daysDue;
        sum.targets.targetWeekdays += t.targetWeekdays;
        sum.targets.weekdaysDue += t.weekdaysDue;
    }
    return sum;
}

QString formatPercent(double part, double whole)
{
    static const QString dash(QChar(0x2014));
    if (whole == 0)
        return dash;
    const double value = part / whole * 100;
    if (!std::isfinite(value))
        return dash;
    if (std::fabs(value) >= 9007199254740992.0) // 2^53: already a whole number
        return QString::number(value, 'f', 1) + QLatin1Char('%');
    const std::int64_t tenths = roundToTenths(value);
    const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    QString text = QString::number(magnitude / 10) + QLatin1Char('.') + QString::number(magnitude % 10)
                   + QLatin1Char('%');
    if (tenths < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace morvanta
