#include "DesktopUrlOpener.h"

#include <QDesktopServices>

namespace morvanta {

QString DesktopUrlOpener::open(const QUrl &url)
{
    if (QString refused = checkOpenableUrl(url); !refused.isEmpty())
        return refused;
    if (!QDesktopServices::openUrl(url))
        return QStringLiteral("The system could not open %1").arg(url.toDisplayString());
    return {};
}

} // namespace morvanta
