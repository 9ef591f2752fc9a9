#pragma once

#include "UrlOpener.h"

namespace morvanta {

// Hands allowed addresses to QDesktopServices, which starts the system's
// browser.
class DesktopUrlOpener : public UrlOpener {
public:
    QString open(const QUrl &url) override;
};

} // namespace morvanta
