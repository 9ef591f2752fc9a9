#pragma once

#include "ui/catalog/RulesSource.h"
#include "ui/catalog/UseHolidays.h"
#include "ui/catalog/UsePolicy.h"
#include "ui/records/Attendance.h"
#include "ui/records/DaySummary.h"
#include "ui/records/UseDays.h"

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <unordered_map>
#include <vector>

namespace morvanta {

// What a day of the calendar was. A recorded day is what its record says
// (an absence before the office flag); a day without a record is a public
// holiday, else a weekend (Saturday or Sunday, as the figures count
// weekdays), else nothing.
enum class CalendarDayKind { None, Office, Remote, Sick, Leave, Holiday, Weekend };

// One day of a calendar grid.
struct CalendarDay {
    QDate date; // invalid on a blank place
    CalendarDayKind kind = CalendarDayKind::None;
    bool hasRecord = false;
    bool planned = false; // a record planned ahead: kind is Office or Remote
    int taskCount = 0;
    int completedTaskCount = 0;
    int blockerCount = 0;
    QString holiday; // the holiday's name on a public holiday
    bool isToday = false;
    bool isFuture = false; // after today
    bool isSelected = false;

    friend bool operator==(const CalendarDay &, const CalendarDay &) = default;
};

// The key QML reads ("office", "remote", "sick", "leave", "holiday",
// "weekend", "none").
QString calendarDayKindKey(CalendarDayKind kind);
// The letter a day shows beside its colour: "O", "R", "S", "L", "H", "W";
// a planned day the lower case of its place ("o", "r"); nothing for a day
// without anything.
QString calendarDayLetter(const CalendarDay &day);
// What a screen reader says of a day: its whole date, then what it was and
// its counts: "Tuesday, March 3, 2026, office, 2 tasks, 1 blocker";
// "Thursday, January 7, 2027, planned, office"; "Sunday, March 1, 2026,
// weekend, no record".
QString spokenCalendarDay(const CalendarDay &day);

// The six weeks of the month of `firstOfMonth`, starting on `firstDayOfWeek`
// (1 = Monday … 7 = Sunday): blank places before the 1st and after the
// last day. Always 42 places, so that a grid keeps its height from month to
// month.
std::vector<QDate> calendarMonthPlaces(const QDate &firstOfMonth, int firstDayOfWeek);

// The places of one month as a list model, one row per place: `day` (0 on
// a blank place), `dateId`, `kind`, `letter`, `planned`, `hasRecord`,
// `taskCount`, `completedTaskCount`, `blockerCount`, `holiday`, `isToday`,
// `isFuture`, `isSelected` and `spokenName`. New days keep the rows: only
// the rows that differ report a change, so a view keeps its items.
class CalendarMonthCells : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The months of a calendar come from DayCalendarModel.")
    Q_PROPERTY(QString monthId READ monthId NOTIFY monthChanged)
    Q_PROPERTY(QString label READ label NOTIFY monthChanged)
public:
    enum Role {
        DayRole = Qt::UserRole + 1,
        DateIdRole,
        KindRole,
        LetterRole,
        PlannedRole,
        HasRecordRole,
        TaskCountRole,
        CompletedTaskCountRole,
        BlockerCountRole,
        HolidayRole,
        IsTodayRole,
        IsFutureRole,
        IsSelectedRole,
        SpokenNameRole,
    };
    Q_ENUM(Role)

    explicit CalendarMonthCells(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString monthId() const { return m_monthId; }
    QString label() const { return m_label; }
    const std::vector<CalendarDay> &days() const { return m_days; }
    void setMonth(const QDate &firstOfMonth, std::vector<CalendarDay> days);

signals:
    void monthChanged();

private:
    QString m_monthId;
    QString m_label;
    std::vector<CalendarDay> m_days;
};

// The History calendar: the day records (followed through `dayList`, or set
// as `days`), the public holidays (`holidays`) and the weekend as a month of
// `month` or the twelve months of `yearMonths` (built only while
// `yearShown`). `selected` is the day the keyboard is on; the shown month
// is always the selected day's. `figures` are the shown month's office
// figures as Reports has them (the same functions, holidays and policy):
// [{name, value, description}] under Reports' columns, the label left out.
//
// Weeks start on the locale's first day of the week: that of `localeName`
// ("de_DE"), or the program's locale when it is empty.
class DayCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(morvanta::UseHolidays *holidays READ holidays WRITE setHolidays NOTIFY rulesChanged)
    Q_PROPERTY(morvanta::UsePolicy *policy READ policy WRITE setPolicy NOTIFY rulesChanged)
    Q_PROPERTY(double daysTarget READ daysTarget WRITE setDaysTarget NOTIFY figuresChanged)
    Q_PROPERTY(double weekdaysTarget READ weekdaysTarget WRITE setWeekdaysTarget NOTIFY figuresChanged)
    Q_PROPERTY(QString today READ today WRITE setToday NOTIFY todayChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeChanged)
    Q_PROPERTY(int firstDayOfWeek READ firstDayOfWeek NOTIFY localeChanged)
    Q_PROPERTY(QStringList weekdayHeadings READ weekdayHeadings NOTIFY localeChanged)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY localeChanged)
    Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(bool selectedRecorded READ selectedRecorded NOTIFY selectedChanged)
    Q_PROPERTY(bool selectedInFuture READ selectedInFuture NOTIFY selectedChanged)
    Q_PROPERTY(QString monthId READ monthId NOTIFY shownChanged)
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY shownChanged)
    Q_PROPERTY(int year READ year NOTIFY shownChanged)
    Q_PROPERTY(morvanta::CalendarMonthCells *month READ month CONSTANT)
    Q_PROPERTY(bool yearShown READ yearShown WRITE setYearShown NOTIFY yearShownChanged)
    Q_PROPERTY(QVariantList yearMonths READ yearMonths NOTIFY yearShownChanged)
    Q_PROPERTY(QVariantList figures READ figures NOTIFY figuresChanged)
