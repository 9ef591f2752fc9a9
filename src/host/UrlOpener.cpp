#include "UrlOpener.h"

#include <QFileInfo>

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

QUrl linkUrl(const QString &link)
{
    return QUrl(link, QUrl::TolerantMode);
}

bool isOpenableLink(const QString &link)
{
    return checkOpenableUrl(linkUrl(link)).isEmpty();
}

QString checkShowableFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute())
        return QStringLiteral("File not shown: the path is not absolute");
    if (!info.exists() || info.isDir())
        return QStringLiteral("File not shown: there is no such file");
    return {};
}

} // namespace morvanta
