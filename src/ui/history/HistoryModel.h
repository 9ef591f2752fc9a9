#pragma once

#include "DateRange.h"
#include "ui/records/DaySummary.h"
#include "ui/records/DaySummaryModel.h"
#include "ui/records/UseDays.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace morvanta {

// What a screen reader says of a day besides its date: the location and
// the counts, "Office, 2 of 5 tasks completed, 1 blocker, no questions,
// notes".
QString spokenDaySummary(const DaySummary &day);

// The History list's state: the day list (followed through `dayList`, or
// set as `days`), the picked range, the filtered list and its pages of ten;
// its rows are the current page. Replacing the shown list (a new day list, a
// range picked or cleared) goes back to the first page. A day list that
// changed on disk (UseDays::followedFolder) keeps the range and the page
// (the last one when there are fewer now) and resets the rows only when
// those on show change.
class HistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvanta::UseDays *dayList READ dayList WRITE setDayList NOTIFY dayListChanged)
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(bool hasDays READ hasDays NOTIFY daysChanged)
    Q_PROPERTY(QString rangeFrom READ rangeFrom NOTIFY rangeChanged)
    Q_PROPERTY(QString rangeTo READ rangeTo NOTIFY rangeChanged)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY rangeChanged)
    Q_PROPERTY(QString rangeCaption READ rangeCaption NOTIFY rangeChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    Q_PROPERTY(int count READ count NOTIFY pageChanged)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY shownChanged)
    Q_PROPERTY(bool hasPages READ hasPages NOTIFY shownChanged)
    Q_PROPERTY(bool canGoNewer READ canGoNewer NOTIFY pageChanged)
    Q_PROPERTY(bool canGoOlder READ canGoOlder NOTIFY pageChanged)
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
public:
    static constexpr int PageSize = 10;

    // A row: the DaySummary fields (`inOffice` is undefined when the record
    // has none) and the cell texts: `dateLabel` (formatDayLabel),
    // `tasksText` ("—" or "2/5"), `blockersText` and `questionsText` ("—"
    // or the number); for screen readers `spokenDate` (formatSpokenDate)
    // and `spokenSummary` (spokenDaySummary).
    enum Role {
        DateIdRole = DaySummaryModel::DateIdRole,
        InOfficeRole = DaySummaryModel::InOfficeRole,
        TaskCountRole = DaySummaryModel::TaskCountRole,
        CompletedTaskCountRole = DaySummaryModel::CompletedTaskCountRole,
        BlockerCountRole = DaySummaryModel::BlockerCountRole,
        QuestionCountRole = DaySummaryModel::QuestionCountRole,
        HasNotesRole = DaySummaryModel::HasNotesRole,
        DateLabelRole,
        TasksTextRole,
        BlockersTextRole,
        QuestionsTextRole,
        SpokenDateRole,
        SpokenSummaryRole,
    };
    Q_ENUM(Role)

    explicit HistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The number of rows of the current page.
    int count() const { return rowCount(); }

    UseDays *dayList() const { return m_dayList; }
    void setDayList(UseDays *dayList);

    QVariantList days() const;
    void setDays(const QVariantList &days);
    void setSummaries(std::vector<DaySummary> days);
    // The same list as it is now on disk: keeps the range and the page.
    void refreshSummaries(std::vector<DaySummary> days);
    const std::vector<DaySummary> &summaries() const { return m_days; }
    bool hasDays() const { return !m_days.empty(); }

    DateRange range() const { return m_range; }
    QString rangeFrom() const;
    QString rangeTo() const;
    bool hasRange() const { return m_range.isSet(); }
    QString rangeCaption() const;

    const std::vector<DaySummary> &shown() const { return m_shown; }
    int shownCount() const { return static_cast<int>(m_shown.size()); }

    int pageIndex() const { return m_page; }
    int pageCount() const { return (shownCount() + PageSize - 1) / PageSize; }
    bool hasPages() const { return pageCount() > 1; }
    bool canGoNewer() const { return m_page > 0; }
    bool canGoOlder() const { return m_page + 1 < pageCount(); }
    // "Page 2 of 3"
    QString pageText() const;

    // A click on a day of the range calendar. Days after today cannot be
    // picked and are ignored.
    Q_INVOKABLE void pickDay(const QString &dateId);
    // The range as the picker reports it; ends are put in order. An empty or
    // invalid `from` removes the filter; an empty `to` leaves the range open.
    Q_INVOKABLE void setRange(const QString &from, const QString &to);
    void setRange(const DateRange &range);
    Q_INVOKABLE void clearRange() { setRange(DateRange{}); }

    Q_INVOKABLE void newer();
    Q_INVOKABLE void older();

signals:
    void dayListChanged();
    void daysChanged();
    void rangeChanged();
    void shownChanged();
    void pageChanged();

private:
    void refilter();
    void setPage(int page);
    std::size_t pageBegin() const { return static_cast<std::size_t>(m_page) * PageSize; }

    QPointer<UseDays> m_dayList;
    QMetaObject::Connection m_followed;
    std::vector<DaySummary> m_days;
    DateRange m_range;
    std::vector<DaySummary> m_shown;
    int m_page = 0;
};

} // namespace morvanta
