#pragma once

#include "UrlOpener.h"

#include <QList>
#include <QStringList>

namespace morvanta {

// Test double of the URL opener: applies the same rule as the real one and
// records, instead of starting a browser.
class FakeUrlOpener : public UrlOpener {
public:
    QString open(const QUrl &url) override;
    QString showFile(const QString &path) override;

    // Every address asked for, allowed or not, oldest first.
    const QList<QUrl> &requested() const { return m_requested; }
    // The addresses that passed the rule and would have been opened.
    const QList<QUrl> &opened() const { return m_opened; }
    // The files that passed the rule and would have been shown.
    const QStringList &shownFiles() const { return m_shownFiles; }

private:
    QList<QUrl> m_requested;
    QList<QUrl> m_opened;
    QStringList m_shownFiles;
};

} // namespace morvanta
