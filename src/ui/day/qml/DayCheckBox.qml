import QtQuick
import QtQuick.Templates as T
import Morvanta

// A 16 px tick box: a bordered square, filled with the primary colour and
// a tick when checked.
//
//   DayCheckBox { checked: task.completed; onToggled: ... }
T.CheckBox {
    id: box

    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    spacing: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    indicator: Item {
        implicitWidth: 16
        implicitHeight: 16
        FocusRing {
            faceRadius: Style.radiusPlain
            shown: box.visualFocus
        }
        Rectangle {
            anchors.fill: parent
            radius: Style.radiusPlain
            color: box.checked ? Style.primary : Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
            border.width: 1
            border.color: box.checked ? Style.primary : box.visualFocus ? Style.ring : Style.input
        }
        Icon {
            anchors.centerIn: parent
            visible: box.checked
            name: "check"
            size: 14
            color: Style.primaryForeground
        }
    }
    contentItem: Item {}
}
