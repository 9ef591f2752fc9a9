#include "SearchText.h"

#include <QChar>

#include <algorithm>

namespace morvanta {

namespace {

enum class Class { Separator, Word, Mark, Ideograph, Emoji, EmojiModifier, Joiner, ZeroWidthJoiner, Flag };

// What a lone surrogate reads as: no code point at all, a separator.
constexpr char32_t loneSurrogate = 0x110000;

// The code point at `at` and its length in UTF-16 units; a lone surrogate
// is loneSurrogate, of length 1.
char32_t codePointAt(QStringView text, qsizetype at, int &length)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    length = 1;
    if (c.isSurrogate())
        return loneSurrogate;
    return c.unicode();
}

bool isDash(char32_t c)
{
    return (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0xFE63 || c == 0xFF0D;
}

Class classOf(char32_t c)
{
    if (c == loneSurrogate)
        return Class::Separator;
    if (c < 0x80) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return Class::Word;
        switch (c) {
        case '-': case '_': case '.': case '/': case '#': case '@': case '\'': case ':': case '+':
            return Class::Joiner;
        default:
            return Class::Separator;
        }
    }
    if (c == 0x200D)
        return Class::ZeroWidthJoiner;
    if (c == 0x2019 || isDash(c))
        return Class::Joiner;
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return Class::Flag;
    if (c >= 0x1F3FB && c <= 0x1F3FF)
        return Class::EmojiModifier;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Class::Mark;
    case QChar::Symbol_Other:
        return Class::Emoji;
    default:
        break;
    }
    if (QChar::isLetterOrNumber(c)) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana)
            return Class::Ideograph;
        return Class::Word;
    }
    return Class::Separator;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string foldForSearch(QStringView text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (QChar c : text) {
            char b = static_cast<char>(c.unicode());
            out += (b >= 'A' && b <= 'Z') ? static_cast<char>(b + ('a' - 'A')) : b;
        }
        return out;
    }
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (qsizetype at = 0; at < decomposed.size();) {
        int length = 1;
        const char32_t c = codePointAt(decomposed, at, length);
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            bare.append(decomposed.mid(at, length));
        at += length;
    }
    const QString folded = bare.toCaseFolded();
    QString mapped;
    mapped.reserve(folded.size());
    for (QChar c : folded) {
        const char16_t u = c.unicode();
        if (u == 0x00DF || u == 0x1E9E)
            mapped += QLatin1String("ss");
        else if (u == 0x0131)
            mapped += QLatin1Char('i');
        else if (isDash(u))
            mapped += QLatin1Char('-');
        else
            mapped += c;
    }
    const QString composed = mapped.normalized(QString::NormalizationForm_C);
    for (qsizetype at = 0; at < composed.size();) {
        int length = 1;
        appendUtf8(out, codePointAt(composed, at, length));
        at += length;
    }
    return out;
}

std::vector<SearchToken> searchTokens(QStringView text)
{
    std::vector<SearchToken> tokens;
    const qsizetype size = text.size();
    qsizetype at = 0;
    // The compound being read: where its first word starts, and how many
    // words it has so far.
    qsizetype groupStart = -1;
    int groupWords = 0;
    auto classAt = [&](qsizetype where, int &length) {
        return where < size ? classOf(codePointAt(text, where, length)) : (length = 0, Class::Separator);
    };
    auto closeGroup = [&](qsizetype end) {
        if (groupWords >= 2) {
            SearchToken token{SearchToken::Kind::Compound, int(groupStart), int(end), {}};
            token.folded = foldForSearch(text.sliced(groupStart, end - groupStart));
            tokens.push_back(std::move(token));
        }
        groupStart = -1;
        groupWords = 0;
    };
    while (at < size) {
        int length = 1;
        const Class kind = classAt(at, length);
        if (kind == Class::Word) {
            const qsizetype start = at;
            at += length;
            for (;;) {
                int next = 0;
                const Class following = classAt(at, next);
                if (following != Class::Word && following != Class::Mark)
                    break;
                at += next;
            }
            tokens.push_back({SearchToken::Kind::Word, int(start), int(at), foldForSearch(text.sliced(start, at - start))});
            if (groupStart < 0)
                groupStart = start;
            ++groupWords;
            // Joined on to the next word: the compound goes on.
            int joinerLength = 0, wordLength = 0;
            if (classAt(at, joinerLength) == Class::Joiner && classAt(at + joinerLength, wordLength) == Class::Word) {
                at += joinerLength;
                continue;
            }
            closeGroup(at);
            continue;
        }
        if (kind == Class::Ideograph) {
            const qsizetype start = at;
            at += length;
            for (int next = 0; classAt(at, next) == Class::Mark;)
                at += next;
            tokens.push_back({SearchToken::Kind::Ideograph, int(start), int(at), foldForSearch(text.sliced(start, at - start))});
            continue;
        }
        if (kind == Class::Emoji || kind == Class::Flag) {
            const qsizetype start = at;
            at += length;
            int next = 0;
            if (kind == Class::Flag) {
                if (classAt(at, next) == Class::Flag)
                    at += next;
            } else {
                for (;;) {
                    const Class following = classAt(at, next);
                    if (following == Class::Mark || following == Class::EmojiModifier) {
                        at += next;
                        continue;
                    }
                    int after = 0;
                    if (following == Class::ZeroWidthJoiner && classAt(at + next, after) == Class::Emoji) {
                        at += next + after;
                        continue;
                    }
                    break;
                }
            }
            tokens.push_back({SearchToken::Kind::Emoji, int(start), int(at), foldForSearch(text.sliced(start, at - start))});
            continue;
        }
        at += length;
    }
    return tokens;
}

