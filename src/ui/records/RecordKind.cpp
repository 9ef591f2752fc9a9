#include "RecordKind.h"

#include "DayRecord.h"

namespace morvanta {

RecordClass classifyRecordId(const QString &id)
{
    constexpr qsizetype dateLength = 10; // "YYYY-MM-DD"
    if (id.size() < dateLength)
        return {};
    const QString prefix = id.left(dateLength);
    // parseDateId takes exactly "yyyy-MM-dd" of a real date; its round trip
    // through the written form refuses other digits and signs.
    if (!parseDateId(prefix).isValid())
        return {};
    return {id.size() == dateLength ? RecordKind::Day : RecordKind::Copy, prefix};
}

} // namespace morvanta
