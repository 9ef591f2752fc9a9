import QtQuick
import Morvanta

// One tracker of the Issue Trackers section: a bordered box with the title
// over the base URL, an edit and a delete button. Edit mode shows a title
// field (112 px) and a URL field with a save and a cancel button; Enter in
// either field saves, Escape cancels. Saving needs both values non-empty
// after trimming and an address that makes links (http:// or https://, said
// under the fields otherwise), and leaves edit mode at once. A stored
// address that makes no links (its badges are plain text) is said under it
// in view mode.
//
// A delegate of a UseTrackers model:
//
//   Repeater { model: trackers; TrackerRow { trackerList: trackers } }
//
// The row takes the keyboard focus (Tab), drawn as a focus ring. On it,
// Alt+Up and Alt+Down move the tracker above or below its neighbour (the
// focus stays on it), Enter or F2 starts editing, and Delete deletes it
// and gives the focus to the row that takes its place (`lastFocus` when
// it was the only one). Leaving edit mode by the keyboard brings the focus
// back to the row.
Rectangle {
    id: row

    // The tracker record with its id (UseTrackers' `record` role) and the
    // row's place in the list.
    required property var record
    required property int index
    property var trackerList
    property bool editing: false
    // A save was tried with an address that makes no links.
    property bool saveAttempted: false
    readonly property bool linksOpen: TrackerLinks.isLinkBase(record.url ?? "")
    // Takes the focus when the last tracker is deleted from the keyboard.
    property Item lastFocus: null
    readonly property string recordId: record && record.id ? record.id : ""

    // The row shown `step` places away, or null.
    function neighbour(step) {
        const siblings = parent ? parent.children : [];
        for (let i = 0; i < siblings.length; ++i) {
            if (siblings[i] !== row && siblings[i].recordId !== undefined && siblings[i].index === index + step)
                return siblings[i];
        }
        return null;
    }

    function moveBy(step) {
        const target = neighbour(step);
        if (!trackerList || recordId === "" || !target)
            return;
        trackerList.reorderTrackers(recordId, target.recordId);
        row.forceActiveFocus();
    }

    function deleteFocused() {
        const next = neighbour(1) ?? neighbour(-1) ?? lastFocus;
        trackerList.deleteTracker(recordId);
        if (next)
            next.forceActiveFocus();
    }

    // Ends edit mode; a key in the form brings the focus back to the row.
    function leaveEditing() {
        const focusInside = titleField.activeFocus || urlField.activeFocus;
        editing = false;
        // Later: Enter, which saved, still travels up to the row, which
        // would take it as "edit" again.
        if (focusInside)
            Qt.callLater(row.takeFocusBack);
    }

    function takeFocusBack() {
        if (!editing && visible)
            forceActiveFocus();
    }

    function startEdit() {
        titleField.text = record.title ?? "";
        urlField.text = record.url ?? "";
        saveAttempted = false;
        editing = true;
        titleField.forceActiveFocus();
    }

    function save() {
        const title = titleField.text.trim();
        const url = urlField.text.trim();
        if (urlHint.problem)
            saveAttempted = true;
        if (title === "" || url === "" || urlHint.problem)
            return;
        const changed = Object.assign({}, record);
        changed.title = title;
        changed.url = url;
        trackerList.updateTracker(changed);
        leaveEditing();
    }

    function cancel() {
        leaveEditing();
    }

    activeFocusOnTab: true
    Accessible.focusable: true
    // Only keys pressed on the row itself; those of its buttons and its edit
    // form stay theirs.
    Keys.onPressed: event => {
        if (!row.activeFocus || row.editing)
            return;
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
        if ((event.modifiers & Qt.AltModifier) && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            event.accepted = true;
            row.moveBy(event.key === Qt.Key_Up ? -1 : 1);
        } else if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_F2)) {
            event.accepted = true;
            row.startEdit();
        } else if (plain && event.key === Qt.Key_Delete) {
            event.accepted = true;
            row.deleteFocused();
        }
    }

    implicitWidth: 448
    implicitHeight: content.height + 2 * (8 + 1)
    radius: Style.radiusMd
    color: Style.background
    border.width: 1
    border.color: Style.dark ? Style.input : Style.border

    Accessible.role: Accessible.ListItem
    Accessible.name: record.title ?? ""
    Accessible.description: linksOpen ? (record.url ?? "") : (record.url ?? "") + " " + urlProblem.text

    FocusRing {
        objectName: "trackerFocusRing"
        faceRadius: row.radius
        shown: row.activeFocus
    }

    Item {
        id: content
        x: 9
        y: 9
        width: parent.width - 18
        height: row.editing ? editRow.height + (urlHint.visible ? Style.space2 + urlHint.height : 0)
                            : Math.max(24, texts.implicitHeight)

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
            Text {
                id: urlProblem
                objectName: "trackerUrlProblem"
                visible: !row.linksOpen
                width: parent.width
                text: qsTr("References are not links: the address must start with http:// or https://.")
                font.pixelSize: Style.fontXs
                color: Style.destructive
                wrapMode: Text.Wrap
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
            id: editRow
            visible: row.editing
            width: parent.width
            height: 32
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
                Accessible.description: urlHint.visible ? urlHint.message : ""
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
        TrackerUrlHint {
            id: urlHint
            y: editRow.height + Style.space2
            width: parent.width
            visible: row.editing && urlHint.shown
            url: urlField.text.trim()
            attempted: row.saveAttempted
            onFixRequested: url => {
                urlField.text = url;
                urlField.forceActiveFocus();
            }
        }
    }
}
