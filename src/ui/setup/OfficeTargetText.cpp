#include "OfficeTargetText.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace morvanta {

namespace {

constexpr double kMin = 0;
constexpr double kMax = 100;

double clampTarget(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, kMin, kMax);
    return value == 0 ? 0.0 : value; // no "-0"
}

// The decimal exponent of the first significant digit of a number written
// as `mantissa` (digits with at most one ".") times ten to `exponent`.
// Used to tell an overflow from an underflow.
long long leadingExponent(const std::string &mantissa, long long exponent)
{
    const auto point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string::npos)
        return static_cast<long long>(whole.size() - firstWhole) - 1 + exponent;
    const auto firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string::npos)
        return std::numeric_limits<long long>::min(); // zero
    return -static_cast<long long>(firstFraction) - 1 + exponent;
}

// The number a text holds, or NaN when it holds none. Overflow gives an
// infinity, underflow zero. The decimal separator is "." or `decimalPoint`.
double parseDecimal(const QString &text, const QString &decimalPoint)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?)((?:\d+\.?\d*)|(?:\.\d+))(?:[eE]([+-]?\d+))?$)"));
    QString plain = text.trimmed();
    if (!decimalPoint.isEmpty() && decimalPoint != QLatin1String(".")) {
        // A text holding both separators is not a number of this field.
        if (plain.contains(QLatin1Char('.')) && plain.contains(decimalPoint))
            return std::nan("");
        plain.replace(decimalPoint, QStringLiteral("."));
    }
    const QRegularExpressionMatch match = number.match(plain);
    if (!match.hasMatch())
        return std::nan("");
    const bool negative = match.captured(1) == QLatin1String("-");
    const std::string mantissa = match.captured(2).toStdString();
    const std::string exponentText = match.captured(3).toStdString();
    const std::string digits = mantissa + (exponentText.empty() ? std::string() : "e" + exponentText);

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (end != digits.data() + digits.size())
        return std::nan("");
    if (error == std::errc::result_out_of_range) {
        // An exponent too long even for a long long is far out of range too.
        long long exponent = 0;
        const std::string expDigits = exponentText.empty() || (exponentText[0] != '+' && exponentText[0] != '-')
                                          ? exponentText
                                          : exponentText.substr(1);
        const bool expNegative = !exponentText.empty() && exponentText[0] == '-';
        if (expDigits.size() > 15)
            exponent = expNegative ? -1'000'000'000'000'000LL : 1'000'000'000'000'000LL;
        else if (!expDigits.empty())
            exponent = (expNegative ? -1 : 1) * std::stoll(expDigits);
        value = leadingExponent(mantissa, exponent) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        return std::nan("");
    }
    return negative ? -value : value;
}

} // namespace

TargetReading readTargetText(const QString &text, const QString &decimalPoint)
{
    if (text.trimmed().isEmpty())
        return {0.0, TargetFit::Kept};
    const double typed = parseDecimal(text, decimalPoint);
    if (std::isnan(typed))
        return {0.0, TargetFit::Unreadable};
    // Tenths, the fields' step; halves away from zero. Rounded first, so
    // 100.04 is 100 by rounding, not by being brought into range.
    const double rounded = std::isfinite(typed) ? std::round(typed * 10) / 10 : typed;
    if (rounded < kMin)
        return {0.0, TargetFit::Raised};
    if (rounded > kMax)
        return {kMax, TargetFit::Lowered};
    return {clampTarget(rounded), rounded == typed ? TargetFit::Kept : TargetFit::Rounded};
}

QString OfficeTargetTextQml::fit(const QString &text, const QString &decimalPoint) const
{
    switch (readTargetText(text, decimalPoint).fit) {
    case TargetFit::Kept:
        break;
    case TargetFit::Rounded:
        return QStringLiteral("rounded");
    case TargetFit::Raised:
        return QStringLiteral("raised");
    case TargetFit::Lowered:
        return QStringLiteral("lowered");
    case TargetFit::Unreadable:
        return QStringLiteral("unreadable");
    }
    return QStringLiteral("kept");
}

QString targetText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        value = 0.0;
    // Fixed notation of the shortest text that reads back as the same
    // number; the largest doubles need a little over 300 digits.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

QString storedTargetText(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return targetText(stored.toDouble());
    default:
        return QStringLiteral("0");
    }
}

QString stepTarget(const QString &text, int steps, const QString &decimalPoint)
{
    if (steps == 0)
        return text;
    double value = parseDecimal(text, decimalPoint);
    if (std::isnan(value))
        value = 0;
    value = std::clamp(value, kMin, kMax);
    // Work in tenths, the step of the fields: a value between two steps
    // moves to the nearer one in the direction of the key first.
    const double tenths = value * 10;
    const double nearest = std::round(tenths);
    const bool onStep = std::abs(tenths - nearest) < 1e-9 * std::max(1.0, std::abs(tenths));
    double next;
    if (onStep)
        next = nearest + steps;
    else if (steps > 0)
        next = std::ceil(tenths) + (steps - 1);
    else
        next = std::floor(tenths) + (steps + 1);
    return targetText(clampTarget(next / 10));
}

} // namespace morvanta
