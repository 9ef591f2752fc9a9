#include "DayCalendarModel.h"

#include "ui/records/DayClock.h"
#include "Report.h"
#include "ui/records/DateFormat.h"
#include "ui/records/DayFormat.h"

#include <cmath>

namespace morvanta {

namespace {

double usableTarget(double target)
{
    return std::isfinite(target) ? target : 0;
}

QString countText(int count, const char *one, const char *many)
{
    return count == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(count);
}

bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= 6;
}

} // namespace

QString calendarDayKindKey(CalendarDayKind kind)
{
    switch (kind) {
    case CalendarDayKind::Office: return QStringLiteral("office");
    case CalendarDayKind::Remote: return QStringLiteral("remote");
    case CalendarDayKind::Sick: return QStringLiteral("sick");
    case CalendarDayKind::Leave: return QStringLiteral("leave");
    case CalendarDayKind::Holiday: return QStringLiteral("holiday");
    case CalendarDayKind::Weekend: return QStringLiteral("weekend");
    case CalendarDayKind::None: break;
    }
    return QStringLiteral("none");
}

QString calendarDayLetter(const CalendarDay &day)
{
    QString letter;
    switch (day.kind) {
    case CalendarDayKind::Office: letter = QStringLiteral("O"); break;
    case CalendarDayKind::Remote: letter = QStringLiteral("R"); break;
    case CalendarDayKind::Sick: letter = QStringLiteral("S"); break;
    case CalendarDayKind::Leave: letter = QStringLiteral("L"); break;
    case CalendarDayKind::Holiday: letter = QStringLiteral("H"); break;
    case CalendarDayKind::Weekend: letter = QStringLiteral("W"); break;
    case CalendarDayKind::None: break;
    }
    return day.planned ? letter.toLower() : letter;
}

QString spokenCalendarDay(const CalendarDay &day)
{
    if (!day.date.isValid())
        return {};
    QStringList parts{formatSpokenDate(dateIdOf(day.date))};
    if (day.hasRecord) {
        if (day.planned)
            parts << QStringLiteral("planned");
        switch (day.kind) {
        case CalendarDayKind::Office: parts << QStringLiteral("office"); break;
        case CalendarDayKind::Remote: parts << QStringLiteral("remote"); break;
        case CalendarDayKind::Sick: parts << QStringLiteral("sick day"); break;
        case CalendarDayKind::Leave: parts << QStringLiteral("annual leave"); break;
        default: break;
        }
        // A plan has no tasks to speak of until the day comes.
        if (!day.planned || day.taskCount > 0) {
            parts << (day.taskCount == 0 ? QStringLiteral("no tasks") : countText(day.taskCount, "1 task", "%1 tasks"));
            if (day.blockerCount > 0)
                parts << countText(day.blockerCount, "1 blocker", "%1 blockers");
        }
    }
    if (!day.holiday.isEmpty())
        parts << QStringLiteral("public holiday: %1").arg(day.holiday);
    if (!day.hasRecord) {
        if (isWeekend(day.date))
            parts << QStringLiteral("weekend");
        parts << QStringLiteral("no record");
    }
    if (day.isToday)
        parts << QStringLiteral("today");
    return parts.join(QStringLiteral(", "));
}

std::vector<QDate> calendarMonthPlaces(const QDate &firstOfMonth, int firstDayOfWeek)
{
    std::vector<QDate> places(42);
    if (!firstOfMonth.isValid())
        return places;
    const QDate first(firstOfMonth.year(), firstOfMonth.month(), 1);
    const int leading = (first.dayOfWeek() - firstDayOfWeek + 7) % 7;
    const int days = first.daysInMonth();
    for (int day = 1; day <= days; ++day)
        places[static_cast<std::size_t>(leading + day - 1)] = QDate(first.year(), first.month(), day);
    return places;
}

// --- CalendarMonthCells ------------------------------------------------------

CalendarMonthCells::CalendarMonthCells(QObject *parent) : QAbstractListModel(parent) {}

int CalendarMonthCells::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_days.size());
}

