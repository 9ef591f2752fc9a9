#pragma once

#include "storage/Outcome.h"

#include <QVariant>

namespace morvanta {

// Records cross into QML as plain variants: objects become QVariantMap,
// arrays QVariantList, integers qint64, other numbers double, null an
// QVariant holding std::nullptr_t. On the way back a whole-number double
// (all script numbers are doubles) becomes an integer again.
QVariant jsonToVariant(const Json &value);
Json variantToJson(const QVariant &value);

} // namespace morvanta
