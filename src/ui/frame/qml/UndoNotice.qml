import QtQuick
import Morvanta

// A short line after a change that is easy to regret (a deletion, an
// import): what was done and an Undo button. It goes when the person
// dismisses it or the change can no longer be taken back.
//
//   UndoNotice { shown: …; text: day.undoText; onUndo: day.undo(); onDismissed: … }
Rectangle {
    id: notice

    property bool shown: false
    property string text: ""

    signal undo()
    signal dismissed()

    visible: shown
    implicitHeight: shown ? Math.max(message.implicitHeight, buttons.implicitHeight) + 2 * Style.space2 : 0
    // Opaque, with the tint on top: it may be drawn over a screen.
    color: Style.background
    radius: Style.radiusMd

    Rectangle {
        anchors.fill: parent
        color: Style.alpha(Style.blue, Style.dark ? 0.2 : 0.1)
        border.width: 1
        border.color: Style.alpha(Style.blue, 0.5)
        radius: Style.radiusMd
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice.text

    Text {
        id: message
        objectName: "undoText"
        x: Style.space3
        anchors.verticalCenter: parent.verticalCenter
        width: buttons.x - x - Style.space2
        text: notice.text
        font.pixelSize: Style.fontSm
        color: Style.foreground
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    Row {
        id: buttons
        x: parent.width - width - Style.space2
        anchors.verticalCenter: parent.verticalCenter
        spacing: Style.space1

        Button {
            objectName: "undoButton"
            variant: "outline"
            size: "xs"
            labelMode: "text"
            text: qsTr("Undo")
            onClicked: notice.undo()
        }
        Button {
            objectName: "dismissUndoButton"
            variant: "ghost"
            size: "icon-xs"
            icon.name: "x"
            text: qsTr("Dismiss")
            onClicked: notice.dismissed()
        }
    }
}
