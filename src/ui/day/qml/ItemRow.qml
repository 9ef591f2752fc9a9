import QtQuick
import QtQuick.Layouts
import Morvanta

// A row of a plain list of the day (a blocker or a question): the drag
// handle, the title, and two extra-small borderless buttons. In view mode
// the buttons are a pencil (start editing) and a trash can (delete at
// once); in edit mode the title is a text field (Enter saves, Escape
// cancels) and the buttons are a tick (save) and a cross (cancel). A save
// of a title that is empty after trimming does nothing; otherwise the row
// leaves edit mode once the write has been answered (a failed write keeps
// it in edit mode). Enter or F2 on the focused row edits, Delete deletes
// (see SortableRow).
SortableRow {
    id: row

    // The item: a map with `id` and `title`.
    property var entry: ({})
    // function(id, changes, done(ok)) and function(id).
    property var updateItem: null
    property var deleteItem: null

    readonly property alias editField: field
    // The title when editing began, or when the person last chose between
    // theirs and their own after a change on another computer.
    property string editedFrom: ""
    // While editing: the title changed on another computer to something
    // other than what is typed here.
    readonly property bool changedElsewhere: editing && entry
        && (entry.title || "") !== editedFrom && (entry.title || "") !== field.text.trim()

    itemId: entry && entry.id ? entry.id : ""
    implicitHeight: line.implicitHeight + 16 + (notice.shown ? notice.height + Style.space2 : 0)
    Accessible.role: Accessible.ListItem
    Accessible.name: entry && entry.title ? entry.title : ""

    function startEditing() {
        field.text = entry.title || ""
        editedFrom = field.text
        editing = true
        field.forceActiveFocus()
    }

    function save() {
        const title = field.text.trim()
        if (title === "" || !updateItem)
            return
        // The day holds the new title at once, also when its write fails.
        updateItem(entry.id, { title: title }, () => {
            row.finishEditing()
        })
    }

    function cancel() {
        finishEditing()
    }

    onEditRequested: startEditing()
    onDeleteRequested: {
        if (deleteItem)
            deleteItem(entry.id)
    }

    RowLayout {
        id: line
        x: 8
        y: 8
        width: row.width - 16
        spacing: Style.space2

        DragHandle {
            objectName: "dragHandle"
            row: row
        }
        Text {
            objectName: "itemTitle"
            visible: !row.editing
            Layout.fillWidth: true
            text: row.entry && row.entry.title ? row.entry.title : ""
            font.pixelSize: Style.fontSm
            color: Style.foreground
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        TextField {
            id: field
            objectName: "itemField"
            visible: row.editing
            Layout.fillWidth: true
            fieldHeight: 32
            Accessible.name: qsTr("Title")
            onAccepted: row.save()
            Keys.onEscapePressed: row.cancel()
        }
        Button {
            objectName: row.editing ? "saveButton" : "editButton"
            variant: "ghost"
            size: "icon-xs"
            icon.name: row.editing ? "check" : "pencil"
            text: row.editing ? qsTr("Save") : qsTr("Edit")
            onClicked: row.editing ? row.save() : row.startEditing()
        }
        Button {
            objectName: row.editing ? "cancelButton" : "deleteButton"
            variant: "ghost"
            size: "icon-xs"
            icon.name: row.editing ? "x" : "trash"
            icon.color: row.editing ? Style.foreground : Style.destructive
            text: row.editing ? qsTr("Cancel") : qsTr("Delete")
            onClicked: {
                if (row.editing)
                    row.cancel()
                else
                    row.deleteRequested()
            }
        }
    }

    ElsewhereNotice {
        id: notice
        objectName: "itemNotice"
        x: 8
        y: line.y + line.height + Style.space2
        width: row.width - 16
        height: implicitHeight
        shown: row.changedElsewhere
        text: qsTr("This item was changed on another computer.")
        choices: true
        onTakeTheirs: {
            field.text = row.entry.title || ""
            row.editedFrom = field.text
        }
        onKeepMine: row.editedFrom = row.entry.title || ""
    }
}
