#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

// Dates of the day editor in the user's locale (ICU's default locale, which
// ICU takes from the system locale at start; tests pin it with
// icu::Locale::setDefault). The fields are named by ICU skeletons and the
// locale picks their order and punctuation.

// A calendar day in the system locale by an ICU skeleton ("yMMMd", ...);
// "" for an invalid date. One formatter per locale and skeleton is kept.
QString formatDateSkeleton(const QDate &date, const char *skeleton);

// The editor's heading: "🌥" directly followed by the full weekday, the full
// month and the day number (skeleton `EEEEMMMMd`): "🌥Friday, March 14" in
// US English. Empty for a text that is not a Date id.
QString formatDayHeading(const QString &dateId);

// The date as a screen reader says it: the full weekday, month, day and
// year with no emoji (skeleton `yMMMMEEEEd`): "Tuesday, January 14, 2025"
// in US English. Empty for a text that is not a Date id.
QString formatSpokenDate(const QString &dateId);

// The month of `date` in full with its year (skeleton `yMMMM`): "March 2025"
// in US English, "März 2025" in German. Empty for an invalid date. The
// office panel's title, the calendars' month captions and the report rows
// all use it.
QString formatMonthYear(const QDate &date);

// The same for QML, as the singleton `DayFormat` of `import Morvanta`.
class DayFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit DayFormat(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString heading(const QString &dateId) const { return formatDayHeading(dateId); }
    Q_INVOKABLE QString spokenDate(const QString &dateId) const { return formatSpokenDate(dateId); }
    // The month of a Date id; empty for a text that is not a Date id.
    Q_INVOKABLE QString monthYear(const QString &dateId) const;
};

} // namespace morvanta
