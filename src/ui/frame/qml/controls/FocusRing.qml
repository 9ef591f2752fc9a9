import QtQuick
import Morvanta

// The keyboard focus mark, in two forms:
//
//   FocusRing { faceRadius: face.radius; shown: control.visualFocus }
//       the halo of fields, selects, buttons and check boxes: a 3 px ring in
//       the focus ring colour at half opacity just outside the target's
//       edge, its corners following the face's radius
//   FocusRing { target: pill; inset: true; faceRadius: 8 }
//       the mark of a header control: a 2 px ring in the full focus ring
//       colour over the target's edge
//
// target      the item the ring surrounds (default: the parent)
// shown       whether the ring is drawn (default: the target's activeFocus)
// faceRadius  the corner radius of the target's face
Rectangle {
    property Item target: parent
    property bool shown: target !== null && target.activeFocus
    property real faceRadius: 0
    property bool inset: false

    readonly property real spread: inset ? 0 : 3

    anchors.fill: target
    anchors.margins: -spread
    radius: faceRadius + spread
    visible: shown
    color: "transparent"
    border.width: inset ? 2 : 3
    border.color: inset ? Style.ring : Style.alpha(Style.ring, 0.5)
}
