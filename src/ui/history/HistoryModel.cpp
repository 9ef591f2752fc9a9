#include "HistoryModel.h"
#include "ui/records/DayClock.h"

#include "ui/records/DateFormat.h"
#include "ui/records/DayFormat.h"

#include <algorithm>

namespace morvanta {

namespace {

QString countText(int count)
{
    return count == 0 ? QStringLiteral("\u2014") : QString::number(count);
}

QString countPhrase(int count, const QString &one, const QString &many, const QString &none)
{
    return count == 0 ? none : count == 1 ? one : many.arg(count);
}

} // namespace

QString spokenDaySummary(const DaySummary &day)
{
    const QStringList parts{
        day.isInOffice() ? QStringLiteral("Office") : QStringLiteral("Remote"),
        day.taskCount == 0 ? QStringLiteral("no tasks")
                           : QStringLiteral("%1 of %2 %3 completed")
                                 .arg(day.completedTaskCount)
                                 .arg(day.taskCount)
                                 .arg(day.taskCount == 1 ? QStringLiteral("task") : QStringLiteral("tasks")),
        countPhrase(day.blockerCount, QStringLiteral("1 blocker"), QStringLiteral("%1 blockers"),
                    QStringLiteral("no blockers")),
        countPhrase(day.questionCount, QStringLiteral("1 question"), QStringLiteral("%1 questions"),
                    QStringLiteral("no questions")),
        day.hasNotes ? QStringLiteral("notes") : QStringLiteral("no notes"),
    };
    return parts.join(QStringLiteral(", "));
}

HistoryModel::HistoryModel(QObject *parent) : QAbstractListModel(parent) {}

void HistoryModel::setDayList(UseDays *dayList)
{
    if (dayList == m_dayList)
        return;
    disconnect(m_followed);
    m_dayList = dayList;
    if (dayList) {
        m_followed = connect(dayList, &UseDays::daysChanged, this, [this] {
            if (m_dayList->followedFolder())
                refreshSummaries(m_dayList->summaries());
            else
                setSummaries(m_dayList->summaries());
        });
    }
    emit dayListChanged();
    setSummaries(dayList ? dayList->summaries() : std::vector<DaySummary>{});
}

QVariantList HistoryModel::days() const
{
    return daySummariesToVariant(m_days);
}

void HistoryModel::setDays(const QVariantList &days)
{
    setSummaries(daySummariesFromVariant(days));
}

void HistoryModel::setSummaries(std::vector<DaySummary> days)
{
    m_days = std::move(days);
    emit daysChanged();
    refilter();
}

void HistoryModel::refreshSummaries(std::vector<DaySummary> days)
{
    if (days == m_days)
        return;
    m_days = std::move(days);
    emit daysChanged();
    std::vector<DaySummary> shown = filterDays(m_days, m_range);
    const int pages = static_cast<int>((shown.size() + PageSize - 1) / PageSize);
    const int page = std::clamp(m_page, 0, std::max(0, pages - 1));
    const auto rowsOf = [](const std::vector<DaySummary> &list, int index) {
        const auto begin = std::min(list.size(), static_cast<std::size_t>(index) * PageSize);
        const auto end = std::min(list.size(), begin + PageSize);
        return std::vector<DaySummary>(list.begin() + static_cast<std::ptrdiff_t>(begin),
                                       list.begin() + static_cast<std::ptrdiff_t>(end));
    };
    if (page == m_page && rowsOf(shown, page) == rowsOf(m_shown, m_page)) {
        // The rows on show stay as they are (and so do their delegates).
        m_shown = std::move(shown);
    } else {
        beginResetModel();
        m_shown = std::move(shown);
        m_page = page;
        endResetModel();
    }
    emit shownChanged();
    emit pageChanged();
}

QString HistoryModel::rangeFrom() const
{
    return dateIdOf(m_range.from);
}

QString HistoryModel::rangeTo() const
{
    return m_range.isSet() ? dateIdOf(m_range.to) : QString();
}

QString HistoryModel::rangeCaption() const
{
    return formatDateRange(m_range.from, m_range.to);
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const std::size_t begin = pageBegin();
    return begin < m_shown.size() ? static_cast<int>(std::min<std::size_t>(PageSize, m_shown.size() - begin)) : 0;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DaySummary &day = m_shown[pageBegin() + static_cast<std::size_t>(index.row())];
    switch (role) {
    case DateLabelRole:
        return formatDayLabel(day.id);
    case TasksTextRole:
        return day.taskCount == 0 ? QStringLiteral("\u2014")
                                  : QStringLiteral("%1/%2").arg(day.completedTaskCount).arg(day.taskCount);
    case BlockersTextRole:
        return countText(day.blockerCount);
    case QuestionsTextRole:
        return countText(day.questionCount);
    case SpokenDateRole:
        return formatSpokenDate(day.id);
    case SpokenSummaryRole:
        return spokenDaySummary(day);
    default:
        return DaySummaryModel::summaryData(day, role);
    }
}

QHash<int, QByteArray> HistoryModel::roleNames() const
{
    QHash<int, QByteArray> names = DaySummaryModel::summaryRoleNames();
    names.insert({
        {DateLabelRole, "dateLabel"},
        {TasksTextRole, "tasksText"},
        {BlockersTextRole, "blockersText"},
        {QuestionsTextRole, "questionsText"},
        {SpokenDateRole, "spokenDate"},
        {SpokenSummaryRole, "spokenSummary"},
    });
    return names;
}

QString HistoryModel::pageText() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount());
}

void HistoryModel::pickDay(const QString &dateId)
{
    const QDate day = parseDateId(dateId);
    if (!day.isValid() || day > DayClock::now().date())
        return;
    setRange(nextRange(m_range, day));
}

void HistoryModel::setRange(const QString &from, const QString &to)
{
    const QDate start = parseDateId(from);
    setRange(start.isValid() ? DateRange{start, parseDateId(to)} : DateRange{});
}

void HistoryModel::setRange(const DateRange &range)
{
    m_range = range.isSet() ? orderedRange(range) : DateRange{};
    emit rangeChanged();
    refilter();
}

void HistoryModel::newer()
{
    if (canGoNewer())
        setPage(m_page - 1);
}

void HistoryModel::older()
{
    if (canGoOlder())
        setPage(m_page + 1);
}

void HistoryModel::refilter()
{
    beginResetModel();
    m_shown = filterDays(m_days, m_range);
    m_page = 0;
    endResetModel();
    emit shownChanged();
    emit pageChanged();
}

void HistoryModel::setPage(int page)
{
    beginResetModel();
    m_page = page;
    endResetModel();
    emit pageChanged();
}

} // namespace morvanta
