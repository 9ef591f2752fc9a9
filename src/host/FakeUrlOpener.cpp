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

} // namespace morvanta
