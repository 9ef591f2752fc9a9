import QtQuick
import Morvanta

// A small amber line under a field, or above the editor, about a change
// that came from another computer through the synchronised folder.
//
//   ElsewhereNotice {                       // a field whose value changed there
//       shown: notes.changedElsewhere
//       text: qsTr("The notes were changed on another computer.")
//       choices: true
//       onTakeTheirs: …; onKeepMine: …
//   }
//   ElsewhereNotice { shown: day.refusal !== ""; text: day.refusal; onDismissed: day.clearRefusal() }
//
// With `choices` it offers "Use theirs" and "Keep mine"; without, a close
// button. Screen readers are told at once (an alert).
Rectangle {
    id: notice

    property bool shown: false
    property string text: ""
    property bool choices: false

    signal takeTheirs()
    signal keepMine()
    signal dismissed()

    visible: shown
    implicitHeight: shown && content.item ? content.item.implicitHeight + 2 * Style.space2 : 0
    color: Style.alpha(Style.amber, Style.dark ? 0.2 : 0.12)
    border.width: 1
    border.color: Style.alpha(Style.amber, 0.6)
    radius: Style.radiusMd

    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice.text

    // The line and its buttons are made when the notice first shows: every
    // field that may hear from another computer carries a notice, and
    // almost all of them never show.
    Loader {
        id: content
        anchors.fill: parent
        active: notice.shown || item !== null
        // The outer ids: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5).
        // qmllint disable unqualified
        sourceComponent: Item {
            implicitHeight: Math.max(message.implicitHeight, buttons.implicitHeight)

            Icon {
                id: icon
                x: Style.space2
                anchors.verticalCenter: parent.verticalCenter
                name: "alert"
                size: 16
                color: Style.amber600
            }
            Text {
                id: message
                objectName: "elsewhereText"
                x: icon.x + icon.width + Style.space2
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
                    objectName: "takeTheirsButton"
                    visible: notice.choices
                    variant: "outline"
                    size: "xs"
                    labelMode: "text"
                    text: qsTr("Use theirs")
                    onClicked: notice.takeTheirs()
                }
                Button {
                    objectName: "keepMineButton"
                    visible: notice.choices
                    variant: "ghost"
                    size: "xs"
                    labelMode: "text"
                    text: qsTr("Keep mine")
                    onClicked: notice.keepMine()
                }
                Button {
                    objectName: "dismissButton"
                    visible: !notice.choices
                    variant: "ghost"
                    size: "icon-xs"
                    icon.name: "x"
                    text: qsTr("Dismiss")
                    onClicked: notice.dismissed()
                }
            }
        }
        // qmllint enable unqualified
    }
}
