import QtQuick
import QtQuick.Templates as T
import Morvanta

// One button of a bordered group of buttons (the theme toggle, the label
// display selector): 12 px space left and right, 6 px above and below,
// 14 px medium-weight caption with an optional 16 px icon 6 px before it.
// The first button of a group has its left corners rounded, the last its
// right ones; every other has a 1 px line at its left. The highlighted
// button takes the selection colours, which stand out from the plain
// background of its neighbours in every theme; the others have muted text
// and half the accent under the pointer.
//
//   SegmentButton { text: qsTr("Text"); highlighted: mode === "text"; position: "last" }
T.AbstractButton {
    id: segment

    property bool highlighted: false
    // "first", "middle" or "last"
    property string position: "middle"
    property string iconName
    property color iconColor: Style.foreground
    // The corner radius of the group inside its border.
    property real cornerRadius: Math.max(0, Style.radiusMd - 1)

    readonly property color fill: highlighted ? Style.selected
                                : hovered ? Style.alpha(Style.accent, 0.5) : "transparent"

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: (position === "first" ? 0 : 1) + 12
    rightPadding: Style.space3
    topPadding: 6
    bottomPadding: 6
    implicitWidth: Math.ceil(implicitContentWidth) + leftPadding + rightPadding
    implicitHeight: Math.round(20 * Style.textScale) + topPadding + bottomPadding
    font.pixelSize: Style.fontSm
    font.weight: Font.Medium

    checkable: false
    checked: highlighted
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: highlighted

    Keys.onReturnPressed: event => { event.accepted = true; segment.clicked() }
    Keys.onEnterPressed: event => { event.accepted = true; segment.clicked() }

    background: Item {
        // The fill, with only the group's outer corners rounded.
        Rectangle {
            objectName: "segmentFill"
            anchors.fill: parent
            radius: segment.position === "middle" ? 0 : segment.cornerRadius
            color: segment.fill
            Rectangle {
                // Squares off the corners on the inner side.
                visible: segment.position !== "middle"
                x: segment.position === "first" ? parent.width / 2 : 0
                width: parent.width / 2
                height: parent.height
                color: segment.fill
            }
        }
        Rectangle {
            objectName: "segmentDivider"
            visible: segment.position !== "first"
            width: 1
            height: parent.height
            color: Style.dark ? Style.input : Style.border
        }
        Rectangle {
            // Keyboard focus.
            anchors.fill: parent
            visible: segment.visualFocus
            radius: segment.position === "middle" ? 0 : segment.cornerRadius
            color: "transparent"
            border.width: 2
            border.color: Style.alpha(Style.ring, 0.5)
        }
    }

    contentItem: IconCaption {
        objectName: "segmentCaption"
        icon: segment.iconName
        text: segment.text
        mode: "icon-text"
        gap: 6
        iconSize: 16
        iconColor: segment.iconColor
        color: segment.highlighted ? Style.selectedForeground
             : segment.hovered ? Style.accentForeground : Style.mutedForeground
        font: segment.font
        Accessible.ignored: true
    }
}
