#pragma once

#include "ColorSchemeSource.h"

namespace morvanta {

// Test double of the colour-scheme preference: the test sets it, and
// changed() follows as it would from the desktop.
class FakeColorScheme : public ColorSchemeSource {
    Q_OBJECT
public:
    explicit FakeColorScheme(bool dark = false, QObject *parent = nullptr) : ColorSchemeSource(parent), m_dark(dark) {}

    bool prefersDark() const override { return m_dark; }

    void setPrefersDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        emit changed();
    }

private:
    bool m_dark;
};

} // namespace morvanta
