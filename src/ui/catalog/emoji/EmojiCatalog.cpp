/*
 * Answers questions about emoji by table index: their texts, categories, skin-tone forms and word
 * matches. The constructor walks the generated table once and files each record either under its
 * category and in the search list or, when it has a base, among the toned forms of that base.
 * Later lookups read these lists or go straight to the table, decoding UTF-8 into a new QString on
 * each call. Category and tone numbers out of range get an empty value or the base form, but an
 * emoji index has to be valid.
 */
#include "ui/catalog/emoji/EmojiCatalog.h"

#include "ui/catalog/emoji/EmojiTable.h"

#include <QHash>

namespace morvanta {

namespace {

QString textOf(std::uint32_t offset)
{
    const std::string_view text = emoji::textAt(offset);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const emoji::EmojiRecord &record(int index)
{
    // Q_ASSERT compiles to nothing in release builds, so the caller must keep the index within 0
    // to recordCount - 1.
    Q_ASSERT(index >= 0 && index < emoji::recordCount);
    return emoji::records[index];
}

// The emoji on each category's navigation button, by name; a category
// without one here shows its first emoji.
const QHash<QString, QString> &categoryIconNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("Smileys & Emotion"), QStringLiteral("grinning face")},
        {QStringLiteral("People & Body"), QStringLiteral("waving hand")},
        {QStringLiteral("Animals & Nature"), QStringLiteral("dog face")},
        {QStringLiteral("Food & Drink"), QStringLiteral("hamburger")},
        {QStringLiteral("Travel & Places"), QStringLiteral("airplane")},
        {QStringLiteral("Activities"), QStringLiteral("soccer ball")},
        {QStringLiteral("Objects"), QStringLiteral("light bulb")},
        {QStringLiteral("Symbols"), QStringLiteral("input symbols")},
        {QStringLiteral("Flags"), QStringLiteral("chequered flag")},
    };
    return names;
}