SearchQuery SearchQuery::parse(QStringView typed)
{
    SearchQuery query;
    const std::vector<SearchToken> tokens = searchTokens(typed.first(std::min<qsizetype>(typed.size(), maxLength)));
    std::vector<int> starts; // where each term's text starts
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const SearchToken &token = tokens[i];
        if (token.folded.empty())
            continue;
        switch (token.kind) {
        case SearchToken::Kind::Compound:
            // Takes the place of its words.
            while (!starts.empty() && starts.back() >= token.start) {
                starts.pop_back();
                query.terms.pop_back();
            }
            query.terms.push_back({Term::Kind::Prefix, token.folded, {}});
            starts.push_back(token.start);
            break;
        case SearchToken::Kind::Ideograph: {
            Term term{Term::Kind::Exact, token.folded, {}};
            std::size_t last = i;
            while (last + 1 < tokens.size() && tokens[last + 1].kind == SearchToken::Kind::Ideograph &&
                   tokens[last + 1].start == tokens[last].end)
                ++last;
            if (last > i) {
                term.kind = Term::Kind::Run;
                term.folded.clear();
                for (std::size_t k = i; k <= last; ++k)
                    term.run.push_back(tokens[k].folded);
            }
            query.terms.push_back(std::move(term));
            starts.push_back(token.start);
            i = last;
            break;
        }
        case SearchToken::Kind::Emoji:
        case SearchToken::Kind::Word:
            query.terms.push_back({Term::Kind::Prefix, token.folded, {}});
            starts.push_back(token.start);
            break;
        }
    }
    // The same term twice asks nothing more.
    std::vector<Term> unique;
    for (Term &term : query.terms)
        if (std::find(unique.begin(), unique.end(), term) == unique.end())
            unique.push_back(std::move(term));
    query.terms = std::move(unique);
    return query;
}

bool termMatchesToken(const SearchQuery::Term &term, const SearchToken &token)
{
    switch (term.kind) {
    case SearchQuery::Term::Kind::Prefix:
        return startsWith(token.folded, term.folded);
    case SearchQuery::Term::Kind::Exact:
        return token.folded == term.folded;
    case SearchQuery::Term::Kind::Run:
        return std::find(term.run.begin(), term.run.end(), token.folded) != term.run.end();
    }
    return false;
}

std::vector<std::pair<int, int>> matchSpans(const std::vector<SearchToken> &tokens, const SearchQuery &query,
                                            unsigned long long *matched)
{
    std::vector<std::pair<int, int>> spans;
    unsigned long long found = 0;
    for (std::size_t t = 0; t < query.terms.size(); ++t) {
        const SearchQuery::Term &term = query.terms[t];
        const unsigned long long bit = t < 64 ? 1ULL << t : 0;
        if (term.kind != SearchQuery::Term::Kind::Run) {
            for (const SearchToken &token : tokens) {
                if (termMatchesToken(term, token)) {
                    spans.emplace_back(token.start, token.end);
                    found |= bit;
                }
            }
            continue;
        }
        const std::size_t n = term.run.size();
        for (std::size_t i = 0; i + n <= tokens.size(); ++i) {
            bool whole = true;
            for (std::size_t k = 0; k < n && whole; ++k) {
                const SearchToken &token = tokens[i + k];
                whole = token.kind == SearchToken::Kind::Ideograph && token.folded == term.run[k] &&
                        (k == 0 || token.start == tokens[i + k - 1].end);
            }
            if (whole) {
                spans.emplace_back(tokens[i].start, tokens[i + n - 1].end);
                found |= bit;
            }
        }
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto &span : spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    if (matched) {
        if (query.terms.size() > 64 && !merged.empty())
            found = ~0ULL;
        *matched = found;
    }
    return merged;
}

} // namespace morvanta
