#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace morvanta {

// What the emoji picker offers, built once on first use from the emoji table
// (EmojiTable.h) and never changed. An emoji is named by its index in the
// table; the picker lists the base forms (no skin tone) by category in
// Unicode's order and reaches a skin-tone form through withTone() or forms().
//
// Search cuts the query and each emoji's name and keywords into words at
// anything but letters and digits and compares them without case or accents
// ("cafe" finds "café"): every word of the query must begin one of the
// emoji's words. Matches by name come before matches by keyword, each part
// in table order.
class EmojiCatalog {
public:
    static const EmojiCatalog &instance();

    int count() const;
    QString emoji(int index) const;
    QString name(int index) const;
    QStringList keywords(int index) const;
    int category(int index) const;
    // The first and the second skin tone (1..5, 0 = none).
    int firstTone(int index) const;
    int secondTone(int index) const;
    // Index of the form without skin tone; the index itself for a base.
    int base(int index) const;
    bool isBase(int index) const { return base(index) == index; }

    int categoryCount() const;
    QString categoryName(int category) const;
    // A characteristic emoji of the category, for its navigation button.
    QString categoryIcon(int category) const;
    // The base forms of a category, in table order.
    const QList<int> &categoryEmoji(int category) const;

    // The base forms that match the query (see above); none for an empty query.
    QList<int> search(const QString &query) const;

    // The base followed by its skin-tone forms, in table order.
    QList<int> forms(int index) const;
    // The form of the emoji in which every skin tone is `tone` (1..5): the
    // base itself for tone 0 or when there is no such form.
    int withTone(int index, int tone) const;

    // The name of a skin tone modifier (1..5), e.g. "light skin tone".
    QString toneName(int tone) const;

    // Folding used for search: lower case, accents dropped, cut into words.
    static QStringList words(const QString &text);

private:
    EmojiCatalog();

    struct SearchEntry {
        int index;
        QStringList nameWords;
        QStringList keywordWords;
    };

    std::vector<QList<int>> m_categoryEmoji;
    std::vector<int> m_categoryIcon;
    std::vector<QList<int>> m_tonedForms; // per table index: skin-tone forms of a base
    std::vector<SearchEntry> m_searchEntries;
};

} // namespace morvanta
