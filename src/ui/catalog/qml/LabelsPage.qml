import QtQuick
import Morvanta

// The Labels screen at "/labels": the add form (emoji, name, "Add") over the
// labels, which are edited in place, deleted at once and reordered by
// dragging a row by its handle. Draws nothing until the settings record
// and the labels have been read.
//
// Add (the button, or Enter in the name field) needs a name that is not
// empty after trimming; the form is disabled until the add is over, then
// the name is cleared and the emoji goes back to the label emoji. A name in
// a script without letters a-z (or of emoji only) is kept as typed under
// the id "label", "label-2", ...
//
// Dragging: a press on a handle followed by a move of more than 5 px picks
// the row up; it follows the pointer at half opacity and the rows between
// its place and the row under it (the one whose centre is nearest) move
// aside. Dropping it on another row moves it there; dropping it on itself
// changes nothing, and Escape ends the drag without a change.
Item {
    id: page
    objectName: "labelsPage"

    readonly property bool ready: !guard.loading && !labelStore.loading
    readonly property alias labelList: labelStore
    property string newEmoji: labelStore.defaultEmoji
    property bool adding: false
    readonly property bool canAdd: !adding && nameField.text.trim() !== ""

    function addLabel() {
        const name = nameField.text.trim();
        if (adding || name === "")
            return;
        adding = true;
        labelStore.addLabel(newEmoji, name, () => {
            nameField.text = "";
            newEmoji = labelStore.defaultEmoji;
            adding = false;
        });
    }

    implicitWidth: 640
    implicitHeight: ready ? content.implicitHeight + 2 * 16 : 0

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Labels")

    SettingsGuard {
        id: guard
    }
    UseLabels {
        id: labelStore
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 2 * 16
        spacing: Style.space4
        visible: page.ready

        Row {
            objectName: "addLabelForm"
            width: parent.width
            spacing: Style.space2

            EmojiPickerButton {
                id: newEmojiButton
                objectName: "newLabelEmoji"
                anchors.verticalCenter: parent.verticalCenter
                enabled: !page.adding
                emoji: page.newEmoji
                onPicked: chosen => page.newEmoji = chosen
            }
            TextField {
                id: nameField
                objectName: "newLabelName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - newEmojiButton.width - addButton.width - 2 * parent.spacing
                enabled: !page.adding
                placeholderText: qsTr("Label name")
                onAccepted: page.addLabel()
            }
            Button {
                id: addButton
                objectName: "addLabelButton"
                anchors.verticalCenter: parent.verticalCenter
                size: "sm"
                icon.name: "plus"
                text: qsTr("Add")
                enabled: page.canAdd
                onClicked: page.addLabel()
            }
        }

        Text {
            objectName: "noLabelsText"
            visible: labelStore.count === 0
            width: parent.width
            text: qsTr("No labels yet. Add one above to get started.")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }

        // The sortable list of labels.
        Item {
            id: list
            objectName: "labelRows"
            visible: labelStore.count > 0
            width: parent.width
            height: rows.implicitHeight

            readonly property alias drag: drag_
            // The ids of the rows when the drag began.
            property var dragIds: []

            function rowRects() {
                const rects = [];
                for (let i = 0; i < repeater.count; ++i) {
                    const item = repeater.itemAt(i);
                    rects.push(Qt.rect(item.x, item.y, item.width, item.height));
                }
                return rects;
            }
            function begin(index) {
                dragIds = Array.from(labelStore.labels).map(label => label.id);
                drag_.begin(index, rowRects(), rows.spacing);
            }
            function moveBy(dx, dy) {
                drag_.moveBy(dx, dy);
            }
            function drop() {
                drag_.finish();
            }
            function cancel() {
                drag_.cancel();
            }

            SortableDrag {
                id: drag_
                onDropped: (from, to) => {
                    const ids = list.dragIds;
                    list.dragIds = [];
                    if (from < ids.length && to < ids.length)
                        labelStore.reorderLabels(ids[from], ids[to]);
                }
            }

            Shortcut {
                sequence: "Escape"
                enabled: drag_.active
                onActivated: drag_.cancel()
            }

            Column {
                id: rows
                width: parent.width
                spacing: Style.space2

                Repeater {
                    id: repeater
                    model: labelStore

                    // Outer ids in the delegate: fine for the engine, reported as
                    // unqualified by qmllint of Qt 6.4, hence the disables.
                    LabelRow {
                        id: labelRow
                        objectName: "labelRow" + index
                        width: rows.width // qmllint disable unqualified
                        labelList: page.labelList // qmllint disable unqualified
                        sortable: list // qmllint disable unqualified
                        lastFocus: nameField // qmllint disable unqualified
                        transform: Translate {
                            x: labelRow.dragged ? drag_.dx : 0 // qmllint disable unqualified
                            y: labelRow.dragged ? drag_.dy : (drag_.shifts[labelRow.index] ?? 0) // qmllint disable unqualified
                            Behavior on y {
                                enabled: drag_.active && !labelRow.dragged // qmllint disable unqualified
                                NumberAnimation {
                                    duration: 250
                                    easing.type: Easing.InOutQuad
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