QVariant CalendarMonthCells::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarDay &day = m_days[static_cast<std::size_t>(index.row())];
    switch (role) {
    case DayRole: return day.date.isValid() ? day.date.day() : 0;
    case DateIdRole: return day.date.isValid() ? dateIdOf(day.date) : QString();
    case KindRole: return calendarDayKindKey(day.kind);
    case LetterRole: return calendarDayLetter(day);
    case PlannedRole: return day.planned;
    case HasRecordRole: return day.hasRecord;
    case TaskCountRole: return day.taskCount;
    case CompletedTaskCountRole: return day.completedTaskCount;
    case BlockerCountRole: return day.blockerCount;
    case HolidayRole: return day.holiday;
    case IsTodayRole: return day.isToday;
    case IsFutureRole: return day.isFuture;
    case IsSelectedRole: return day.isSelected;
    case SpokenNameRole: return spokenCalendarDay(day);
    default: return {};
    }
}

QHash<int, QByteArray> CalendarMonthCells::roleNames() const
{
    return {
        {DayRole, "day"},
        {DateIdRole, "dateId"},
        {KindRole, "kind"},
        {LetterRole, "letter"},
        {PlannedRole, "planned"},
        {HasRecordRole, "hasRecord"},
        {TaskCountRole, "taskCount"},
        {CompletedTaskCountRole, "completedTaskCount"},
        {BlockerCountRole, "blockerCount"},
        {HolidayRole, "holiday"},
        {IsTodayRole, "isToday"},
        {IsFutureRole, "isFuture"},
        {IsSelectedRole, "isSelected"},
        {SpokenNameRole, "spokenName"},
    };
}

void CalendarMonthCells::setMonth(const QDate &firstOfMonth, std::vector<CalendarDay> days)
{
    const QString monthId = firstOfMonth.isValid() ? dateIdOf(firstOfMonth).left(7) : QString();
    if (monthId != m_monthId) {
        m_monthId = monthId;
        m_label = formatMonthYear(firstOfMonth);
        emit monthChanged();
    }
    if (days.size() != m_days.size()) {
        beginResetModel();
        m_days = std::move(days);
        endResetModel();
        return;
    }
    // Only the span from the first to the last row that differs.
    const int count = static_cast<int>(days.size());
    int first = 0;
    while (first < count && m_days[static_cast<std::size_t>(first)] == days[static_cast<std::size_t>(first)])
        ++first;
    int last = count - 1;
    while (last >= first && m_days[static_cast<std::size_t>(last)] == days[static_cast<std::size_t>(last)])
        --last;
    m_days = std::move(days);
    if (first <= last)
        emit dataChanged(index(first), index(last));
}

// --- DayCalendarModel --------------------------------------------------------

DayCalendarModel::DayCalendarModel(QObject *parent) : QObject(parent)
{
    m_today = DayClock::now().date();
    m_selected = m_today;
    m_firstDayOfWeek = static_cast<int>(m_locale.firstDayOfWeek());
    rebuild();
}

void DayCalendarModel::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_followed);
    m_dayList = dayList;
    if (dayList)
        m_followed = connect(dayList, &UseDays::daysChanged, this, &DayCalendarModel::takeSummaries);
    emit dayListChanged();
    takeSummaries();
}

void DayCalendarModel::takeSummaries()
{
    setSummaries(m_dayList ? m_dayList->summaries() : std::vector<DaySummary>{});
}

QVariantList DayCalendarModel::days() const
{
    return daySummariesToVariant(m_days);
}

void DayCalendarModel::setDays(const QVariantList &days)
{
    setSummaries(daySummariesFromVariant(days));
}

void DayCalendarModel::setSummaries(std::vector<DaySummary> days)
{
    m_days = std::move(days);
    index();
    emit daysChanged();
    rebuild();
    emit selectedChanged(); // whether the selected day is recorded
}

void DayCalendarModel::index()
{
    m_byDay.clear();
    m_byDay.reserve(m_days.size());
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const QDate date = parseDateId(m_days[i].id);
        if (date.isValid())
            m_byDay.emplace(date.toJulianDay(), i);
    }
}

void DayCalendarModel::setHolidays(UseHolidays *holidays)
{
    if (!m_rulesSource.setHolidays(holidays))
        return;
    emit rulesChanged();
    takeRules();
}

