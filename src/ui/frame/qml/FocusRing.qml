import QtQuick
import Morvanta

// The keyboard focus mark of a header control: a 2 px ring in the focus
// ring colour over the control's edge, shown while it has active focus.
Rectangle {
    required property Item target

    anchors.fill: target
    visible: target.activeFocus
    color: "transparent"
    border.width: 2
    border.color: Style.ring
}