// Every query word begins one of the words.
bool allWordsBegin(const QStringList &query, const QStringList &words)
{
    // One word may satisfy several query words: "wa wav" matches "waving" alone. An empty query
    // matches everything, so search() turns that away first.
    for (const QString &wanted : query) {
        bool found = false;
        for (const QString &word : words) {
            if (word.startsWith(wanted)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

const EmojiCatalog &EmojiCatalog::instance()
{
    // A function-local static is constructed on the first call, once even when threads race for
    // it.
    static const EmojiCatalog catalog;
    return catalog;
}

EmojiCatalog::EmojiCatalog()
    : m_categoryEmoji(std::size_t(emoji::groupCount))
    , m_categoryIcon(std::size_t(emoji::groupCount), -1)
    , m_tonedForms(std::size_t(emoji::recordCount))
{
    for (int index = 0; index < emoji::recordCount; ++index) {
        const emoji::EmojiRecord &entry = record(index);
        // A toned form is filed under its base only, so it is neither listed in a category nor
        // found by search. A record with tones but base -1 goes on as a base of its own.
        if (entry.base >= 0) {
            m_tonedForms[std::size_t(entry.base)].append(index);
            continue;
        }
        m_categoryEmoji[entry.group].append(index);
        m_searchEntries.push_back({index, words(name(index)), words(keywords(index).join(QLatin1Char(' ')))});
    }
    for (int category = 0; category < emoji::groupCount; ++category) {
        const QString wanted = categoryIconNames().value(categoryName(category));
        const QList<int> &list = m_categoryEmoji[std::size_t(category)];
        for (const int index : list) {
            if (name(index) == wanted) {
                m_categoryIcon[std::size_t(category)] = index;
                break;
            }
        }
        // An empty category keeps -1, which categoryIcon() answers with an empty string.
        if (m_categoryIcon[std::size_t(category)] < 0 && !list.isEmpty())
            m_categoryIcon[std::size_t(category)] = list.first();
    }
}

int EmojiCatalog::count() const
{
    return emoji::recordCount;
}

QString EmojiCatalog::emoji(int index) const
{
    return textOf(record(index).emoji);
}

QString EmojiCatalog::name(int index) const
{
    return textOf(record(index).name);
}

QStringList EmojiCatalog::keywords(int index) const
{
    const QString list = textOf(record(index).keywords);
    // Splitting an empty string would give a list with one empty keyword instead of no keywords.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char('|'));
}

int EmojiCatalog::category(int index) const
{
    return record(index).group;
}

int EmojiCatalog::firstTone(int index) const
{
    return emoji::firstTone(record(index).tones);
}

int EmojiCatalog::secondTone(int index) const
{
    return emoji::secondTone(record(index).tones);
}

int EmojiCatalog::base(int index) const
{
    const int base = record(index).base;
    return base < 0 ? index : base;
}

int EmojiCatalog::categoryCount() const
{
    return emoji::groupCount;
}

QString EmojiCatalog::categoryName(int category) const
{
    if (category < 0 || category >= emoji::groupCount)
        return {};
    return textOf(emoji::groups[category].name);
}

QString EmojiCatalog::categoryIcon(int category) const
{
    if (category < 0 || category >= emoji::groupCount || m_categoryIcon[std::size_t(category)] < 0)
        return {};
    return emoji(m_categoryIcon[std::size_t(category)]);
}

const QList<int> &EmojiCatalog::categoryEmoji(int category) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const QList<int> none;
    if (category < 0 || category >= emoji::groupCount)
        return none;
    return m_categoryEmoji[std::size_t(category)];
}

QList<int> EmojiCatalog::search(const QString &query) const
{
    const QStringList wanted = words(query);
    if (wanted.isEmpty())
        return {};
    QList<int> byName;
    QList<int> byKeywords;
    for (const SearchEntry &entry : m_searchEntries) {
        // The name is tried first and the else keeps an emoji out of both lists. The second test
        // joins name and keywords, so one query word may come from each.
        if (allWordsBegin(wanted, entry.nameWords))
            byName.append(entry.index);
        else if (allWordsBegin(wanted, entry.nameWords + entry.keywordWords))
            byKeywords.append(entry.index);
    }
    return byName + byKeywords;
}

QList<int> EmojiCatalog::forms(int index) const
{
    // Toned forms are stored under the base's index only, so a toned index is first mapped to its
    // base.
    const int first = base(index);
    return QList<int>{first} + m_tonedForms[std::size_t(first)];
}

int EmojiCatalog::withTone(int index, int tone) const
{
    const int first = base(index);
    if (tone < 1 || tone > 5)
        return first;
    for (const int form : m_tonedForms[std::size_t(first)]) {
        const int second = secondTone(form);
        // A form with two tones counts only when both are the same. For tone 3, tones 21 (3 + 6 *
        // 3) fits, while 9 (3 + 6 * 1) mixes tones 3 and 1 and is passed over.
        if (firstTone(form) == tone && (second == 0 || second == tone))
            return form;
    }
    return first;
}

QString EmojiCatalog::toneName(int tone) const
{
    if (tone < 1 || tone > 5)
        return {};
    return textOf(emoji::toneNames[tone - 1]);
}

QStringList EmojiCatalog::words(const QString &text)
{
    // Compatibility decomposition splits "é" into "e" and a combining accent. The accent is
    // skipped below without ending the word, so "café" stays one word, "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QStringList result;
    QString word;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (c.isMark()) {
            continue; // accents of the decomposed letters
        } else if (!word.isEmpty()) {
            result.append(word.toCaseFolded());
            word.clear();
        }
    }
    // The loop stores a word only when a separator follows, so one that runs to the end of the
    // text is stored here.
    if (!word.isEmpty())
        result.append(word.toCaseFolded());
    return result;
}

} // namespace morvanta
