import QtQuick
import QtQuick.Templates as T
import Morvanta

// The database folder section of the setup wizard and the Settings screen:
// the heading, the chosen folder in a read-only field with a button that
// opens the system's folder dialog, a tip, and Save.
//
//   DatabaseLocation {
//       width: Math.min(448, parent.width)
//       initialFolder: storedPath         // empty in the setup wizard
//       buildOnStored: true               // Settings: only `database` changes
//       onSaveSucceeded: ...
//   }
//
// Choosing a folder creates it (and prepares it for the records) at once,
// whether or not Save follows; a folder that is refused (not an absolute
// path) or cannot be made is named below the field with the reason. Save is enabled while a folder is shown;
// after a successful Save it shows a green check mark and "Saved" until
// another folder is chosen.
Column {
    id: section
    objectName: "databaseLocation"

    property string initialFolder
    property bool buildOnStored: false
    readonly property alias folder: state_.folder
    readonly property alias saved: state_.saved

    signal saveSucceeded()

    spacing: Style.space6

    // The folder starts as the initial one; later changes of the initial
    // folder do not replace a folder chosen here.
    Component.onCompleted: state_.folder = initialFolder

    DatabaseFolder {
        id: state_
        buildOnStored: section.buildOnStored
        onSaveSucceeded: section.saveSucceeded()
    }

    Column {
        width: parent.width
        spacing: Style.space1

        Text {
            objectName: "databaseHeading"
            width: parent.width
            text: qsTr("Database Location")
            font.pixelSize: Style.font2xl
            font.bold: true
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Choose where Morvanta stores your data.")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }
    }

    Row {
        width: parent.width
        spacing: Style.space2

        T.TextField {
            id: folderField
            objectName: "databaseFolderField"
            width: parent.width - chooseButton.width - parent.spacing
            implicitHeight: Math.round(36 * Style.textScale)
            readOnly: true
            text: state_.folder
            placeholderText: qsTr("Select a folder...")
            leftPadding: Style.space3
            rightPadding: Style.space3
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: Style.fontSm
            color: Style.foreground
            placeholderTextColor: Style.mutedForeground
            selectionColor: Style.alpha(Style.primary, 0.3)
            selectedTextColor: Style.foreground
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("Database folder")
            Accessible.readOnly: true

            Text {
                objectName: "placeholder"
                x: folderField.leftPadding
                width: folderField.width - folderField.leftPadding - folderField.rightPadding
                height: folderField.height
                verticalAlignment: Text.AlignVCenter
                visible: folderField.length === 0
                text: folderField.placeholderText
                font: folderField.font
                color: folderField.placeholderTextColor
                elide: Text.ElideRight
                Accessible.ignored: true
            }

            background: Item {
                FocusRing {
                    faceRadius: fieldFace.radius
                    shown: folderField.activeFocus
                }
                Rectangle {
                    id: fieldFace
                    anchors.fill: parent
                    radius: Math.min(Style.radiusMd, height / 2)
                    color: Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
                    border.width: 1
                    border.color: folderField.activeFocus ? Style.ring : Style.input
                }
            }
        }

        Button {
            id: chooseButton
            objectName: "chooseFolderButton"
            variant: "outline"
            size: "icon"
            icon.name: "folder-open"
            text: qsTr("Choose folder")
            onClicked: Platform.chooseFolder("", path => {
                if (path)
                    state_.useFolder(path);
            })
        }
        // Spoken by a screen reader as Save shows its check mark (a button's
        // children are not read, so it sits here, taking no room).
        Item {
            objectName: "savedAlert"
            visible: state_.saved
            Accessible.role: Accessible.AlertMessage
            Accessible.name: qsTr("Saved")
        }
    }

    // Why the folder last chosen was not taken (one that is not an absolute
    // path, or that could not be made).
    Text {
        objectName: "databaseFolderProblem"
        width: parent.width
        visible: state_.problem !== ""
        text: state_.problem
        color: Style.destructive
        font.pixelSize: Style.fontSm
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Rectangle {
        objectName: "databaseTip"
        width: parent.width
        height: tipColumn.implicitHeight + 2 * 12
        radius: Style.radiusMd
        color: Style.alpha(Style.muted, 0.5)
        border.width: 1
        border.color: Style.dark ? Style.input : Style.border

        Column {
            id: tipColumn
            x: 12
            y: 12
            width: parent.width - 2 * 12
            spacing: Style.space1

            IconCaption {
                icon: "lightbulb"
                iconColor: Style.amber
                text: qsTr("Tip")
                mode: "icon-text"
                gap: 8
                color: Style.foreground
                font.pixelSize: Style.fontSm
                font.weight: Font.Medium
            }
            Text {
                width: parent.width
                text: qsTr("For access across devices, pick a cloud-synced folder (iCloud, OneDrive, Dropbox, Nextcloud, Seafile, or Syncthing).")
                font.pixelSize: Style.fontSm
                color: Style.mutedForeground
                wrapMode: Text.Wrap
            }
        }
    }

    Button {
        objectName: "saveDatabaseButton"
        width: parent.width
        size: "lg"
        enabled: state_.canSave
        labelMode: "icon-text"
        icon.name: state_.saved ? "check" : ""
        icon.color: Style.green
        text: state_.saved ? qsTr(" Saved") : qsTr("Save")
        Accessible.name: state_.saved ? qsTr("Saved") : qsTr("Save")
        onClicked: state_.save()
    }
}
