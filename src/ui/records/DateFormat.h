#pragma once

// Date ids themselves (dateIdOf, todayDateId, parseDateId) come with the day
// record.
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"

#include <QDate>
#include <QString>

namespace morvanta {

// Date ids (YYYY-MM-DD) and the dates shown to the person, formatted with
// ICU skeletons in ICU's default locale (taken from the system locale at
// start; tests pin it with icu::Locale::setDefault). A skeleton names the
// fields, the locale picks their order and punctuation: `EEEMMMd` gives
// "Mon, Jan 6" in US English and "Mo., 6. Jan." in German.

// The date formatted with an ICU skeleton (formatDateSkeleton) and the month
// with its year (formatMonthYear) come from ui/records/DayFormat.h.

// "🌥" followed directly by weekday, month and day (`EEEMMMd`): "🌥Mon, Jan 6".
QString formatDayLabel(const QString &dateId);

// The caption of a picked range (`yMMMd` dates): "Pick a date range" without
// `from`; the `from` date alone without `to`; otherwise both joined by
// " – " (an en dash between spaces), also when they are the same day.
QString formatDateRange(const QDate &from, const QDate &to);

} // namespace morvanta
