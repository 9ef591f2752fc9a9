#include "SearchModel.h"

#include "ui/frame/AppContext.h"
#include "ui/frame/SettingsContext.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/records/DateFormat.h"
#include "ui/records/DayFormat.h"
#include "ui/records/DayRecord.h"
#include "ui/records/DaySearch.h"

namespace morvanta {

namespace {

QString captionOf(SearchIndex::FieldKind kind)
{
    switch (kind) {
    case SearchIndex::FieldKind::Title:
        return QObject::tr("Task");
    case SearchIndex::FieldKind::Ticket:
        return QObject::tr("Ticket");
    case SearchIndex::FieldKind::Epic:
        return QObject::tr("Epic");
    case SearchIndex::FieldKind::Labels:
        return QObject::tr("Labels");
    case SearchIndex::FieldKind::TaskNotes:
        return QObject::tr("Task notes");
    case SearchIndex::FieldKind::Blocker:
        return QObject::tr("Blocker");
    case SearchIndex::FieldKind::Question:
        return QObject::tr("Question");
    case SearchIndex::FieldKind::Notes:
        return QObject::tr("Notes");
    }
    return {};
}

QString listOf(SearchIndex::FieldKind kind)
{
    switch (kind) {
    case SearchIndex::FieldKind::Blocker:
        return QStringLiteral("blockers");
    case SearchIndex::FieldKind::Question:
        return QStringLiteral("questions");
    case SearchIndex::FieldKind::Notes:
        return QStringLiteral("notes");
    default:
        return QStringLiteral("tasks");
    }
}

bool isTaskDetail(SearchIndex::FieldKind kind)
{
    return kind == SearchIndex::FieldKind::Ticket || kind == SearchIndex::FieldKind::Epic ||
           kind == SearchIndex::FieldKind::Labels || kind == SearchIndex::FieldKind::TaskNotes;
}

} // namespace

QString searchSnippet(const QString &text, const SearchQuery &query, int width, QString *plain)
{
    const std::vector<SearchToken> tokens = searchTokens(text);
    const std::vector<std::pair<int, int>> spans = matchSpans(tokens, query);
    int start = 0;
    int end = static_cast<int>(text.size());
    if (end > width) {
        // Some words of context before the first match, then as much as fits.
        const int first = spans.empty() ? 0 : spans.front().first;
        start = std::max(0, first - width / 3);
        if (start > 0) {
            const int space = static_cast<int>(text.lastIndexOf(QLatin1Char(' '), first));
            if (space >= start)
                start = space + 1;
            else if (text[start].isLowSurrogate())
                ++start;
        }
        end = std::min(end, start + width);
        if (end < text.size()) {
            const int space = static_cast<int>(text.lastIndexOf(QLatin1Char(' '), end));
            if (space > first && space > start)
                end = space;
            else if (text[end - 1].isHighSurrogate())
                --end;
        }
    }
    QString rich;
    QString bare;
    if (start > 0) {
        rich += QChar(0x2026);
        bare += QChar(0x2026);
    }
    int at = start;
    for (const auto &[from, to] : spans) {
        if (to <= start || from >= end)
            continue;
        const int a = std::max(from, start);
        const int b = std::min(to, end);
        if (a > at) {
            rich += text.mid(at, a - at).toHtmlEscaped();
            bare += text.mid(at, a - at);
        }
        rich += QStringLiteral("<b>") + text.mid(a, b - a).toHtmlEscaped() + QStringLiteral("</b>");
        bare += text.mid(a, b - a);
        at = b;
    }
    if (end > at) {
        rich += text.mid(at, end - at).toHtmlEscaped();
        bare += text.mid(at, end - at);
    }
    if (end < text.size()) {
        rich += QChar(0x2026);
        bare += QChar(0x2026);
    }
    rich.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    bare.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (plain)
        *plain = bare;
    return rich;
}

SearchModel::SearchModel(QObject *parent) : QAbstractListModel(parent) {}

SearchModel::SearchModel(UnsavedWrites &writes, SettingsContext *settings, QObject *parent)
    : QAbstractListModel(parent), m_writes(&writes), m_settings(settings)
{
    m_completed = true;
    attach();
}

SearchModel::~SearchModel()
{
    detach();
}

void SearchModel::classBegin()
{
    if (AppContext *app = AppContext::ofObject(this)) {
        m_writes = &app->writes();
        m_settings = &app->settings();
    }
}

void SearchModel::componentComplete()
{
    m_completed = true;
    attach();
}

void SearchModel::attach()
{
    if (!m_completed || !m_active || m_using || !m_writes)
        return;
    DaySearch &search = DaySearch::of(*m_writes);
    if (!m_search) {
        m_search = &search;
        connect(m_search, &DaySearch::changed, this, &SearchModel::refresh);
        connect(m_search, &DaySearch::readyChanged, this, &SearchModel::readyChanged);
    }
    m_using = true;
    std::map<QString, QString> names;
    for (const QVariant &label : std::as_const(m_labels)) {
        const QVariantMap map = label.toMap();
        names[map.value(QStringLiteral("id")).toString()] = map.value(QStringLiteral("name")).toString();
    }
    search.setLabels(names);
    search.use(m_settings);
    refresh();
}

void SearchModel::detach()
{
    if (m_using && m_search)
        m_search->release();
    m_using = false;
}

void SearchModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_active)
        attach();
    else
        detach();
    emit activeChanged();
}

