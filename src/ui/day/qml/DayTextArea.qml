import QtQuick
import QtQuick.Templates as T
import Morvanta

// A multi-line text field that the user can make taller by dragging the
// grip in its lower right corner. It is at least `minimumHeight` high and
// grows with its text; Enter starts a new line. Tab and Shift+Tab move the
// focus on, as in any form, instead of typing a tab: the keyboard is never
// caught in the box.
//
//   DayTextArea { minimumHeight: 120; placeholderText: qsTr("Notes…") }
Item {
    id: box

    property real minimumHeight: 64
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area
    // The height the user has dragged the box to (0: not dragged).
    property real chosenHeight: 0

    function passFocus(event, forward) {
        const next = area.nextItemInFocusChain(forward);
        if (next && next !== area) {
            event.accepted = true;
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
        }
    }

    implicitWidth: 240
    implicitHeight: Math.max(minimumHeight, chosenHeight, area.implicitHeight)
    opacity: enabled ? 1 : 0.5

    FocusRing {
        faceRadius: face.radius
        shown: area.activeFocus
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: Math.min(Style.radiusMd, 12)
        color: Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
        border.width: 1
        border.color: area.activeFocus ? Style.ring : Style.input
    }

    T.TextArea {
        id: area
        objectName: "textArea"
        anchors.fill: parent
        leftPadding: Style.space3
        rightPadding: Style.space3
        topPadding: Style.space2
        bottomPadding: Style.space2
        wrapMode: TextEdit.Wrap
        font.pixelSize: Style.fontSm
        color: Style.foreground
        selectionColor: Style.alpha(Style.primary, 0.3)
        selectedTextColor: Style.foreground
        placeholderTextColor: Style.mutedForeground
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: placeholderText
        Accessible.multiLine: true
        Keys.onTabPressed: event => box.passFocus(event, true)
        Keys.onBacktabPressed: event => box.passFocus(event, false)

        Text {
            x: area.leftPadding
            y: area.topPadding
            width: area.width - area.leftPadding - area.rightPadding
            visible: area.length === 0 && !area.preeditText
            text: area.placeholderText
            font: area.font
            color: area.placeholderTextColor
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    // The grip: two short diagonal strokes in the corner.
    Item {
        id: grip
        objectName: "resizeGrip"
        width: 14
        height: 14
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Repeater {
            // length of each stroke and how far its centre sits from the corner
            model: [[11, 5.5], [5, 3]]
            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Rectangle {
                required property var modelData
                width: 1.5
                height: modelData[0]
                x: grip.width - modelData[1] - width / 2 // qmllint disable unqualified
                y: grip.height - modelData[1] - height / 2 // qmllint disable unqualified
                rotation: 45
                antialiasing: true
                color: Style.mutedForeground
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeVerCursor
            preventStealing: true
            property real startHeight
            property real startY
            onPressed: mouse => {
                startHeight = box.height
                startY = mapToItem(box, mouse.x, mouse.y).y
            }
            onPositionChanged: mouse => {
                const y = mapToItem(box, mouse.x, mouse.y).y
                box.chosenHeight = Math.max(box.minimumHeight, startHeight + (y - startY))
            }
        }
    }
}