public:
    explicit DayCalendarModel(QObject *parent = nullptr);

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);
    QVariantList days() const;
    void setDays(const QVariantList &days);
    void setSummaries(std::vector<DaySummary> days);

    UseHolidays *holidays() const { return m_rulesSource.holidays(); }
    void setHolidays(UseHolidays *holidays);
    UsePolicy *policy() const { return m_rulesSource.policy(); }
    void setPolicy(UsePolicy *policy);
    // The rules directly, for callers without those objects.
    void setRules(AttendanceRules rules);

    double daysTarget() const { return m_daysTarget; }
    void setDaysTarget(double target);
    double weekdaysTarget() const { return m_weekdaysTarget; }
    void setWeekdaysTarget(double target);

    // The Date id set, else the clock's when the model was made or the
    // setting was cleared.
    QString today() const;
    void setToday(const QString &today);

    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString &name);
    int firstDayOfWeek() const { return m_firstDayOfWeek; }
    // The weekdays in the grid's order: short ("Sun") and in full ("Sunday").
    QStringList weekdayHeadings() const;
    QStringList weekdayNames() const;

    QString selected() const;
    // A Date id; anything else is ignored.
    void setSelected(const QString &dateId);
    bool selectedRecorded() const;
    bool selectedInFuture() const { return m_selected > m_today; }

    QString monthId() const;
    QString monthLabel() const;
    int year() const { return m_selected.year(); }
    CalendarMonthCells *month() { return &m_month; }

    bool yearShown() const { return m_yearShown; }
    void setYearShown(bool shown);
    // The twelve CalendarMonthCells, January first; empty while not shown.
    QVariantList yearMonths() const;

    QVariantList figures() const { return m_figures; }

    // Moves the selection by days or months (the day kept, or the month's
    // last when it has fewer); to today.
    Q_INVOKABLE void moveDays(int days);
    Q_INVOKABLE void moveMonths(int months);
    Q_INVOKABLE void moveYears(int years) { moveMonths(12 * years); }
    Q_INVOKABLE void goToday();
    // Whether the day has a record.
    Q_INVOKABLE bool isRecorded(const QString &dateId) const;

    // The day as the grid shows it.
    CalendarDay dayAt(const QDate &date) const;

signals:
    void dayListChanged();
    void daysChanged();
    void rulesChanged();
    void todayChanged();
    void localeChanged();
    void selectedChanged();
    void shownChanged();
    void yearShownChanged();
    void figuresChanged();

private:
    void takeRules();
    void takeSummaries();
    void index();
    // Rebuilds the shown month (and year), or only the figures.
    void rebuild();
    void rebuildFigures();
    void fillMonth(CalendarMonthCells &cells, const QDate &firstOfMonth) const;
    void select(const QDate &date);

    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    std::vector<DaySummary> m_days;
    // Julian day -> the summary's place in m_days.
    std::unordered_map<qint64, std::size_t> m_byDay;
    RulesSource m_rulesSource{this, [this] { takeRules(); }};
    AttendanceRules m_rules;
    double m_daysTarget = 0;
    double m_weekdaysTarget = 0;
    QString m_todaySet;
    QDate m_today;
    QString m_localeName;
    QLocale m_locale;
    int m_firstDayOfWeek = 7;
    QDate m_selected;
    CalendarMonthCells m_month;
    bool m_yearShown = false;
    QList<CalendarMonthCells *> m_yearMonths;
    int m_builtYear = 0;
    QVariantList m_figures;
};

} // namespace morvanta