bool SearchModel::ready() const
{
    return m_search && m_search->ready();
}

void SearchModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_parsed = SearchQuery::parse(m_query);
    emit queryChanged();
    refresh();
}

void SearchModel::setDayType(const QString &type)
{
    if (type == m_filter.dayType)
        return;
    m_filter.dayType = type;
    emit filterChanged();
    refresh();
}

QString SearchModel::office() const
{
    if (!m_filter.inOffice)
        return {};
    return *m_filter.inOffice ? QStringLiteral("office") : QStringLiteral("remote");
}

void SearchModel::setOffice(const QString &office)
{
    std::optional<bool> flag;
    if (office == QLatin1String("office"))
        flag = true;
    else if (office == QLatin1String("remote"))
        flag = false;
    if (flag == m_filter.inOffice)
        return;
    m_filter.inOffice = flag;
    emit filterChanged();
    refresh();
}

void SearchModel::setLabelIds(const QStringList &ids)
{
    if (ids == m_filter.labelIds)
        return;
    m_filter.labelIds = ids;
    emit filterChanged();
    refresh();
}

void SearchModel::setFrom(const QString &from)
{
    if (from == m_filter.from)
        return;
    m_filter.from = from;
    emit filterChanged();
    refresh();
}

void SearchModel::setTo(const QString &to)
{
    if (to == m_filter.to)
        return;
    m_filter.to = to;
    emit filterChanged();
    refresh();
}

QString SearchModel::rangeFrom() const
{
    return m_range.from.isValid() ? dateIdOf(m_range.from) : QString();
}

QString SearchModel::rangeTo() const
{
    return m_range.to.isValid() ? dateIdOf(m_range.to) : QString();
}

QString SearchModel::rangeCaption() const
{
    return formatDateRange(m_range.from, m_range.to);
}

void SearchModel::pickDay(const QString &dateId)
{
    const QDate day = parseDateId(dateId);
    if (day.isValid())
        setRange(orderedRange(nextRange(m_range, day)));
}

void SearchModel::clearRange()
{
    setRange({});
}

void SearchModel::setRange(const DateRange &range)
{
    if (range == m_range)
        return;
    m_range = range;
    // As History reads a range: from `from` on when it has no other end, or
    // ends on the same day.
    m_filter.from = rangeFrom();
    m_filter.to = m_range.to.isValid() && m_range.to != m_range.from ? rangeTo() : QString();
    emit filterChanged();
    refresh();
}

void SearchModel::setLabels(const QVariantList &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    emit labelsChanged();
    if (m_using && m_search) {
        std::map<QString, QString> names;
        for (const QVariant &label : std::as_const(m_labels)) {
            const QVariantMap map = label.toMap();
            names[map.value(QStringLiteral("id")).toString()] = map.value(QStringLiteral("name")).toString();
        }
        m_search->setLabels(names); // searches again when the names changed
    }
}

void SearchModel::refresh()
{
    beginResetModel();
    m_results.clear();
    if (ready())
        m_results = m_search->index().search(m_parsed, m_filter);
    m_rows.assign(m_results.size(), std::nullopt);
    endResetModel();
    emit resultsChanged();
}

