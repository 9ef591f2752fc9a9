#pragma once

#include "UseDay.h"

#include "storage/Outcome.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySummary.h"
#include "ui/records/Holidays.h"
#include "ui/records/UseDays.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// Carrying on where the last working day stopped: on a day nothing has been
// written into yet, its unfinished tasks, blockers and questions can be
// added to the day as new items. The items stay on the old day as they are.
//
// A day record's blockers and questions have nothing that marks them
// resolved or answered, so every one of them counts as open; a task is
// open while it is not completed.

// A day nothing has been written into: no items, no notes, a working day
// (the office flag does not count; it is often set first thing).
bool isFreshDay(const DayRecord &record);

// The day to carry from for `today`: the latest recorded day before it
// that is a working day, skipping Saturdays and Sundays, public holidays,
// absence days (sick, annual leave), days planned ahead and records that
// hold nothing (the empty record a day gets when it is merely opened).
// Nothing when there is no such day.
std::optional<QString> carrySourceDay(const QString &today, const std::vector<DaySummary> &days,
                                      const HolidayMap &holidays);

// The open items of a stored day record, by list key ("tasks", "blockers",
// "questions"; lists without any are left out), in their order.
Json openItems(const Json &stored);
// Copies of `items` (as openItems() gives them) for another day: every
// field kept (title, ticket, epic, tracker, labels, fields this program
// does not know), each with a new id from `makeId`, tasks not completed.
Json carriedCopies(const Json &items, const DayRecord::IdMaker &makeId = newItemId);

// The offer: "Carry over 3 open tasks from Friday" when only tasks are
// open, "Carry over 4 open items from Friday" when blockers or questions
// are among them. The day is named by its weekday when it is at most six
// days before `today`, by weekday and date otherwise ("from Friday,
// March 7", with the year when it is another year's).
QString carryOfferText(int tasks, int others, const QString &fromDateId, const QString &today);

// The offer as Today shows it. Given the shown day, the list of every day
// and the holidays, it works out whether there is anything to carry,
// reads the source day's record and lists its open items. carry() adds
// the chosen ones to the day through the day's change path (one change,
// journaled, undone by one Ctrl+Z); dismiss() or a carry takes the offer
// away for that day until the program starts again.
class CarryOver : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(morvanta::UseDay *day READ day WRITE setDay NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY inputsChanged)
    // Off: nothing is offered (a day page other than Today).
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool offered READ offered NOTIFY offerChanged)
    Q_PROPERTY(QString text READ text NOTIFY offerChanged)
    Q_PROPERTY(QString sourceDateId READ sourceDateId NOTIFY offerChanged)
    // The open items: maps {key, list ("tasks", "blockers", "questions"),
    // title, ticket, labels (ids)}; `key` names the item for carry().
    Q_PROPERTY(QVariantList items READ items NOTIFY offerChanged)
public:
    explicit CarryOver(QObject *parent = nullptr);
    // Outside QML: reads the source day through `writes`.
    explicit CarryOver(UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;

    UseDay *day() const { return m_day; }
    void setDay(UseDay *day);
    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    UseHolidays *holidays() const { return m_holidays; }
    void setHolidays(UseHolidays *holidays);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    bool offered() const { return !m_items.empty(); }
    QString text() const { return m_text; }
    QString sourceDateId() const { return m_source; }
    QVariantList items() const;

    // Adds the items named by `keys` to the day; `done(ok)` once written
    // (false when nothing was chosen or nothing is offered).
    Q_INVOKABLE void carry(const QStringList &keys, const QJSValue &done = QJSValue());
    Q_INVOKABLE void dismiss();

signals:
    void inputsChanged();
    void offerChanged();

private:
    void update();
    void clear();
    void take(const QString &source, const Json &items);

    UnsavedWrites *m_writes = nullptr;
    QPointer<UseDay> m_day;
    QPointer<UseDays> m_dayList;
    QPointer<UseHolidays> m_holidays;
    bool m_enabled = true;
    bool m_complete = false;
    QString m_source;
    QString m_text;
    // {list key, item} of the source day's open items, in order.
    std::vector<std::pair<std::string, Json>> m_items;
    // Bumped by every look at the inputs; an answer of an older one is late.
    quint64 m_serial = 0;
    QList<QMetaObject::Connection> m_links;
};

} // namespace morvanta
