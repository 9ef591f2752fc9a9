/*
 * Qt's platform macros fix the name at compile time; nothing is detected at run time.
 */
#include "SystemOsInfo.h"

#include <QtGlobal>

namespace morvanta {

QString SystemOsInfo::platformName() const
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

} // namespace morvanta
