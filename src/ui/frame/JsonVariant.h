#pragma once

#include "storage/Outcome.h"

#include <QVariant>

namespace morvanta {

// Records cross into QML as plain variants: objects become QVariantMap,
// arrays QVariantList, integers qint64, other numbers double, null an
// invalid-free QVariant holding std::nullptr_t.
QVariant jsonToVariant(const Json &value);
Json variantToJson(const QVariant &value);

} // namespace morvanta
