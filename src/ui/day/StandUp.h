#pragma once

#include "storage/Outcome.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySummary.h"

#include <QDate>
#include <QString>

#include <span>

namespace morvanta {

// The stand-up summary of a day: what the person did on the previous
// recorded day and what is on the shown day, in the sections
//
//   Yesterday   the previous recorded day's tasks, completed ones first
//               ("[x]"), then the open ones ("[ ]"); headed by the weekday
//               ("Friday") when that day was not the day before, by its
//               date ("Monday, March 3") when it lies a week or more back
//   Today       the shown day's tasks, marked the same way
//   Blockers    the shown day's blockers
//   Questions   the shown day's questions
//
// A section without items is left out. A task's ticket and epic follow its
// title in parentheses, as links where its tracker gives one: the same rule
// as the task's badges (linkBaseOfTask, referenceLink), percent-encoded as
// the badge's link is when it is opened (linkUrl), so "ABC 12" links to
// ".../ABC%2012".
//
// Markdown:                              Plain text:
//   ## Friday                              Friday
//   - [x] Fix login ([PAY-7](https://      - [x] Fix login (PAY-7 https://
//     t.example/PAY-7), epic EP-1)           t.example/PAY-7, epic EP-1)
//
//   ## Today                               Today
//   - [ ] Write tests                      - [ ] Write tests
//
// (each item on one line). Titles are written as they are in plain text and
// with Markdown's special characters escaped in Markdown.
struct StandUpText {
    QString markdown;
    QString plain;

    bool isEmpty() const { return plain.isEmpty(); }
    friend bool operator==(const StandUpText &, const StandUpText &) = default;
};

// `previous` is the previous recorded day or null; `trackers` the list of
// tracker records with their ids. Both texts end with a new line unless
// they are empty (every section left out).
StandUpText buildStandUp(const DayRecord *previous, const DayRecord &shown, const Json &trackers);

// The heading of the previous day's section for a day recorded on
// `previous`, seen from `shown`: "Yesterday" for the day before, the full
// weekday within the week before, else the weekday, month and day (ICU
// skeleton `EEEEMMMMd`, in the user's locale).
QString previousDayHeading(const QDate &previous, const QDate &shown);

// The Date id of the latest day of `days` before `dateId`; "" when none.
// Days recorded after it (planned days) are never the previous day, nor is
// a day planned ahead ("planned": true) that was never confirmed.
QString previousRecordedDay(std::span<const DaySummary> days, const QString &dateId);

} // namespace morvanta
