import QtQuick
import Morvanta

// The Snapshots section of the Settings screen: the heading, a line on what
// snapshots are, and "Restore from a snapshot…", which opens the panel
// under it: the snapshots by date, latest first; for the one chosen, what a
// restore would change in the database folder now; Restore and Close. The
// snapshots are listed when the panel opens (SnapshotRestore), so a closed
// section reads nothing.
//
//   SnapshotSection { width: Math.min(448, parent.width) }
Column {
    id: section
    objectName: "snapshotSection"

    property bool open: false
    // The panel's restore object while it is open, else null (tests).
    readonly property SnapshotRestore restore: panel.item ? (panel.item as SnapshotPanelContent).restore : null

    spacing: Style.space4

    Column {
        width: parent.width
        spacing: Style.space1

        Text {
            objectName: "snapshotHeading"
            width: parent.width
            text: qsTr("Snapshots")
            font.pixelSize: Style.font2xl
            font.bold: true
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Before big changes this computer keeps a copy of the records they touch.")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }
    }

    Button {
        objectName: "restoreSnapshotButton"
        text: qsTr("Restore from a snapshot…")
        variant: "outline"
        labelMode: "text"
        Accessible.name: text
        onClicked: section.open = !section.open
    }

    Loader {
        id: panel
        objectName: "snapshotPanel"
        width: parent.width
        active: section.open
        visible: active
        // The Loader's width is the panel's.
        sourceComponent: SnapshotPanelContent {
            onCloseRequested: section.open = false // qmllint disable unqualified
        }
    }
}
