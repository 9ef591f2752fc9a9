#pragma once

#include "RecordCatalog.h"
#include "ui/records/HolidayCalendar.h"
#include "ui/records/Holidays.h"
#include "ui/records/UseDays.h"

#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QVariantMap>

namespace morvanta {

class UseDays;

// The public holidays (schema `holidays`, one record per Date id with its
// `name`) as one screen holds them: a list model in date order with the
// roles of RecordCatalog (recordId = the Date id, record, name) and
// `dateId`, `year` ("2025", for sections) and `dateLabel` ("Wed, Dec 25",
// the user's locale); `names` maps each Date id to its name, so a binding
// on names[dateId] follows every change.
//
// Import from a calendar file: importPreview(path) reads the file off the
// UI thread (HolidayCalendar.h) over `importYears` and shows in `preview`
// what it would add; importApply() adds the rows that are not holidays
// yet. Importing the same file again adds nothing.
class UseHolidays : public morvanta::RecordCatalog {
    Q_OBJECT
    QML_ELEMENT
    // Their own signal, emitted once the map holds the new listing: QML
    // bindings hear a signal before any connected slot does, so with
    // recordsChanged they would read the old map.
    Q_PROPERTY(QVariantMap names READ names NOTIFY holidaysChanged)
    Q_PROPERTY(QStringList years READ years NOTIFY holidaysChanged)
    // The years repeating holidays are expanded over: those of `dayList`'s
    // days and the current year, from the first to the last.
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    Q_PROPERTY(QList<int> importYears READ importYears NOTIFY importYearsChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY previewChanged)
    Q_PROPERTY(QVariantList preview READ preview NOTIFY previewChanged)
    Q_PROPERTY(int previewNewCount READ previewNewCount NOTIFY previewChanged)
    Q_PROPERTY(QString message READ message NOTIFY previewChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY previewChanged)
public:
    enum ExtraRole { DateIdRole = FirstFieldRole + 100, YearRole, DateLabelRole };

    explicit UseHolidays(QObject *parent = nullptr);
    explicit UseHolidays(UnsavedWrites &writes, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const HolidayMap &holidayMap() const { return m_holidays; }
    QVariantMap names() const { return m_names; }
    // Years with holidays, oldest first.
    QStringList years() const;

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    QList<int> importYears() const;
    // For tests and callers without a day list: the years to expand over.
    void setImportYears(int firstYear, int lastYear);

    Q_INVOKABLE bool isHoliday(const QString &dateId) const;
    // "" for a date that is not a holiday.
    Q_INVOKABLE QString nameOf(const QString &dateId) const;

    // Stores the holiday (a new one, or a new name for a date that is one);
    // the trimmed name, "Holiday" when empty. `done(ok)` once stored and
    // listed again; false for a text that is not a Date id or a failed write.
    Q_INVOKABLE void add(const QString &dateId, const QString &name, const QJSValue &done = QJSValue());
    // Deletes the holiday's record. `done(ok)`.
    Q_INVOKABLE void remove(const QString &dateId, const QJSValue &done = QJSValue());

    bool previewing() const { return m_previewing; }
    // Rows {dateId, name, dateLabel, duplicate}: duplicate when the date is
    // a holiday already (it is not added again).
    QVariantList preview() const;
    int previewNewCount() const;
    // After a preview: "3 new holidays, 2 already there", or why the file
    // could not be read (failed). After importApply: "Added 3 holidays".
    QString message() const { return m_message; }
    bool failed() const { return m_failed; }

    Q_INVOKABLE void importPreview(const QString &path);
    // Adds the previewed rows that are not holidays yet; `done(ok, added)`.
    Q_INVOKABLE void importApply(const QJSValue &done = QJSValue());
    Q_INVOKABLE void clearPreview();

    // The same for C++ callers.
    void add(const QString &dateId, const QString &name, Done done);
    void remove(const QString &dateId, Done done);
    void importApply(std::function<void(bool ok, int added)> done);

protected:
    // Records named by a real date, in date order.
    bool shows(const Json &record) const override;
    bool before(const Json &a, const Json &b) const override;

signals:
    void holidaysChanged();
    void dayListChanged();
    void importYearsChanged();
    void previewChanged();

private:
    struct PreviewRow {
        CalendarHoliday holiday;
        bool duplicate = false;
    };
    void showPreview(HolidayCalendarRead read);
    // Marks the rows that are holidays already and says so in `message`.
    void markDuplicates();
    // Marks them, leaving `message` as it is.
    void markDuplicatesKeepMessage();

    // The listed holidays, kept as the list changes.
    void takeRecords();

    HolidayMap m_holidays;
    QVariantMap m_names;
    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    int m_firstYear = 0;
    int m_lastYear = 0;
    bool m_yearsSet = false;
    bool m_previewing = false;
    quint64 m_previewSerial = 0;
    std::vector<PreviewRow> m_preview;
    QString m_note;
    QString m_message;
    bool m_failed = false;
};

} // namespace morvanta