void DayCalendarModel::setPolicy(UsePolicy *policy)
{
    if (!m_rulesSource.setPolicy(policy))
        return;
    emit rulesChanged();
    takeRules();
}

void DayCalendarModel::takeRules()
{
    setRules(m_rulesSource.rules());
}

void DayCalendarModel::setRules(AttendanceRules rules)
{
    if (rules == m_rules)
        return;
    m_rules = std::move(rules);
    rebuild();
}

void DayCalendarModel::setDaysTarget(double target)
{
    target = usableTarget(target);
    if (target == m_daysTarget)
        return;
    m_daysTarget = target;
    rebuildFigures();
}

void DayCalendarModel::setWeekdaysTarget(double target)
{
    target = usableTarget(target);
    if (target == m_weekdaysTarget)
        return;
    m_weekdaysTarget = target;
    rebuildFigures();
}

QString DayCalendarModel::today() const
{
    return dateIdOf(m_today);
}

void DayCalendarModel::setToday(const QString &today)
{
    if (today == m_todaySet)
        return;
    m_todaySet = today;
    const QDate parsed = parseDateId(today);
    const QDate date = parsed.isValid() ? parsed : DayClock::now().date();
    const bool selectedToday = m_selected == m_today;
    m_today = date;
    emit todayChanged();
    // A calendar that was on today follows it.
    if (selectedToday)
        select(m_today);
    else
        rebuild();
    emit selectedChanged();
}

void DayCalendarModel::setLocaleName(const QString &name)
{
    if (name == m_localeName)
        return;
    m_localeName = name;
    m_locale = name.isEmpty() ? QLocale() : QLocale(name);
    m_firstDayOfWeek = static_cast<int>(m_locale.firstDayOfWeek());
    emit localeChanged();
    rebuild();
}

QStringList DayCalendarModel::weekdayHeadings() const
{
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << m_locale.standaloneDayName((m_firstDayOfWeek - 1 + i) % 7 + 1, QLocale::ShortFormat);
    return out;
}

QStringList DayCalendarModel::weekdayNames() const
{
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << m_locale.standaloneDayName((m_firstDayOfWeek - 1 + i) % 7 + 1, QLocale::LongFormat);
    return out;
}

QString DayCalendarModel::selected() const
{
    return dateIdOf(m_selected);
}

void DayCalendarModel::setSelected(const QString &dateId)
{
    const QDate date = parseDateId(dateId);
    if (date.isValid())
        select(date);
}

bool DayCalendarModel::selectedRecorded() const
{
    return m_byDay.count(m_selected.toJulianDay()) > 0;
}

bool DayCalendarModel::isRecorded(const QString &dateId) const
{
    const QDate date = parseDateId(dateId);
    return date.isValid() && m_byDay.count(date.toJulianDay()) > 0;
}

QString DayCalendarModel::monthId() const
{
    return dateIdOf(m_selected).left(7);
}

QString DayCalendarModel::monthLabel() const
{
    return formatMonthYear(m_selected);
}

void DayCalendarModel::setYearShown(bool shown)
{
    if (shown == m_yearShown)
        return;
    m_yearShown = shown;
    if (shown)
        rebuild();
    emit yearShownChanged();
}

QVariantList DayCalendarModel::yearMonths() const
{
    QVariantList out;
    if (!m_yearShown)
        return out;
    for (CalendarMonthCells *cells : m_yearMonths)
        out << QVariant::fromValue(cells);
    return out;
}

void DayCalendarModel::moveDays(int days)
{
    select(m_selected.addDays(days));
}

void DayCalendarModel::moveMonths(int months)
{
    // QDate::addMonths keeps the day, or takes the month's last.
    select(m_selected.addMonths(months));
}

void DayCalendarModel::goToday()
{
    select(m_today);
}

