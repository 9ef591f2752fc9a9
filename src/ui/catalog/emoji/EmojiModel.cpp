/*
 * Presents the shared emoji catalog to QML as a flat list. The rows hold base forms, taken from
 * the current category or from a search, and the skin tone is applied only when a row is read. A
 * change of category or query therefore goes through refill(), which swaps the rows, while a
 * change of tone just tells views to read the same rows again.
 */
#include "ui/catalog/emoji/EmojiModel.h"

#include "ui/catalog/emoji/EmojiCatalog.h"

#include <QVariantMap>

namespace morvanta {

namespace {

const EmojiCatalog &catalog()
{
    return EmojiCatalog::instance();
}

QString capitalised(QString text)
{
    // Indexing an empty string would be out of bounds.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The hand shown on the skin tone buttons.
int sampleHand()
{
    static const int index = [] {
        for (const int candidate : catalog().search(QStringLiteral("raised hand"))) {
            // Search matches the beginnings of words and may return other emoji too, so the exact
            // name decides. A result of -1 is kept as well, and skinTones() then gives empty
            // samples.
            if (catalog().name(candidate) == QLatin1String("raised hand"))
                return candidate;
        }
        return -1;
    }();
    return index;
}

} // namespace

EmojiModel::EmojiModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Filled directly, without row signals, as no view can be attached during construction.
    m_rows = catalog().categoryEmoji(m_category);
}

int EmojiModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmojiModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case EmojiRole:
        return emojiAt(index.row());
    case NameRole:
        return nameAt(index.row());
    case HasSkinTonesRole:
        // forms() includes the base itself, so a size of 1 means no toned forms.
        return catalog().forms(m_rows[index.row()]).size() > 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> EmojiModel::roleNames() const
{
    return {{EmojiRole, "emoji"}, {NameRole, "name"}, {HasSkinTonesRole, "hasSkinTones"}};
}

QVariantList EmojiModel::categories() const
{
    QVariantList list;
    for (int category = 0; category < catalog().categoryCount(); ++category)
        list.append(QVariantMap{{QStringLiteral("name"), catalog().categoryName(category)},
                                {QStringLiteral("icon"), catalog().categoryIcon(category)}});
    return list;
}

QVariantList EmojiModel::skinTones() const
{
    QVariantList list;
    const int hand = sampleHand();
    for (int tone = 0; tone <= 5; ++tone) {
        const QString name = tone == 0 ? tr("Default skin tone") : capitalised(catalog().toneName(tone));
        list.append(QVariantMap{{QStringLiteral("emoji"), hand < 0 ? QString() : catalog().emoji(catalog().withTone(hand, tone))},
                                {QStringLiteral("name"), name}});
    }
    return list;
}

void EmojiModel::setCategory(int category)
{
    if (category < 0 || category >= catalog().categoryCount() || category == m_category)
        return;
    m_category = category;
    // Handlers of this signal still see the old rows. During a search refill() finds the same
    // results and leaves them, and the new category shows once the query holds no word.
    emit categoryChanged();
    refill();
}

void EmojiModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refill();
}

void EmojiModel::setSkinTone(int tone)
{
    if (tone < 0 || tone > 5 || tone == m_skinTone)
        return;
    m_skinTone = tone;
    emit skinToneChanged();
    // The rows stay, as they are base forms. Whether an emoji has skin tones does not depend on
    // the chosen one, so that role is left out.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {EmojiRole, NameRole});
}

QString EmojiModel::title() const
{
    return m_searching ? tr("Search results") : catalog().categoryName(m_category);
}

QString EmojiModel::emojiAt(int row) const
{
    const int form = shownForm(row);
    return form < 0 ? QString() : catalog().emoji(form);
}

QString EmojiModel::nameAt(int row) const
{
    const int form = shownForm(row);
    return form < 0 ? QString() : catalog().name(form);
}

void EmojiModel::refill()
{
    const bool searching = !EmojiCatalog::words(m_query).isEmpty();
    QList<int> rows = searching ? catalog().search(m_query) : catalog().categoryEmoji(m_category);
    // Both are compared because title() depends on the search state even if the rows are equal.
    // Going from "dog" to "dog " changes neither, so views are left alone.
    if (rows == m_rows && searching == m_searching)
        return;
    // Rows out, rows in, rather than a reset: a view that is still making
    // the delegates of the old rows in the background is told exactly
    // which of them went (after a reset Qt 6.4's views may try to cancel
    // one by an index the model no longer has).
    m_searching = searching;
    // With no rows the last index would be -1, which is not a valid range for beginRemoveRows().
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
    // Sent after both steps, so that count, title and searching are read in their final state.
    emit rowsChanged();
}

int EmojiModel::shownForm(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    // Falls back to the base when the emoji has no form in the chosen tone.
    return catalog().withTone(m_rows[row], m_skinTone);
}

} // namespace morvanta
