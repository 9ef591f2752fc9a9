import QtQuick
import Morvanta

// "Copy stand-up": puts the shown day's stand-up summary on the clipboard
// (StandUpCopy: Markdown and plain text) and says so for a few seconds in
// the button's tooltip ("Stand-up copied", "Nothing to copy", or why not),
// which takes no room in the heading. The confirmation is also an alert,
// so a screen reader reads it at once.
//
//   StandUpButton { day: editor.day; dayList: editor.dayList; trackers: trackerList.trackers }
Button {
    id: copyButton

    property alias day: copier.day
    property alias dayList: copier.dayList
    property alias trackers: copier.trackers
    readonly property alias copier: copier
    readonly property alias confirmation: confirmation

    objectName: "standUpButton"
    variant: "ghost"
    size: "icon-sm"
    icon.name: "copy"
    icon.color: Style.purple
    text: qsTr("Copy stand-up")
    enabled: !copier.busy
    onClicked: copier.copy()

    StandUpCopy {
        id: copier
        onFinished: message => {
            confirmation.text = message
            confirmation.shown = true
            hideTimer.restart()
        }
    }
    Timer {
        id: hideTimer
        interval: 2500
        onTriggered: confirmation.shown = false
    }

    Tooltip {
        objectName: "standUpTooltip"
        text: confirmation.shown ? confirmation.text : copyButton.text
        inverted: false
        arrow: true
        distance: 5
        delay: confirmation.shown ? 0 : 300
        shown: confirmation.shown || copyButton.hovered
    }
    // What the tooltip says after a copy, for screen readers.
    Item {
        id: confirmation
        objectName: "standUpConfirmation"
        property string text
        property bool shown: false
        visible: shown
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
