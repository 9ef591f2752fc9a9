import QtQuick
import Morvanta

// One label of the Labels screen: a bordered box with the drag handle, the
// emoji and the name, an edit and a delete button. Edit mode shows an emoji
// button and the name field with a save and a cancel button; Enter in the
// field saves, Escape cancels. A new emoji chosen in edit mode is stored
// only by Save; a name of spaces only saves nothing. Save leaves edit mode
// once the label is stored and listed again, or at once when nothing has
// changed; while it writes, Save and Cancel wait. A failed write keeps
// edit mode with the edits, ready for another try.
//
// A delegate of a UseLabels model, inside the list that drags it:
//
//   Repeater { model: labels; LabelRow { labelList: labels; sortable: list } }
//
// `sortable` offers begin(index, pressPoint), moveTo(point), drop() and
// cancel(), points in its own coordinates, and `drag` (a SortableDrag).
//
// The row takes the keyboard focus (Tab), drawn as a focus ring; Alt+Up and
// Alt+Down on it move the label above or below its neighbour, the same
// move as a drop on that row, and the focus stays on it. At either end
// nothing happens. Enter or F2 starts editing; Delete deletes the label and
// gives the focus to the row that takes its place (`lastFocus` when it was
// the only one). Leaving edit mode by the keyboard brings the focus back to
// the row.
Rectangle {
    id: row

    required property var record
    required property int index
    property var labelList
    property Item sortable
    // Takes the focus when the last label is deleted from the keyboard.
    property Item lastFocus: null
    property bool editing: false
    property string editEmoji
    // A save is being written.
    property bool saving: false

    readonly property string recordId: record && record.id ? record.id : ""
    readonly property bool dragged: sortable !== null && sortable.drag.active
                                    && sortable.drag.draggedIndex === index

    function startEdit() {
        editEmoji = record.emoji ?? "";
        nameField.text = record.name ?? "";
        editing = true;
        nameField.forceActiveFocus();
    }

    function save() {
        const name = nameField.text.trim();
        if (name === "" || saving)
            return;
        saving = true;
        labelList.updateLabel(recordId, { emoji: editEmoji, name: name }, ok => {
            row.saving = false;
            if (ok)
                row.leaveEditing();
        });
    }

    function cancel() {
        if (saving)
            return;
        leaveEditing();
    }

    // Ends edit mode; when the focus was in the form, it comes back to the row.
    function leaveEditing() {
        const focusInside = nameField.activeFocus;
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

    function deleteFocused() {
        const rows = parent ? parent.children : [];
        let next = null;
        for (const step of [1, -1]) {
            for (let i = 0; i < rows.length && !next; ++i) {
                if (rows[i] !== row && rows[i].recordId !== undefined && rows[i].index === index + step)
                    next = rows[i];
            }
        }
        labelList.deleteLabel(recordId);
        next = next ?? lastFocus;
        if (next)
            next.forceActiveFocus();
    }

    // Moves the label next to the row `step` places away (-1 above, +1 below).
    function moveBy(step) {
        if (!labelList || recordId === "" || (sortable && sortable.drag.active))
            return;
        const target = labelList.labels[index + step];
        if (index + step < 0 || !target)
            return;
        labelList.reorderLabels(recordId, target.id);
        row.forceActiveFocus();
    }

    activeFocusOnTab: true
    Accessible.focusable: true
    // Only keys pressed on the row itself; those of its controls and its
    // edit form stay theirs.
    Keys.onPressed: event => {
        if (!row.activeFocus || row.editing)
            return;
        if ((event.modifiers & Qt.AltModifier) && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            event.accepted = true;
            row.moveBy(event.key === Qt.Key_Up ? -1 : 1);
            return;
        }
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
        if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_F2)) {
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
    opacity: dragged ? 0.5 : 1
    z: dragged ? 1 : 0

    Accessible.role: Accessible.ListItem
    Accessible.name: record.name ?? ""

    FocusRing {
        objectName: "labelFocusRing"
        faceRadius: row.radius
        shown: row.activeFocus
    }

    Row {
        id: content
        x: 9
        y: 9
        width: parent.width - 18
        height: row.editing ? 36 : 24
        spacing: Style.space2

        Item {
            id: handle
            objectName: "dragHandle"
            width: 16
            height: parent.height
            Accessible.role: Accessible.Grip
            Accessible.name: qsTr("Drag to reorder")

            Icon {
                anchors.centerIn: parent
                name: "grip-vertical"
                size: 16
                color: handleArea.containsMouse || row.dragged ? Style.foreground : Style.mutedForeground
            }

            MouseArea {
                id: handleArea
                objectName: "dragHandleArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                hoverEnabled: true
                preventStealing: true
                cursorShape: row.dragged ? Qt.ClosedHandCursor : Qt.OpenHandCursor

                // A press starts at most one drag; Escape ends it for good.
                property bool started: false
                property point pressAt

                function listPoint(mouse) {
                    return mapToItem(row.sortable, mouse.x, mouse.y);
                }

                onPressed: mouse => {
                    started = false;
                    pressAt = listPoint(mouse);
                }
                onPositionChanged: mouse => {
                    if (!pressed || !row.sortable)
                        return;
                    const at = listPoint(mouse);
                    if (!started && row.sortable.drag.exceedsThreshold(pressAt, at)) {
                        started = true;
                        row.sortable.begin(row.index);
                    }
                    if (started)
                        row.sortable.moveBy(at.x - pressAt.x, at.y - pressAt.y);
                }
                onReleased: {
                    if (started && row.sortable)
                        row.sortable.drop();
                    started = false;
                }
                onCanceled: {
                    if (started && row.sortable)
                        row.sortable.cancel();
                    started = false;
                }
            }
        }

        // View mode.
        EmojiText {
            id: emojiLabel
            objectName: "labelEmoji"
            visible: !row.editing
            anchors.verticalCenter: parent.verticalCenter
            emoji: row.record.emoji ?? ""
            size: 18
        }
        Text {
            objectName: "labelName"
            visible: !row.editing
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - handle.width - emojiLabel.width - viewButtons.width - 3 * 8
            text: row.record.name ?? ""
            font.pixelSize: Style.fontSm
            color: Style.foreground
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Row {
            id: viewButtons
            visible: !row.editing
            anchors.verticalCenter: parent.verticalCenter
            spacing: Style.space2

            Button {
                objectName: "editLabelButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "pencil"
                text: qsTr("Edit label")
                onClicked: row.startEdit()
            }
            Button {
                objectName: "deleteLabelButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "trash"
                icon.color: Style.destructive
                text: qsTr("Delete label")
                onClicked: row.labelList.deleteLabel(row.recordId)
            }
        }

        // Edit mode.
        EmojiPickerButton {
            id: emojiButton
            objectName: "editEmojiButton"
            visible: row.editing
            anchors.verticalCenter: parent.verticalCenter
            emoji: row.editEmoji
            onPicked: chosen => row.editEmoji = chosen
        }
        TextField {
            id: nameField
            objectName: "labelNameField"
            visible: row.editing
            enabled: row.editing
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - handle.width - emojiButton.width - editButtons.width - 3 * 8
            fieldHeight: 32
            placeholderText: qsTr("Label name")
            onAccepted: row.save()
            Keys.onEscapePressed: row.cancel()
        }
        Row {
            id: editButtons
            visible: row.editing
            anchors.verticalCenter: parent.verticalCenter
            spacing: Style.space2

            Button {
                objectName: "saveLabelButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "check"
                text: qsTr("Save")
                enabled: !row.saving
                onClicked: row.save()
            }
            Button {
                objectName: "cancelLabelButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "x"
                text: qsTr("Cancel")
                enabled: !row.saving
                onClicked: row.cancel()
            }
        }
    }
}
