#include "ReportPeriod.h"

#include <QLocale>
#include <QRegularExpression>

namespace morvanta {

namespace {

// The whole text matched by `pattern`, its numbered parts as numbers.
std::optional<std::pair<int, int>> parts(const QString &text, const char *pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
    const QRegularExpressionMatch match = re.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int number = match.lastCapturedIndex() >= 2 ? match.captured(2).toInt() : 0;
    if (year < 1)
        return std::nullopt;
    return std::pair{year, number};
}

} // namespace

std::optional<ReportPeriod> ReportPeriod::parseMonth(const QString &text)
{
    const auto found = parts(text, "([0-9]{4})-([0-9]{2})");
    if (!found || found->second < 1 || found->second > 12)
        return std::nullopt;
    return ReportPeriod{Kind::Month, found->first, found->second};
}

std::optional<ReportPeriod> ReportPeriod::parseQuarter(const QString &text)
{
    const auto found = parts(text, "([0-9]{4})-[Qq]([1-4])");
    if (!found)
        return std::nullopt;
    return ReportPeriod{Kind::Quarter, found->first, found->second};
}

std::optional<ReportPeriod> ReportPeriod::parseYear(const QString &text)
{
    const auto found = parts(text, "([0-9]{4})");
    if (!found)
        return std::nullopt;
    return ReportPeriod{Kind::Year, found->first, 0};
}

ReportPeriod ReportPeriod::monthOf(const QDate &date)
{
    return ReportPeriod{Kind::Month, date.year(), date.month()};
}

ReportPeriod ReportPeriod::quarterOf(const QDate &date)
{
    return ReportPeriod{Kind::Quarter, date.year(), (date.month() - 1) / 3 + 1};
}

QString ReportPeriod::id() const
{
    switch (kind) {
    case Kind::Month:
        return QString::asprintf("%04d-%02d", year, number);
    case Kind::Quarter:
        return QString::asprintf("%04d-Q%d", year, number);
    case Kind::Year:
        break;
    }
    return QString::asprintf("%04d", year);
}

QString ReportPeriod::label() const
{
    switch (kind) {
    case Kind::Month:
        return QLocale::c().standaloneMonthName(number, QLocale::LongFormat) + QLatin1Char(' ') +
               QString::number(year);
    case Kind::Quarter:
        return QStringLiteral("Q%1 %2").arg(number).arg(year);
    case Kind::Year:
        break;
    }
    return QString::number(year);
}

QDate ReportPeriod::first() const
{
    switch (kind) {
    case Kind::Month:
        return QDate(year, number, 1);
    case Kind::Quarter:
        return QDate(year, (number - 1) * 3 + 1, 1);
    case Kind::Year:
        break;
    }
    return QDate(year, 1, 1);
}

QDate ReportPeriod::last() const
{
    switch (kind) {
    case Kind::Month:
        return QDate(year, number, 1).addMonths(1).addDays(-1);
    case Kind::Quarter:
        return QDate(year, (number - 1) * 3 + 1, 1).addMonths(3).addDays(-1);
    case Kind::Year:
        break;
    }
    return QDate(year, 12, 31);
}

QStringList ReportPeriod::monthIds() const
{
    QStringList ids;
    for (QDate month = first(); month <= last(); month = month.addMonths(1))
        ids << QString::asprintf("%04d-%02d", month.year(), month.month());
    return ids;
}

} // namespace morvanta
