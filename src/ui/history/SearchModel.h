#pragma once

#include "DateRange.h"
#include "ui/records/SearchIndex.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace morvanta {

class DaySearch;
class SettingsContext;
class UnsavedWrites;

// A snippet of `text` around its first match, at most about `width`
// characters, as rich text: each match in <b>, the rest escaped, "…" where
// the text was cut. `plain` gets the same snippet without marks.
QString searchSnippet(const QString &text, const SearchQuery &query, int width, QString *plain = nullptr);

// The search screen's results: one row per day that has every word typed,
// newest first, after the filters (day type, office or remote, labels, a
// range of dates). It searches the session's DaySearch index, which it uses
// (follows the days folder) while `active`. Searches run on the UI thread
// as the query or a filter changes, and again when the index changes.
//
// A row: `dateId`, `dateText` ("Tuesday, July 16, 2024"), `matches` (the
// first few matching items: {caption, text (rich, matches in bold), plain,
// list ("tasks", "blockers", "questions", "notes"), itemId}), `moreCount`
// (matching items not in `matches`) and `accessibleName` (the full date
// first, then how many items match and the first ones' texts).
class SearchModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString dayType READ dayType WRITE setDayType NOTIFY filterChanged)
    // "", "office" or "remote".
    Q_PROPERTY(QString office READ office WRITE setOffice NOTIFY filterChanged)
    Q_PROPERTY(QStringList labelIds READ labelIds WRITE setLabelIds NOTIFY filterChanged)
    Q_PROPERTY(QString from READ from WRITE setFrom NOTIFY filterChanged)
    Q_PROPERTY(QString to READ to WRITE setTo NOTIFY filterChanged)
    // The range as the range picker shows it (History's rules: DateRange.h).
    Q_PROPERTY(QString rangeFrom READ rangeFrom NOTIFY filterChanged)
    Q_PROPERTY(QString rangeTo READ rangeTo NOTIFY filterChanged)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY filterChanged)
    Q_PROPERTY(QString rangeCaption READ rangeCaption NOTIFY filterChanged)
    // The label records (UseLabels.labels): their names are searched too.
    Q_PROPERTY(QVariantList labels READ labels WRITE setLabels NOTIFY labelsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool searched READ searched NOTIFY resultsChanged)
    Q_PROPERTY(int count READ count NOTIFY resultsChanged)
    // "3 days", "1 day", "No day matches." (empty while nothing is typed).
    Q_PROPERTY(QString summary READ summary NOTIFY resultsChanged)
public:
    enum Role { DateIdRole = Qt::UserRole + 1, DateTextRole, MatchesRole, MoreCountRole, AccessibleNameRole };
    static constexpr int shownMatches = 3;

    explicit SearchModel(QObject *parent = nullptr);
    // Outside QML: the index of `writes`, folders from `settings` (may be null).
    SearchModel(UnsavedWrites &writes, SettingsContext *settings, QObject *parent = nullptr);
    ~SearchModel() override;

    void classBegin() override;
    void componentComplete() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString dayType() const { return m_filter.dayType; }
    void setDayType(const QString &type);
    QString office() const;
    void setOffice(const QString &office);
    QStringList labelIds() const { return m_filter.labelIds; }
    void setLabelIds(const QStringList &ids);
    QString from() const { return m_filter.from; }
    void setFrom(const QString &from);
    QString to() const { return m_filter.to; }
    void setTo(const QString &to);
    QVariantList labels() const { return m_labels; }
    void setLabels(const QVariantList &labels);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool ready() const;
    bool searched() const { return !m_parsed.isEmpty(); }
    int count() const { return static_cast<int>(m_results.size()); }
    QString summary() const;

    QString rangeFrom() const;
    QString rangeTo() const;
    bool hasRange() const { return m_range.isSet(); }
    QString rangeCaption() const;
    // A click on a day of the range calendar, and its "Clear".
    Q_INVOKABLE void pickDay(const QString &dateId);
    Q_INVOKABLE void clearRange();

    // The row's first match as {dateId, list, itemId}.
    Q_INVOKABLE QVariantMap target(int row) const;
    // Runs the search now (it runs by itself on every change).
    Q_INVOKABLE void refresh();

signals:
    void queryChanged();
    void filterChanged();
    void labelsChanged();
    void activeChanged();
    void readyChanged();
    void resultsChanged();

private:
    struct Row {
        QString dateText;
        QVariantList matches;
        int moreCount = 0;
        QString accessibleName;
    };
    const Row &rowAt(int row) const;
    void attach();
    void detach();

    QPointer<UnsavedWrites> m_writes;
    QPointer<SettingsContext> m_settings;
    QPointer<DaySearch> m_search;
    bool m_using = false;
    bool m_active = true;
    bool m_completed = false;
    QString m_query;
    SearchQuery m_parsed;
    SearchIndex::Filter m_filter;
    DateRange m_range;
    void setRange(const DateRange &range);
    QVariantList m_labels;
    std::vector<SearchIndex::DayHits> m_results;
    // Made from the index when first asked for; the results are searched
    // again whenever the index changes, so they always refer to it.
    mutable std::vector<std::optional<Row>> m_rows;
};

} // namespace morvanta
