#pragma once

#include <QString>
#include <QUrl>

namespace morvanta {

// The one rule for addresses the program hands to the system: only http and
// https addresses (scheme in any letter case) with a host. Returns an empty
// text when the address may be opened, else the reason it may not.
QString checkOpenableUrl(const QUrl &url);

// A link as the program builds it (a tracker's base address followed by a
// reference, as typed) read as a browser's address bar reads what is typed
// into it: a space, a lone '%' or a character such as '"', '<', '|' or '{'
// is percent-encoded, not a reason to refuse. Whatever opens a link, or
// hands one on as text (`toString(QUrl::FullyEncoded)`), reads it through
// this, so a copied link is the address a click opens.
QUrl linkUrl(const QString &link);

// Whether `link` read by linkUrl() may be opened (checkOpenableUrl).
bool isOpenableLink(const QString &link);

// The one rule for files the program shows in the file manager: an
// absolute path of an existing file. Returns an empty text when the file may
// be shown, else the reason it may not.
QString checkShowableFile(const QString &path);

// Opens web addresses in the system's browser and shows files in the
// system's file manager.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns an empty text when the address was handed over, else the
    // error text. Addresses refused by checkOpenableUrl() are never handed
    // over.
    virtual QString open(const QUrl &url) = 0;
    // Shows the file selected in its folder (it is never opened or run).
    // Returns an empty text when the request was handed over, else the
    // error text; paths refused by checkShowableFile() are never handed
    // over.
    virtual QString showFile(const QString &path) = 0;
};

} // namespace morvanta
