import QtQuick
import Morvanta

// The office switch of the day editor: one bordered group of two buttons,
// "Remote" (house, blue) and "In Office" (office building, orange); the one
// matching `inOffice` is highlighted. A press reports the chosen flag with
// officeChosen(flag), also when that flag is already the day's.
//
// Under it hangs the office panel (OfficePanel, showing `figures`). It opens
// 200 ms after the pointer has entered the switch (leaving sooner cancels
// the opening) or after a button of the switch has taken keyboard focus; it
// closes 100 ms after the pointer has left both the switch and the panel,
// or after the keyboard focus has left the switch while the pointer is on
// neither, or at once on Escape (the focus stays on the button). Touch
// input does not open it.
Item {
    id: toggle

    property bool inOffice: false
    property var figures: null
    readonly property alias panel: panel
    readonly property alias remoteButton: remote
    readonly property alias officeButton: office
    readonly property bool hovered: hover.hovered
    readonly property bool keyboardFocus: remote.visualFocus || office.visualFocus

    signal officeChosen(bool inOffice)

    objectName: "officeToggle"
    // Escape on a button of the switch closes the panel; the buttons leave
    // the key to their parent.
    Keys.onEscapePressed: event => {
        if (panel.visible) {
            event.accepted = true;
            panel.close();
        } else {
            event.accepted = false;
        }
    }
    implicitWidth: group.implicitWidth
    implicitHeight: group.implicitHeight

    Rectangle {
        id: group
        implicitWidth: buttons.implicitWidth + 2
        implicitHeight: buttons.implicitHeight + 2
        radius: Math.min(Style.radiusMd, 10)
        color: "transparent"
        border.width: 1
        border.color: Style.border

        Row {
            id: buttons
            x: 1
            y: 1

            OfficeButton {
                id: remote
                objectName: "remoteButton"
                text: qsTr("Remote")
                iconName: "home"
                iconColor: Style.blue
                highlighted: !toggle.inOffice
                onClicked: toggle.officeChosen(false)
            }
            OfficeButton {
                id: office
                objectName: "inOfficeButton"
                text: qsTr("In Office")
                iconName: "building"
                iconColor: Style.orange
                highlighted: toggle.inOffice
                onClicked: toggle.officeChosen(true)
            }
        }

        HoverHandler {
            id: hover
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        }
    }

    OfficePanel {
        id: panel
        parent: group
        x: group.width - width
        y: group.height + 6
        arrowX: group.width / 2 - x
        figures: toggle.figures
    }

    Timer {
        id: openTimer
        objectName: "officeOpenTimer"
        interval: 200
        onTriggered: panel.open()
    }
    Timer {
        id: closeTimer
        objectName: "officeCloseTimer"
        interval: 100
        onTriggered: {
            if (!toggle.hovered && !panel.hovered && !toggle.keyboardFocus)
                panel.close()
        }
    }

    function pointerOrFocusChanged(wanted) {
        if (wanted) {
            closeTimer.stop()
            if (!panel.opened)
                openTimer.restart()
        } else {
            openTimer.stop()
            if (panel.opened || panel.visible)
                closeTimer.restart()
        }
    }

    onHoveredChanged: pointerOrFocusChanged(hovered)
    onKeyboardFocusChanged: pointerOrFocusChanged(keyboardFocus)
    Connections {
        target: panel
        function onHoveredChanged() {
            if (panel.hovered)
                closeTimer.stop()
            else
                closeTimer.restart()
        }
    }
}
