#pragma once

#include "UrlOpener.h"

#include <QList>

namespace morvanta {

// Test double of the URL opener: applies the same rule as the real one and
// records, instead of starting a browser.
class FakeUrlOpener : public UrlOpener {
public:
    QString open(const QUrl &url) override;

    // Every address asked for, allowed or not, oldest first.
    const QList<QUrl> &requested() const { return m_requested; }
    // The addresses that passed the rule and would have been opened.
    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_requested;
    QList<QUrl> m_opened;
};

} // namespace morvanta
