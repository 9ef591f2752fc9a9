#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace morvanta {

class UnsavedWrites;

// Records today as a day in the office or a remote day without the window:
// for the reminder's actions and the status icon's menu. The day goes the
// way Today's own office toggle goes (UseDay): a day without a record gets
// the new day record first, then the office flag is set as a change
// operation, so whatever the record already holds stays, and the change is
// journaled until it is on disk. Today, when it shows the day, follows the
// file and shows the change.
class QuickRecord : public QObject {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    // `today` gives the day to record (the local calendar's by default).
    explicit QuickRecord(UnsavedWrites &writes, Today today = {}, QObject *parent = nullptr);

    void record(bool inOffice);

signals:
    // The day's record holds the office flag on disk.
    void recorded(const QString &dateId, bool inOffice);
    // The record could not be read or written; a failed write stays in the
    // log of unsaved changes and is written again later.
    void failed(const QString &dateId);

private:
    UnsavedWrites &m_writes;
    Today m_today;
};

} // namespace morvanta
