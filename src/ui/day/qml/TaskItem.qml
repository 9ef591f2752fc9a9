import QtQuick
import QtQuick.Layouts
import Morvanta

// One task of the day: drag handle, tick box, title, the ticket and epic
// badges, the label selector and the edit and delete buttons, with the
// task's notes below. The pencil turns the row into edit mode: text fields
// for title, ticket and epic, a tracker drop-down when trackers exist, a
// notes field and save and cancel buttons. Enter in the title, Ticket or
// Epic field saves, Escape there cancels; the notes field takes Enter as a
// new line. The controls keep to the row's first line; a title too long for
// the room beside them goes on below them over the row's full width. Enter or F2 on the focused row edits, Delete deletes (see
// SortableRow). A task whose tracker has been deleted keeps that tracker's id
// through any save: its drop-down shows a disabled "Deleted tracker" entry,
// chosen, until the person picks "-" or another tracker.
//
//   TaskItem {
//       task: item                  // the task map (DayItemModel role `item`)
//       labels: labelList.labels    // all labels, in order
//       trackers: trackerList.trackers
//       updateTask: (id, changes, done) => day.update(UseDay.Tasks, id, changes, done)
//       deleteTask: id => day.remove(UseDay.Tasks, id)
//   }
SortableRow {
    id: row

    property var task: ({})
    property var labels: []
    property var trackers: []
    property var updateTask: null
    property var deleteTask: null

    // The task's texts when editing began, or when the person last chose
    // between theirs and their own after a change on another computer.
    property var editedFrom: ({})
    // While editing: a text of the task changed on another computer to
    // something other than what is typed here.
    readonly property bool changedElsewhere: editing && task
        && [["title", titleField], ["ticket", ticketField], ["epic", epicField], ["notes", notesField]].some(pair => {
            const theirs = text(task[pair[0]])
            return theirs !== editedFrom[pair[0]] && theirs.trim() !== pair[1].text.trim()
        })
    // The edit form's tracker: a tracker id, or "" for "-".
    property string trackerChoice: ""

    readonly property string linkBase: TrackerLinks.linkBase(task, trackers)
    readonly property bool completed: !!(task && task.completed)
    // The tracker id the task names when no tracker has it any more, else "".
    readonly property string deletedTracker: {
        const own = task && typeof task.tracker === "string" ? task.tracker : ""
        return own !== "" && !trackers.some(tracker => tracker.id === own) ? own : ""
    }
    readonly property var trackerEntries: [
        { value: "", text: "-" },
        ...(deletedTracker !== "" ? [{ value: deletedTracker, text: qsTr("Deleted tracker"), enabled: false }] : []),
        ...trackers.map(tracker => ({ value: tracker.id, text: tracker.title }))
    ]
    readonly property alias titleField: titleField
    readonly property alias ticketField: ticketField
    readonly property alias epicField: epicField
    readonly property alias notesField: notesField
    readonly property alias labelSelector: labelSelector

    objectName: "taskItem"
    listKey: "tasks"
    itemId: task && task.id ? task.id : ""
    implicitHeight: content.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: task && task.title ? task.title : ""

    function text(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function takeTexts() {
        editedFrom = { title: text(task.title), ticket: text(task.ticket), epic: text(task.epic),
                       notes: text(task.notes) }
    }

    function startEditing() {
        titleField.text = text(task.title)
        ticketField.text = text(task.ticket)
        epicField.text = text(task.epic)
        notesField.text = text(task.notes)
        takeTexts()
        // The task's own tracker (also one that has been deleted, which a
        // save keeps), else the only tracker.
        trackerChoice = TrackerLinks.preselectedTracker(task, trackers)
        editing = true
        titleField.forceActiveFocus()
    }

    function save() {
        const title = titleField.text.trim()
        if (title === "" || !updateTask)
            return
        const changes = {
            title: title,
            ticket: ticketField.text.trim() || null,
            epic: epicField.text.trim() || null,
            tracker: trackerChoice || null,
            notes: notesField.text.trim() || null
        }
        // The day holds the edit at once, also when its write fails (it is
        // then kept as not saved), so edit mode ends either way.
        updateTask(task.id, changes, () => {
            row.finishEditing()
        })
    }

    function cancel() {
        finishEditing()
    }

    onEditRequested: startEditing()
    onDeleteRequested: {
        if (deleteTask)
            deleteTask(task.id)
    }

    function toggleCompleted() {
        if (updateTask)
            updateTask(task.id, { completed: !completed })
    }

    Column {
        id: content
        x: 8
        y: 8
        width: row.width - 16
        spacing: Style.space2

        // The first line with the controls, and in view mode the title,
        // which starts beside them and runs on below them.
        Item {
            width: parent.width
            height: row.editing ? firstLine.height : Math.max(firstLine.height, title.y + title.height)

            Text {
                id: title
                objectName: "taskTitle"
                visible: !row.editing
                x: titleSlot.x
                // The first line of text in the middle of the controls' line.
                y: Math.max(0, Math.floor((firstLine.height - titleMetrics.height) / 2))
                width: parent.width - x
                text: row.text(row.task.title)
                font.pixelSize: Style.fontSm
                font.strikeout: row.completed
                color: row.completed ? Style.mutedForeground : Style.foreground
                wrapMode: Text.Wrap
                textFormat: Text.PlainText

                // Lines beside the controls end where the controls begin.
                onLineLaidOut: line => {
                    if (y + line.y < firstLine.height)
                        line.width = Math.max(1, titleSlot.width)
                }
                Connections {
                    target: titleSlot
                    function onWidthChanged() { title.forceLayout() }
                }
                Connections {
                    target: firstLine
                    function onHeightChanged() { title.forceLayout() }
                }
                FontMetrics {
                    id: titleMetrics
                    font: title.font
                }
            }

            RowLayout {
                id: firstLine
                width: parent.width
                spacing: Style.space2

                DragHandle {
                    objectName: "dragHandle"
                    row: row
                }
                DayCheckBox {
                    id: tick
                    objectName: "completedBox"
                    text: qsTr("Completed")
                    checked: row.completed
                    onClicked: {
                        row.toggleCompleted()
                        // The box follows the task again (a click sets it directly).
                        checked = Qt.binding(() => row.completed)
                    }
                }

                // View mode: the room beside the controls that the title's
                // first line takes (the title itself is drawn above).
                Item {
                    id: titleSlot
                    visible: !row.editing
                    Layout.fillWidth: true
                    implicitHeight: titleMetrics.height
                }
                ReferenceBadge {
                    objectName: "ticketBadge"
                    visible: !row.editing && row.text(row.task.ticket) !== ""
                    variant: "default"
                    icon: "tag"
                    text: row.text(row.task.ticket)
                    tooltip: qsTr("Ticket")
                    link: row.linkBase !== "" ? TrackerLinks.referenceLink(row.linkBase, text) : ""
                }
                ReferenceBadge {
                    objectName: "epicBadge"
                    visible: !row.editing && row.text(row.task.epic) !== ""
                    variant: "secondary"
                    icon: "tags"
                    text: row.text(row.task.epic)
                    tooltip: qsTr("Epic")
                    link: row.linkBase !== "" ? TrackerLinks.referenceLink(row.linkBase, text) : ""
                }
                LabelSelector {
                    id: labelSelector
                    objectName: "taskLabels"
                    visible: !row.editing
                    labels: row.labels
                    // Ids of labels that no longer exist are left out.
                    selectedIds: LabelPick.known(row.task.labels || [], row.labels)
                    onSelectionEdited: ids => {
                        if (row.updateTask)
                            row.updateTask(row.task.id, { labels: ids })
                    }
                }
                Button {
                    objectName: "editButton"
                    visible: !row.editing
                    variant: "ghost"
                    size: "icon-xs"
                    icon.name: "pencil"
                    text: qsTr("Edit")
                    onClicked: row.startEditing()
                }
                Button {
                    objectName: "deleteButton"
                    visible: !row.editing
                    variant: "ghost"
                    size: "icon-xs"
                    icon.name: "trash"
                    icon.color: Style.destructive
                    text: qsTr("Delete")
                    onClicked: row.deleteRequested()
                }

                // Edit mode
                TextField {
                    id: titleField
                    objectName: "titleField"
                    visible: row.editing
                    Layout.fillWidth: true
                    fieldHeight: 32
                    Accessible.name: qsTr("Title")
                    onAccepted: row.save()
                    Keys.onEscapePressed: row.cancel()
                }
                Select {
                    objectName: "trackerSelect"
                    visible: row.editing && (row.trackers.length > 0 || row.deletedTracker !== "")
                    fieldHeight: 32
                    entries: row.trackerEntries
                    value: row.trackerChoice
                    onPicked: value => row.trackerChoice = value
                }
                TextField {
                    id: ticketField
                    objectName: "ticketField"
                    visible: row.editing
                    Layout.preferredWidth: 96
                    fieldHeight: 32
                    placeholderText: qsTr("Ticket")
                    onAccepted: row.save()
                    Keys.onEscapePressed: row.cancel()
                }
                TextField {
                    id: epicField
                    objectName: "epicField"
                    visible: row.editing
                    Layout.preferredWidth: 96
                    fieldHeight: 32
                    placeholderText: qsTr("Epic")
                    onAccepted: row.save()
                    Keys.onEscapePressed: row.cancel()
                }
            }
        }

        Text {
            objectName: "taskNotes"
            visible: !row.editing && text !== ""
            width: parent.width
            leftPadding: 48
            text: row.text(row.task.notes)
            font.pixelSize: Style.fontXs
            color: Style.mutedForeground
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }

        DayTextArea {
            id: notesField
            objectName: "notesField"
            visible: row.editing
            width: parent.width
            // Two lines of text and the padding.
            minimumHeight: 56
            placeholderText: qsTr("Notes…")
        }

        ElsewhereNotice {
            objectName: "taskNotice"
            width: parent.width
            shown: row.changedElsewhere
            text: qsTr("This task was changed on another computer.")
            choices: true
            onTakeTheirs: {
                titleField.text = row.text(row.task.title)
                ticketField.text = row.text(row.task.ticket)
                epicField.text = row.text(row.task.epic)
                notesField.text = row.text(row.task.notes)
                row.takeTexts()
            }
            onKeepMine: row.takeTexts()
        }

        Row {
            visible: row.editing
            anchors.right: parent.right
            spacing: Style.space1

            Button {
                objectName: "saveButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "check"
                text: qsTr("Save")
                onClicked: row.save()
            }
            Button {
                objectName: "cancelButton"
                variant: "ghost"
                size: "icon-xs"
                icon.name: "x"
                text: qsTr("Cancel")
                onClicked: row.cancel()
            }
        }
    }
}
