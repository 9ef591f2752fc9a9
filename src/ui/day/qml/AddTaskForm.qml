import QtQuick
import QtQuick.Layouts
import Morvanta

// The add-task form: the title field "Add a task…", a tracker drop-down
// when trackers exist, the Ticket and Epic fields and a small "Add" button.
// Enter in any text field or the button adds a task through
// addTask(title, ticket, epic, tracker, done) with the trimmed texts (an
// empty ticket or epic, and the tracker "-", are passed as null). While the
// write is under way the form is disabled; once it has been answered the
// three text fields are emptied (after a failed write they keep their text
// for another try). The tracker choice stays from one add to the next; it
// starts with the only tracker when exactly one exists, else at "-".
//
// While the editor's label filter is on, a new task gets the filter's
// labels (`labelIds`), so that it is among the tasks shown; a line under the
// fields says so, naming them (`labels`, the label maps in their order).
Column {
    id: form

    property var trackers: []
    // addTask(title, ticket, epic, tracker, labelIds, done)
    property var addTask: null
    property bool busy: false
    property var labelIds: []
    property var labels: []

    // The person's own tracker choice, once one has been made.
    property bool trackerPicked: false
    property string pickedTracker: ""
    readonly property string trackerChoice: trackerPicked ? pickedTracker
                                                          : TrackerLinks.preselectedTracker({}, trackers)
    readonly property alias titleField: titleField
    readonly property alias ticketField: ticketField
    readonly property alias epicField: epicField

    spacing: Style.space2

    function submit() {
        const title = titleField.text.trim()
        if (title === "" || busy || !addTask)
            return
        const focused = titleField.activeFocus ? titleField : ticketField.activeFocus ? ticketField
                      : epicField.activeFocus ? epicField : null
        busy = true
        // The task is in the day as soon as it is added; a write that fails
        // keeps it there, marked as not saved, so the fields empty either way.
        addTask(title, ticketField.text.trim() || null, epicField.text.trim() || null, trackerChoice || null,
                labelIds, () => {
            form.busy = false
            titleField.text = ""
            ticketField.text = ""
            epicField.text = ""
            if (focused)
                titleField.forceActiveFocus()
        })
    }

    RowLayout {
        width: parent.width
        spacing: Style.space2

        TextField {
            id: titleField
            objectName: "addTaskTitle"
            Layout.fillWidth: true
            placeholderText: qsTr("Add a task…")
            Accessible.description: labelsNote.visible ? labelsNote.text : ""
            enabled: !form.busy
            onAccepted: form.submit()
        }
        Select {
            objectName: "addTaskTracker"
            visible: form.trackers.length > 0
            enabled: !form.busy
            entries: [{ value: "", text: "-" }, ...form.trackers.map(tracker => ({ value: tracker.id, text: tracker.title }))]
            value: form.trackerChoice
            onPicked: value => {
                form.pickedTracker = value
                form.trackerPicked = true
            }
        }
        TextField {
            id: ticketField
            objectName: "addTaskTicket"
            Layout.preferredWidth: 96
            placeholderText: qsTr("Ticket")
            enabled: !form.busy
            onAccepted: form.submit()
        }
        TextField {
            id: epicField
            objectName: "addTaskEpic"
            Layout.preferredWidth: 96
            placeholderText: qsTr("Epic")
            enabled: !form.busy
            onAccepted: form.submit()
        }
        Button {
            objectName: "addTaskButton"
            size: "sm"
            icon.name: "plus"
            text: qsTr("Add")
            enabled: titleField.text.trim() !== "" && !form.busy
            onClicked: form.submit()
        }
    }
    Text {
        id: labelsNote
        objectName: "addTaskLabelsNote"
        visible: form.labels.length > 0
        width: parent.width
        text: qsTr("New tasks get the labels of the filter: %1")
                  .arg(form.labels.map(label => label.emoji + "\u00A0" + label.name).join(", "))
        font.pixelSize: Style.fontXs
        color: Style.mutedForeground
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
