#pragma once

#include <QString>
#include <QUrl>

namespace morvanta {

// The one rule for addresses the program hands to the system: only http and
// https addresses (scheme in any letter case) with a host. Returns an empty
// text when the address may be opened, else the reason it may not.
QString checkOpenableUrl(const QUrl &url);

// Opens web addresses in the system's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns an empty text when the address was handed over, else the
    // error text. Addresses refused by checkOpenableUrl() are never handed
    // over.
    virtual QString open(const QUrl &url) = 0;
};

} // namespace morvanta
