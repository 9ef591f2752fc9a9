import QtQuick
import QtQuick.Templates as T
import Morvanta

// A floating panel in the popover colours: a 1 px border, medium corners, a
// soft shadow and `padding` inside. It stays open while pressed inside and
// closes on Escape; each user says how presses outside close it.
//
//   Panel { y: button.height + 4; contentItem: RangeCalendar { } }
T.Popup {
    id: panel

    padding: Style.space3
    modal: false
    dim: false
    focus: true
    margins: 0

    implicitWidth: Math.ceil(implicitContentWidth) + leftPadding + rightPadding
    implicitHeight: Math.ceil(implicitContentHeight) + topPadding + bottomPadding

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: face.radius
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Style.radiusMd
            color: Style.popover
            border.width: 1
            border.color: Style.border
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
}
