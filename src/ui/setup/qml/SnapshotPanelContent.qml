import QtQuick
import QtQuick.Templates as T
import Morvanta

// What "Restore from a snapshot…" opens (SnapshotSection.qml): the list of
// snapshots, the preview of the one chosen, Restore and Close, and a line
// on how the last restore went.
Column {
    id: content
    objectName: "snapshotPanelContent"

    readonly property alias restore: restore_

    signal closeRequested()

    spacing: Style.space3

    SnapshotRestore {
        id: restore_
    }

    Text {
        objectName: "noSnapshots"
        width: parent.width
        visible: !restore_.loading && restore_.snapshots.count === 0
        text: qsTr("No snapshots yet.")
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
        wrapMode: Text.Wrap
    }

    Rectangle {
        objectName: "snapshotListFrame"
        width: parent.width
        height: Math.min(snapshotList.contentHeight, Math.round(240 * Style.textScale)) + 2
        visible: restore_.snapshots.count > 0
        radius: Style.radiusMd
        color: "transparent"
        border.width: 1
        border.color: Style.border

        ListView {
            id: snapshotList
            objectName: "snapshotList"
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            clip: true
            model: restore_.snapshots
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Snapshots")

            T.ScrollBar.vertical: ScrollBar {
                objectName: "snapshotScrollBar"
                policy: snapshotList.contentHeight > snapshotList.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
            }

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with
            // 6.5), hence the disables.
            delegate: T.AbstractButton {
                id: row
                required property int index
                required property string name
                required property string takenText
                required property string reasonText
                required property string contentText
                readonly property bool chosen: restore_.selected === name // qmllint disable unqualified

                objectName: "snapshotRow" + index
                width: ListView.view.width
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                padding: Style.space3
                topPadding: Style.space2
                bottomPadding: Style.space2
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                Accessible.role: Accessible.RadioButton
                Accessible.name: takenText + ", " + reasonText + ", " + contentText
                Accessible.checkable: true
                Accessible.checked: chosen
                onClicked: restore_.select(name) // qmllint disable unqualified
                Keys.onReturnPressed: event => { event.accepted = true; row.clicked() }
                Keys.onEnterPressed: event => { event.accepted = true; row.clicked() }

                background: Rectangle {
                    color: row.chosen ? Style.selected : row.hovered ? Style.alpha(Style.accent, 0.5) : "transparent"
                    FocusRing {
                        shown: row.visualFocus
                        faceRadius: Style.radiusSm
                    }
                }
                contentItem: Column {
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.takenText
                        font.pixelSize: Style.fontSm
                        font.weight: Font.Medium
                        color: row.chosen ? Style.selectedForeground : Style.foreground
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: row.reasonText + " · " + row.contentText
                        font.pixelSize: Style.fontXs
                        color: row.chosen ? Style.selectedForeground : Style.mutedForeground
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Column {
        objectName: "snapshotPreview"
        width: parent.width
        spacing: Style.space1
        visible: restore_.selected !== ""

        Text {
            objectName: "previewHeading"
            width: parent.width
            text: restore_.previewing ? qsTr("Comparing with the records now…")
                : restore_.changes.count > 0 ? qsTr("A restore would change:")
                : qsTr("Nothing would change: the records are as in this snapshot.")
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Repeater {
            model: restore_.changes
            Row {
                id: changeRow
                required property int index
                required property string title
                required property string statusText
                objectName: "changeRow" + index
                width: parent.width
                spacing: Style.space2
                Accessible.role: Accessible.StaticText
                Accessible.name: title + ": " + statusText

                Text {
                    width: Math.min(implicitWidth, changeRow.width - status.implicitWidth - changeRow.spacing)
                    text: changeRow.title
                    font.pixelSize: Style.fontSm
                    color: Style.foreground
                    elide: Text.ElideRight
                }
                Text {
                    id: status
                    text: changeRow.statusText
                    font.pixelSize: Style.fontSm
                    color: Style.mutedForeground
                }
            }
        }
        Text {
            objectName: "unchangedNote"
            width: parent.width
            visible: !restore_.previewing && restore_.unchanged > 0 && restore_.changes.count > 0
            text: restore_.unchanged === 1 ? qsTr("1 more record is the same now.")
                                           : qsTr("%1 more records are the same now.").arg(restore_.unchanged)
            font.pixelSize: Style.fontXs
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }
    }

    Row {
        spacing: Style.space2

        Button {
            objectName: "restoreButton"
            text: qsTr("Restore")
            labelMode: "text"
            enabled: restore_.selected !== "" && !restore_.previewing && !restore_.busy
                     && restore_.changes.count > 0
            Accessible.name: text
            onClicked: restore_.restore()
        }
        Button {
            objectName: "closeSnapshotsButton"
            text: qsTr("Close")
            variant: "outline"
            labelMode: "text"
            Accessible.name: text
            onClicked: content.closeRequested()
        }
    }

    Text {
        objectName: "restoreResult"
        width: parent.width
        visible: text !== ""
        text: restore_.problem !== "" ? restore_.problem
            : restore_.restored === 1 ? qsTr("1 record restored. The records as they were before are in a new snapshot.")
            : restore_.restored > 1 ? qsTr("%1 records restored. The records as they were before are in a new snapshot.").arg(restore_.restored)
            : ""
        font.pixelSize: Style.fontSm
        color: restore_.problem !== "" ? Style.destructive : Style.foreground
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
