#include "FakeUrlOpener.h"

namespace morvanta {

QString FakeUrlOpener::open(const QUrl &url)
{
    m_requested.append(url);
    QString refused = checkOpenableUrl(url);
    if (refused.isEmpty())
        m_opened.append(url);
    return refused;
}

QString FakeUrlOpener::showFile(const QString &path)
{
    QString refused = checkShowableFile(path);
    if (refused.isEmpty())
        m_shownFiles.append(path);
    return refused;
}

} // namespace morvanta
