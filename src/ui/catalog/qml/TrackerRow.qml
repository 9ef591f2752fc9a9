import QtQuick
import Morvanta

// One tracker of the Issue Trackers section: a bordered box with the title
// over the base URL, an edit and a delete button. Edit mode shows a title
// field (112 px) and a URL field with a save and a cancel button; Enter in
// either field saves, Escape cancels. Saving needs both values non-empty
// after trimming and leaves edit mode at once.
//
// A delegate of a UseTrackers model:
//
//   Repeater { model: trackers; TrackerRow { trackerList: trackers } }
Rectangle {
    id: row

    // The tracker record with its id (UseTrackers' `record` role) and the
    // row's place in the list.
    required property var record
    required property int index
    property var trackerList
    property bool editing: false
    readonly property string recordId: record && record.id ? record.id : ""

    function startEdit() {
        titleField.text = record.title ?? "";
        urlField.text = record.url ?? "";
        editing = true;
        titleField.forceActiveFocus();
    }

    function save() {
        const title = titleField.text.trim();
        const url = urlField.text.trim();
        if (title === "" || url === "")
            return;
        const changed = Object.assign({}, record);
        changed.title = title;
        changed.url = url;
        trackerList.updateTracker(changed);
        editing = false;
    }

    function cancel() {
        editing = false;
    }

    implicitWidth: 448
    implicitHeight: content.height + 2 * (8 + 1)
    radius: Style.radiusMd
    color: Style.background
    border.width: 1
    border.color: Style.dark ? Style.input : Style.border

    Accessible.role: Accessible.ListItem
    Accessible.name: record.title ?? ""

    Item {
        id: content
        x: 9
        y: 9
        width: parent.width - 18
        height: row.editing ? 32 : Math.max(24, texts.implicitHeight)

        // View mode.
        Column {
            id: texts
            visible: !row.editing
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - viewButtons.width - 8

            Text {
                objectName: "trackerTitle"
                width: parent.width
                text: row.record.title ?? ""
                font.pixelSize: Style.fontSm
                font.weight: Font.Medium
                color: Style.foreground
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                objectName: "trackerUrl"
                width: parent.width
                text: row.record.url ?? ""
                font.pixelSize: Style.fontXs
                color: Style.mutedForeground
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        Row {
            id: viewButtons
            visible: !row.editing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Style.space2

            Button {
                objectName: "editTrackerButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "pencil"
                text: qsTr("Edit tracker")
                onClicked: row.startEdit()
            }
            Button {
                objectName: "deleteTrackerButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "trash"
                icon.color: Style.destructive
                text: qsTr("Delete tracker")
                onClicked: row.trackerList.deleteTracker(row.recordId)
            }
        }

        // Edit mode.
        Row {
            visible: row.editing
            anchors.fill: parent
            spacing: Style.space2

            TextField {
                id: titleField
                objectName: "trackerTitleField"
                width: 112
                fieldHeight: 32
                enabled: row.editing
                placeholderText: qsTr("Title")
                onAccepted: row.save()
                Keys.onEscapePressed: row.cancel()
            }
            TextField {
                id: urlField
                objectName: "trackerUrlField"
                width: parent.width - titleField.width - editButtons.width - 2 * parent.spacing
                fieldHeight: 32
                enabled: row.editing
                placeholderText: qsTr("Base URL")
                onAccepted: row.save()
                Keys.onEscapePressed: row.cancel()
            }
            Row {
                id: editButtons
                anchors.verticalCenter: parent.verticalCenter
                spacing: Style.space2

                Button {
                    objectName: "saveTrackerButton"
                    variant: "ghost"
                    size: "icon-xs"
                    icon.name: "check"
                    text: qsTr("Save")
                    onClicked: row.save()
                }
                Button {
                    objectName: "cancelTrackerButton"
                    variant: "ghost"
                    size: "icon-xs"
                    icon.name: "x"
                    text: qsTr("Cancel")
                    onClicked: row.cancel()
                }
            }
        }
    }
}
