import QtQuick
import Morvanta

// Changes that an earlier run kept in its journal but never got onto disk,
// offered back when the program starts: one line per change, "Save them"
// (applied to the records as they are now) and "Discard". Nothing is drawn
// when there is nothing to offer.
Rectangle {
    id: notice
    objectName: "recoveredNotice"

    readonly property bool shown: changes.count > 0

    visible: shown
    implicitHeight: shown ? column.implicitHeight + 2 * Style.space3 : 0
    // Drawn over the screen: opaque, with the amber tint on top.
    color: Style.background
    radius: Style.radiusMd

    Rectangle {
        anchors.fill: parent
        color: Style.alpha(Style.amber, Style.dark ? 0.25 : 0.12)
        border.width: 1
        border.color: Style.alpha(Style.amber, 0.6)
        radius: Style.radiusMd
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: qsTr("Changes from the last run were not saved")

    RecoveredChanges {
        id: changes
    }

    Column {
        id: column
        x: Style.space3
        y: Style.space3
        width: parent.width - 2 * Style.space3
        spacing: Style.space2

        Text {
            objectName: "recoveredTitle"
            width: parent.width
            text: qsTr("These changes were made the last time Morvanta ran but never saved:")
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Repeater {
            objectName: "recoveredLines"
            model: changes
            Text {
                required property string description
                objectName: "recoveredLine"
                width: column.width // qmllint disable unqualified
                text: "• " + description
                font.pixelSize: Style.fontNote
                color: Style.foreground
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: description
            }
        }
        Row {
            spacing: Style.space2
            Button {
                objectName: "saveRecoveredButton"
                variant: "default"
                size: "sm"
                labelMode: "text"
                text: qsTr("Save them")
                onClicked: changes.save()
            }
            Button {
                objectName: "discardRecoveredButton"
                variant: "outline"
                size: "sm"
                labelMode: "text"
                text: qsTr("Discard")
                onClicked: changes.discard()
            }
        }
    }
}
