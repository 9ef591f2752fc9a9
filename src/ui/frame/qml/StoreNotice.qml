import QtQuick
import Morvanta

// What the store could not do, shown until it is mended: one line per
// problem ("Save the day 2025-03-14: Failed to create directory: …") and
// "Try again". An unsaved write is also retried by itself every few
// seconds, so the notice goes away on its own when the folder comes back.
// Nothing is drawn while there is no problem.
//
//   StoreNotice { width: parent.width }
Rectangle {
    id: notice
    objectName: "storeNotice"

    readonly property bool shown: StoreProblems.count > 0

    visible: shown
    implicitHeight: shown ? Math.max(column.implicitHeight, retryButton.height) + 2 * 12 : 0
    color: Style.alpha(Style.destructive, Style.dark ? 0.25 : 0.1)
    border.width: 1
    border.color: Style.alpha(Style.destructive, 0.5)
    radius: Style.radiusMd

    Accessible.role: Accessible.AlertMessage
    Accessible.name: StoreProblems.unsaved ? qsTr("Changes not saved") : qsTr("Data could not be read")
    Accessible.description: StoreProblems.summary

    Row {
        id: layoutRow
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        Icon {
            id: icon
            name: "alert"
            size: 20
            color: Style.destructive
        }

        Column {
            id: column
            width: layoutRow.width - icon.width - retryButton.width - 2 * layoutRow.spacing
            spacing: Style.space1

            Text {
                objectName: "storeNoticeTitle"
                width: parent.width
                text: StoreProblems.unsaved
                      ? qsTr("Some changes are not saved yet. They are kept in this window and saved as soon as the folder can be written.")
                      : qsTr("Some data could not be read.")
                font.pixelSize: Style.fontSm
                font.weight: Font.Medium
                color: Style.foreground
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Repeater {
                id: repeater
                objectName: "storeNoticeLines"
                model: StoreProblems
                // Outer ids used here: qmllint 6.4 calls any id used across a
                // component boundary unqualified (Bound components come with
                // 6.5), hence the disables.
                Text {
                    required property string what
                    required property string error
                    objectName: "storeNoticeLine"
                    width: column.width // qmllint disable unqualified
                    text: what + ": " + error
                    Accessible.ignored: true
                    font.pixelSize: Style.fontNote
                    color: Style.mutedForeground
                    wrapMode: Text.Wrap
                }
            }
        }

        Button {
            id: retryButton
            objectName: "storeNoticeRetry"
            text: qsTr("Try again")
            variant: "outline"
            size: "sm"
            labelMode: "text"
            onClicked: StoreProblems.retry()
        }
    }
}