QString SearchModel::summary() const
{
    if (m_parsed.isEmpty())
        return {};
    if (m_results.empty())
        return tr("No day matches.");
    return m_results.size() == 1 ? tr("1 day") : tr("%1 days").arg(m_results.size());
}

const SearchModel::Row &SearchModel::rowAt(int row) const
{
    std::optional<Row> &cached = m_rows[static_cast<std::size_t>(row)];
    if (cached)
        return *cached;
    Row made;
    const SearchIndex &index = m_search->index();
    const SearchIndex::DayHits &hits = m_results[static_cast<std::size_t>(row)];
    const QString dateId = index.dateIdOf(hits.day);
    made.dateText = formatDateSkeleton(parseDateId(dateId), "yMMMMEEEEd");
    QStringList spoken;
    for (std::size_t i = 0; i < hits.fields.size() && made.matches.size() < shownMatches; ++i) {
        const SearchIndex::FieldRef &field = index.field(hits.fields[i]);
        QString plain;
        QString rich = searchSnippet(index.textOf(field), m_parsed, 120, &plain);
        QString caption = captionOf(field.kind);
        if (isTaskDetail(field.kind)) {
            // Which task: its title after the detail.
            SearchIndex::FieldRef title = field;
            title.kind = SearchIndex::FieldKind::Title;
            const QString task = searchSnippet(index.textOf(title), m_parsed, 60);
            QString taskPlain;
            searchSnippet(index.textOf(title), m_parsed, 60, &taskPlain);
            rich += QStringLiteral(" · ") + task;
            plain += QStringLiteral(" · ") + taskPlain;
        }
        const QString itemId = index.itemIdOf(field);
        // A task found by its title and by its ticket shows once.
        bool shown = false;
        for (const QVariant &match : std::as_const(made.matches))
            shown = shown || (!itemId.isEmpty() && match.toMap().value(QStringLiteral("itemId")).toString() == itemId);
        if (shown)
            continue;
        made.matches.append(QVariantMap{{QStringLiteral("caption"), caption},
                                        {QStringLiteral("text"), rich},
                                        {QStringLiteral("plain"), plain},
                                        {QStringLiteral("list"), listOf(field.kind)},
                                        {QStringLiteral("itemId"), itemId}});
        spoken << caption + QStringLiteral(": ") + plain;
    }
    // Items, not fields: a task found twice counts once.
    QStringList items;
    for (std::uint32_t f : hits.fields) {
        const SearchIndex::FieldRef &field = index.field(f);
        const QString key = listOf(field.kind) + QString::number(field.item);
        if (!items.contains(key))
            items << key;
    }
    made.moreCount = std::max(0, static_cast<int>(items.size()) - static_cast<int>(made.matches.size()));
    const QString count = items.size() == 1 ? tr("1 match") : tr("%1 matches").arg(items.size());
    made.accessibleName = made.dateText + QStringLiteral(", ") + count + QStringLiteral(": ") +
                          spoken.join(QStringLiteral("; "));
    cached = std::move(made);
    return *cached;
}

int SearchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_results.size());
}

QVariant SearchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !ready())
        return {};
    if (role == DateIdRole)
        return m_search->index().dateIdOf(m_results[static_cast<std::size_t>(index.row())].day);
    const Row &row = rowAt(index.row());
    switch (role) {
    case DateTextRole:
        return row.dateText;
    case MatchesRole:
        return row.matches;
    case MoreCountRole:
        return row.moreCount;
    case AccessibleNameRole:
    case Qt::DisplayRole:
        return row.accessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchModel::roleNames() const
{
    return {{DateIdRole, "dateId"},
            {DateTextRole, "dateText"},
            {MatchesRole, "matches"},
            {MoreCountRole, "moreCount"},
            {AccessibleNameRole, "accessibleName"}};
}

QVariantMap SearchModel::target(int row) const
{
    if (row < 0 || row >= rowCount() || !ready())
        return {};
    const Row &made = rowAt(row);
    QVariantMap target{{QStringLiteral("dateId"), data(this->index(row), DateIdRole)}};
    if (!made.matches.isEmpty()) {
        const QVariantMap first = made.matches.front().toMap();
        target[QStringLiteral("list")] = first.value(QStringLiteral("list"));
        target[QStringLiteral("itemId")] = first.value(QStringLiteral("itemId"));
    }
    return target;
}

} // namespace morvanta
