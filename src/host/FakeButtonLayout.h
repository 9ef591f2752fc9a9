#pragma once

#include "WindowButtonLayout.h"

namespace morvanta {

// Test double of the desktop's window button layout: the test sets it, and
// changed() follows as it would from the desktop.
class FakeButtonLayout : public WindowButtonLayoutSource {
    Q_OBJECT
public:
    using WindowButtonLayoutSource::WindowButtonLayoutSource;

    WindowButtonLayout layout() const override { return m_layout; }

    void setLayout(const WindowButtonLayout &layout)
    {
        if (layout == m_layout)
            return;
        m_layout = layout;
        emit changed();
    }

private:
    WindowButtonLayout m_layout = WindowButtonLayout::standard();
};

} // namespace morvanta
