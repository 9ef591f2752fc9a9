import QtQuick
import Morvanta

// "Copy stand-up": puts the shown day's stand-up summary on the clipboard
// (StandUpCopy: Markdown and plain text) and says so beside the button for
// a few seconds ("Stand-up copied", "Nothing to copy", or why not). The
// confirmation is an alert, so a screen reader reads it at once.
//
//   StandUpButton { day: editor.day; dayList: editor.dayList; trackers: trackerList.trackers }
Row {
    id: standUp

    property alias day: copier.day
    property alias dayList: copier.dayList
    property alias trackers: copier.trackers
    readonly property alias copier: copier
    readonly property alias confirmation: confirmation

    spacing: Style.space1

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

    Button {
        id: copyButton
        objectName: "standUpButton"
        variant: "ghost"
        size: "icon-sm"
        icon.name: "copy"
        icon.color: Style.purple
        text: qsTr("Copy stand-up")
        enabled: !copier.busy
        onClicked: copier.copy()

        Tooltip {
            objectName: "standUpTooltip"
            text: copyButton.text
            inverted: false
            arrow: true
            distance: 5
            delay: 300
            shown: copyButton.hovered
        }
    }
    Text {
        id: confirmation
        objectName: "standUpConfirmation"
        property bool shown: false
        anchors.verticalCenter: copyButton.verticalCenter
        visible: shown
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
        textFormat: Text.PlainText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
