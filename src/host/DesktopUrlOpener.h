#pragma once

#include "UrlOpener.h"

namespace morvanta {

// Hands allowed addresses to QDesktopServices, which starts the system's
// browser. Files are shown through the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems, which selects the file); where no
// file manager answers it, the file's folder is opened instead.
class DesktopUrlOpener : public UrlOpener {
public:
    QString open(const QUrl &url) override;
    QString showFile(const QString &path) override;
};

} // namespace morvanta
