#pragma once

#include <QSet>
#include <QString>

namespace morvanta {

// The id of a label made from its name: lower-cased with the Unicode default
// case mapping (never the user's locale, so "I" is "i" everywhere), trimmed,
// every run of characters other than a-z and 0-9 turned into one "-", and a
// "-" at either end dropped. Letters outside a-z, accented ones included,
// count as separators, so the result may be empty.
QString slugify(const QString &name);

// What a new label's id is made from: the slug of its name, or "label" when
// the name has no letter a-z or digit at all (Arabic, Hebrew or CJK script,
// emoji only), so that such a label is kept under "label", "label-2", ...
QString labelIdBase(const QString &name);

// The first of base, base-2, base-3, ... that is not in `taken`.
QString uniqueLabelId(const QString &base, const QSet<QString> &taken);

} // namespace morvanta