void DayCalendarModel::select(const QDate &date)
{
    // Years outside 1–9999 have no Date id.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999 || date == m_selected)
        return;
    const bool otherMonth = date.year() != m_selected.year() || date.month() != m_selected.month();
    const QDate before = m_selected;
    m_selected = date;
    if (otherMonth) {
        rebuild();
        emit shownChanged();
    } else {
        // The same month: only the two places change.
        std::vector<CalendarDay> days = m_month.days();
        for (CalendarDay &day : days) {
            if (day.date == before || day.date == date)
                day.isSelected = day.date == date;
        }
        m_month.setMonth(QDate(date.year(), date.month(), 1), std::move(days));
        if (m_yearShown && !m_yearMonths.isEmpty()) {
            CalendarMonthCells *cells = m_yearMonths[date.month() - 1];
            std::vector<CalendarDay> yearDays = cells->days();
            for (CalendarDay &day : yearDays) {
                if (day.date == before || day.date == date)
                    day.isSelected = day.date == date;
            }
            cells->setMonth(QDate(date.year(), date.month(), 1), std::move(yearDays));
        }
    }
    emit selectedChanged();
}

CalendarDay DayCalendarModel::dayAt(const QDate &date) const
{
    CalendarDay day;
    day.date = date;
    if (!date.isValid())
        return day;
    day.isToday = date == m_today;
    day.isFuture = date > m_today;
    day.isSelected = date == m_selected;
    const QString id = dateIdOf(date);
    if (const auto holiday = m_rules.holidays.find(id); holiday != m_rules.holidays.end())
        day.holiday = holiday->second;
    if (const auto found = m_byDay.find(date.toJulianDay()); found != m_byDay.end()) {
        const DaySummary &summary = m_days[found->second];
        day.hasRecord = true;
        day.planned = summary.planned;
        day.taskCount = summary.taskCount;
        day.completedTaskCount = summary.completedTaskCount;
        day.blockerCount = summary.blockerCount;
        if (!summary.planned && summary.dayType == QLatin1String("sick"))
            day.kind = CalendarDayKind::Sick;
        else if (!summary.planned && summary.dayType == QLatin1String("annual-leave"))
            day.kind = CalendarDayKind::Leave;
        else
            day.kind = summary.isInOffice() ? CalendarDayKind::Office : CalendarDayKind::Remote;
    } else if (!day.holiday.isEmpty()) {
        day.kind = CalendarDayKind::Holiday;
    } else if (isWeekend(date)) {
        day.kind = CalendarDayKind::Weekend;
    }
    return day;
}

void DayCalendarModel::fillMonth(CalendarMonthCells &cells, const QDate &firstOfMonth) const
{
    std::vector<CalendarDay> days;
    days.reserve(42);
    for (const QDate &date : calendarMonthPlaces(firstOfMonth, m_firstDayOfWeek))
        days.push_back(dayAt(date));
    cells.setMonth(firstOfMonth, std::move(days));
}

void DayCalendarModel::rebuild()
{
    const QDate first(m_selected.year(), m_selected.month(), 1);
    fillMonth(m_month, first);
    if (m_yearShown) {
        const bool made = m_yearMonths.isEmpty();
        for (int month = 1; month <= 12; ++month) {
            if (made)
                m_yearMonths << new CalendarMonthCells(this);
            fillMonth(*m_yearMonths[month - 1], QDate(m_selected.year(), month, 1));
        }
        if (made)
            emit yearShownChanged();
    }
    rebuildFigures();
}

void DayCalendarModel::rebuildFigures()
{
    const QString month = monthId();
    const PeriodFigures figures =
        computeMonthFigures(m_days, month, m_rules, m_daysTarget, m_weekdaysTarget, m_today);
    const bool weeks = m_rules.policy.officeDaysPerWeek > 0;
    const QStringList columns = reportColumns(m_daysTarget, m_weekdaysTarget, weeks);
    const QStringList cells = reportCells(monthLabel(), figures, m_daysTarget, m_weekdaysTarget, weeks);
    const QStringList descriptions = reportDescriptions(figures, m_rules.policy, m_daysTarget, m_weekdaysTarget);
    QVariantList out;
    // The first column is the month itself.
    for (qsizetype i = 1; i < columns.size() && i < cells.size(); ++i) {
        out << QVariantMap{{QStringLiteral("name"), columns[i]},
                           {QStringLiteral("value"), cells[i]},
                           {QStringLiteral("description"), i < descriptions.size() ? descriptions[i] : QString()}};
    }
    if (out != m_figures) {
        m_figures = std::move(out);
        emit figuresChanged();
    }
}

} // namespace morvanta
