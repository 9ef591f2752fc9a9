#include "Slugify.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace morvanta {

namespace {

// Unicode default (root locale) full lower-case mapping: U+0130 becomes
// "i" with a combining dot above, the Kelvin sign becomes "k", whatever the
// process locale says.
QString lowerCaseDefault(const QString &text)
{
    if (text.isEmpty())
        return text;
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const auto sourceLength = static_cast<int32_t>(text.size());
    // Lower-casing can lengthen a text (U+0130 takes two units), rarely by
    // much; one retry with the exact size covers every case.
    QString lower(text.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(reinterpret_cast<UChar *>(lower.data()), static_cast<int32_t>(lower.size()),
                                  source, sourceLength, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        lower.resize(length);
        status = U_ZERO_ERROR;
        length = u_strToLower(reinterpret_cast<UChar *>(lower.data()), static_cast<int32_t>(lower.size()), source,
                              sourceLength, "", &status);
    }
    if (U_FAILURE(status))
        return text.toLower(); // Qt's own tables, also locale-independent
    lower.resize(length);
    return lower;
}

bool isSlugChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

} // namespace

QString slugify(const QString &name)
{
    const QString lower = lowerCaseDefault(name).trimmed();
    QString slug;
    slug.reserve(lower.size());
    bool inRun = false;
    for (const QChar c : lower) {
        if (isSlugChar(c)) {
            slug.append(c);
            inRun = false;
        } else if (!inRun) {
            slug.append(u'-');
            inRun = true;
        }
    }
    if (slug.startsWith(u'-'))
        slug.remove(0, 1);
    if (slug.endsWith(u'-'))
        slug.chop(1);
    return slug;
}

QString labelIdBase(const QString &name)
{
    const QString slug = slugify(name);
    return slug.isEmpty() ? QStringLiteral("label") : slug;
}

QString uniqueLabelId(const QString &base, const QSet<QString> &taken)
{
    if (!taken.contains(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + u'-' + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace morvanta
