#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace morvanta {

// A month, a quarter or a year of the calendar, as the attendance report
// names it: "2025-03", "2025-Q1", "2025".
struct ReportPeriod {
    enum class Kind { Month, Quarter, Year };

    Kind kind = Kind::Month;
    int year = 0;
    int number = 0; // the month (1 to 12) or the quarter (1 to 4); 0 for a year

    // "YYYY-MM", "YYYY-Qn" or "YYYY" naming a period of the years 1 to 9999;
    // nothing for any other text.
    static std::optional<ReportPeriod> parseMonth(const QString &text);
    static std::optional<ReportPeriod> parseQuarter(const QString &text);
    static std::optional<ReportPeriod> parseYear(const QString &text);
    static ReportPeriod monthOf(const QDate &date);
    static ReportPeriod quarterOf(const QDate &date);

    // "2025-03", "2025-Q1", "2025".
    QString id() const;
    // "March 2025", "Q1 2025", "2025" (the month name in English: the
    // report is read by scripts as much as by people).
    QString label() const;
    QDate first() const;
    QDate last() const;
    bool contains(const QDate &date) const { return date >= first() && date <= last(); }
    // The month ids of the period, in calendar order.
    QStringList monthIds() const;

    friend bool operator==(const ReportPeriod &, const ReportPeriod &) = default;
};

} // namespace morvanta
