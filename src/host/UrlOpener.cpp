#include "UrlOpener.h"

namespace morvanta {

QString checkOpenableUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    const bool webScheme = scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!url.isValid() || !webScheme || url.host().isEmpty())
        return QStringLiteral("URL not allowed: only http and https addresses can be opened");
    return {};
}

} // namespace morvanta
