#pragma once

#include "UseDay.h"
#include "ui/records/UseDays.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvanta {

class UnsavedWrites;

// Puts the stand-up summary of the shown day (StandUp.h) on the clipboard,
// as Markdown (text/markdown) and as plain text (text/plain), for the
// "Copy stand-up" control:
//
//   StandUpCopy {
//       day: editor.day            // the UseDay shown
//       dayList: editor.dayList    // UseDays: finds the previous recorded day
//       trackers: trackerList.trackers
//       onFinished: message => ...  // "Stand-up copied", ...
//   }
//   standUp.copy()
//
// The previous recorded day is the latest day of the list before the shown
// one; its record is read with `db_get` when asked, so it is what the file
// holds at that moment. While the list is still being read the copy waits
// for it. `finished` tells what happened, in words for the confirmation:
// "Stand-up copied", "Nothing to copy" (no section has an item; the
// clipboard is left alone) or "Stand-up not copied: <reason>".
class StandUpCopy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDay *day READ day WRITE setDay NOTIFY inputsChanged)
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY inputsChanged)
    Q_PROPERTY(QVariant trackers READ trackers WRITE setTrackers NOTIFY inputsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // In QML it takes the application's store client.
    explicit StandUpCopy(QObject *parent = nullptr);
    StandUpCopy(UnsavedWrites &writes, QObject *parent = nullptr);

    UseDay *day() const { return m_day; }
    void setDay(UseDay *day);
    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    QVariant trackers() const { return m_trackers; }
    void setTrackers(const QVariant &trackers);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void copy();

signals:
    void inputsChanged();
    void busyChanged();
    void finished(const QString &message);

private:
    UnsavedWrites *writes();
    void withPrevious();
    void finish(const QString &message);

    UnsavedWrites *m_writes = nullptr;
    QPointer<UseDay> m_day;
    QPointer<UseDays> m_dayList;
    QVariant m_trackers;
    bool m_busy = false;
    QMetaObject::Connection m_waiting;
};

} // namespace morvanta
