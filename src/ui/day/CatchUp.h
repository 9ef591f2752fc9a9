#pragma once

#include "ui/catalog/UseHolidays.h"
#include "ui/records/Holidays.h"
#include "ui/records/UseDays.h"

#include <QDate>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace morvanta {

class UnsavedWrites;

// The working days the person forgot to record: weekdays that are no
// public holiday, after the last recorded day before today and up to
// yesterday (today is not missing yet), that have no record. Days before
// the first record are never missing: someone new has missed nothing. A
// day planned ahead is not a recorded day. At most `daysBack` days before
// today are looked at. Oldest first.
inline constexpr int kCatchUpDaysBack = 31;
std::vector<QDate> missingWorkingDays(const QStringList &recordedIds, const HolidayMap &holidays,
                                      const QDate &today, int daysBack = kCatchUpDaysBack);

// "3 working days have no record: Wednesday, Thursday, Friday" ("1 working
// day ..." for one). Days named by their weekday while all are within the
// week before `today`; otherwise by weekday and date ("Friday, December
// 18"), so none is ambiguous. "" for none.
QString missingDaysText(const std::vector<QDate> &days, const QDate &today);

// The catch-up notice on Today: the days missingWorkingDays() finds in
// `dayList` with `holidays`, the text saying so, and the form's save,
// which writes each day as an ordinary day record through the unsaved-
// changes log (one journaled change per day: the place and the day type on
// the record that is there, or on a new day record). Nothing is shown until
// both lists have loaded, or once dismissed: that lasts until the program
// starts again, or until CatchUp::check() (the reminder, after a gap) asks
// for the days again.
//
//   CatchUp { id: catchUp; dayList: editor.dayList; holidays: editor.holidays }
//   Text { visible: catchUp.shown; text: catchUp.text }
class CatchUp : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY holidaysChanged)
    // [{dateId, label}] oldest first: label as the text names the day.
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    Q_PROPERTY(QString text READ text NOTIFY daysChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    explicit CatchUp(QObject *parent = nullptr);
    explicit CatchUp(UnsavedWrites &writes, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override {}

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    UseHolidays *holidays() const { return m_holidays; }
    void setHolidays(UseHolidays *holidays);

    QVariantList days() const;
    const std::vector<QDate> &missing() const { return m_missing; }
    QString text() const;
    bool shown() const;
    bool saving() const { return m_saving; }

    // Hides the notice until the next start (or check()).
    Q_INVOKABLE void dismiss();
    // Writes the days: `entries` are [{dateId, inOffice, dayType}]; an
    // absence is in the office, as a day record has it. `done(ok)` once
    // every write has been answered; a failed one stays in the log and is
    // retried like any change.
    Q_INVOKABLE void save(const QVariantList &entries, const QJSValue &done = QJSValue());
    void save(const QVariantList &entries, std::function<void(bool)> done);

    // check() for this notice's program, from QML.
    Q_INVOKABLE void recheck();
    // Asks for the missing days again on every catch-up of the program
    // using `writes` (the first reminder after a gap): a dismissed notice
    // is shown again when days are missing. Reads the clock first.
    static void check(UnsavedWrites &writes);

signals:
    void dayListChanged();
    void holidaysChanged();
    void daysChanged();
    void shownChanged();
    void savingChanged();

private:
    void update();
    void setSaving(bool saving);

    UnsavedWrites *m_writes = nullptr;
    QPointer<UseDays> m_dayList;
    QPointer<UseHolidays> m_holidays;
    QMetaObject::Connection m_dayWatch;
    QMetaObject::Connection m_dayLoadWatch;
    QMetaObject::Connection m_holidayWatch;
    QMetaObject::Connection m_holidayLoadWatch;
    std::vector<QDate> m_missing;
    // Days written here: recorded, whatever the list says until it is read again.
    QSet<QString> m_written;
    bool m_saving = false;
};

} // namespace morvanta
