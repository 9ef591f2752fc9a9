#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace morvanta {

// How the search reads text: into tokens, each folded so that case and
// accents do not count.
//
// - A word is a run of letters, digits and the marks on them. Words joined
//   by one of - _ . / # @ ' ’ : + (or another dash) with nothing between
//   ("ABC-123", "v1.2", "don't") are also one compound token, so "abc-123"
//   finds the ticket and so do "abc" and "123".
// - Han ideographs and kana are one token each: those scripts put no spaces
//   between words. A search for a run of them wants the run itself (see
//   SearchQuery).
// - An emoji (with its variation selector, skin tone, and the emoji joined
//   to it by zero-width joiners) or a flag is one token.
// - Everything else separates tokens. A lone surrogate is a separator.
//
// Folding: compatibility decomposition (NFKD: full-width letters, ligatures),
// combining marks dropped (é → e, Arabic and Hebrew vowel points), Unicode
// case folding (Σ, σ and ς alike), ß and ẞ as "ss", the dotted and dotless
// Turkish i as i, every dash as "-", then NFC. The result is UTF-8, so that
// a prefix of a folded token is a byte prefix.
struct SearchToken {
    enum class Kind : unsigned char { Word, Compound, Ideograph, Emoji };
    Kind kind = Kind::Word;
    // The token's place in the text it was read from, in UTF-16 units.
    int start = 0;
    int end = 0;
    std::string folded;
};

// The folded form of one piece of text (see above), as UTF-8.
std::string foldForSearch(QStringView text);

// Every token of `text` in order; a compound comes right after its last word.
std::vector<SearchToken> searchTokens(QStringView text);

// What is typed into the search field, as terms that all have to be found
// in a day. Nothing typed is an operator: quotes, *, -, OR and the like are
// text like any other (punctuation among it separates words, as in the
// records).
struct SearchQuery {
    struct Term {
        enum class Kind : unsigned char {
            Prefix, // a word or compound: any token that starts with it
            Exact,  // an emoji or one ideograph: that token alone
            Run     // ideographs in a row: the same ideographs in the same order
        };
        Kind kind = Kind::Prefix;
        std::string folded;            // Prefix, Exact
        std::vector<std::string> run;  // Run: each ideograph folded
        friend bool operator==(const Term &, const Term &) = default;
    };
    std::vector<Term> terms;

    // At most this many characters of what is typed are read; the rest is
    // left out (a search of a pasted page still answers at once).
    static constexpr int maxLength = 1000;

    static SearchQuery parse(QStringView typed);
    bool isEmpty() const { return terms.empty(); }
};

// Whether the token is a match for the term, taken alone (a Run term matches
// each of its ideographs; matchRuns() finds the runs themselves).
bool termMatchesToken(const SearchQuery::Term &term, const SearchToken &token);

// The spans of `tokens` (UTF-16 start, end in the text) that match any of
// the terms, runs counted only where the whole run stands in a row; in text
// order, overlapping spans merged. `matched` gets a bit per term found
// (terms past the 64th count as found whenever any span is).
std::vector<std::pair<int, int>> matchSpans(const std::vector<SearchToken> &tokens, const SearchQuery &query,
                                            unsigned long long *matched = nullptr);

} // namespace morvanta
