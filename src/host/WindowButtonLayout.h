#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace morvanta {

// Which window buttons the desktop shows and on which side of the title
// bar, in order from left to right on each side. The names are "minimize",
// "maximize" and "close"; a side may be empty.
struct WindowButtonLayout {
    QStringList left;
    QStringList right;

    // What a desktop without such a setting gets: all three at the right.
    static WindowButtonLayout standard() { return {{}, {"minimize", "maximize", "close"}}; }

    bool operator==(const WindowButtonLayout &) const = default;
};

// Reads a desktop's button layout as GNOME writes it
// (org.gnome.desktop.wm.preferences button-layout): the buttons of the left
// side, a colon, those of the right side, each a comma-separated list, for
// example "appmenu:minimize,maximize,close" or "close,minimize:". The value
// may arrive wrapped in D-Bus variants. Names other than the three buttons
// ("appmenu", "menu", "icon", "spacer", unknown ones) are passed over, and a
// button named twice counts where it is named first. Without a colon every
// button is on the left, as GNOME reads it. A value that is no text, or
// names none of the three buttons, gives nothing: the caller keeps its own
// layout then.
std::optional<WindowButtonLayout> decodeButtonLayout(const QVariant &value);

// Where the desktop puts the window buttons. changed() is emitted whenever
// layout() gives a different answer than before.
class WindowButtonLayoutSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual WindowButtonLayout layout() const = 0;

signals:
    void changed();
};

} // namespace morvanta
