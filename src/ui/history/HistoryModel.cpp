#include "HistoryModel.h"

#include "ui/records/DateFormat.h"

namespace morvanta {

namespace {

QString countText(int count)
{
    return count == 0 ? QStringLiteral("\u2014") : QString::number(count);
}

} // namespace

HistoryModel::HistoryModel(QObject *parent) : QObject(parent) {}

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

QVariantList HistoryModel::shownDays() const
{
    return daySummariesToVariant(m_shown);
}

QVariantList HistoryModel::pageDays() const
{
    QVariantList rows;
    const std::size_t begin = static_cast<std::size_t>(m_page) * PageSize;
    for (std::size_t i = begin; i < m_shown.size() && i < begin + PageSize; ++i) {
        const DaySummary &day = m_shown[i];
        QVariantMap row = daySummaryToVariant(day);
        row.insert(QStringLiteral("dateLabel"), formatDayLabel(day.id));
        row.insert(QStringLiteral("tasksText"),
                   day.taskCount == 0 ? QStringLiteral("\u2014")
                                      : QStringLiteral("%1/%2").arg(day.completedTaskCount).arg(day.taskCount));
        row.insert(QStringLiteral("blockersText"), countText(day.blockerCount));
        row.insert(QStringLiteral("questionsText"), countText(day.questionCount));
        rows.append(row);
    }
    return rows;
}

QString HistoryModel::pageText() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount());
}

void HistoryModel::pickDay(const QString &dateId)
{
    const QDate day = parseDateId(dateId);
    if (!day.isValid() || day > QDate::currentDate())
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
    m_shown = filterDays(m_days, m_range);
    emit shownChanged();
    m_page = 0;
    emit pageChanged();
}

void HistoryModel::setPage(int page)
{
    m_page = page;
    emit pageChanged();
}

} // namespace morvanta
