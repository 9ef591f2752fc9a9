import QtQuick
import QtQuick.Layouts
import Morvanta

// The editor of one day: the heading with the day's date (and the
// holiday's name when the day is a public holiday; on Today, the Refresh
// and Import actions), "Copy stand-up" (StandUpButton) and the
// office switch with its panel, then the sections Tasks, Blockers,
// Questions, Day type and Notes. Every change is written at once through
// its UseDay; there is no save button.
//
//   DayEditor { dateId: "2025-03-14" }                      // a day page
//   DayEditor { dateId: page.dateId; todayActions: true     // Today
//               onRefreshRequested: ... }
//
// Inputs:
//   dateId         the day shown
//   todayActions   shows Refresh and Import from previous day after the
//                  heading; a press on Refresh emits refreshRequested() (the
//                  screen decides which day to show and calls reload() when
//                  it stays on the same one), Import asks first and then
//                  replaces the day with a copy of the previous recorded day
//   padding        the space around the editor (16 px)
//
// The editor draws nothing until the settings have been read, the day is
// held and the labels and trackers have been listed. The list of all days
// behind the office panel is read once the editor is made, and again when
// the days folder changes on disk; until it arrives the panel counts the
// shown day alone.
//
// The notes box is written (setNotes) each time it loses focus, and filled
// from each record the editor receives from storage (first load, reload,
// another date, an import). Text typed but not yet written when the editor
// goes away is written then.
//
// The shown record follows its file (a sync client bringing another
// computer's change): the rest of the day refreshes around a field being
// edited, which keeps its text; when that field's own value changed there
// too, a notice under it offers "Use theirs" or "Keep mine". A change that
// no longer applied there (its item was deleted) is said above the editor.
Item {
    id: editor

    property string dateId
    property bool todayActions: false
    property real padding: Style.space4
    // The label filter of the Tasks section: chosen label ids.
    property var labelFilter: []

    signal refreshRequested()

    readonly property bool ready: !Settings.loading && day.hasDay && !labelList.loading && !trackerList.loading
    readonly property alias day: day
    readonly property alias labelList: labelList
    readonly property alias trackerList: trackerList
    readonly property alias dayList: dayList
    readonly property alias holidays: holidays
    readonly property alias policy: policy
    // The shown day's holiday, "" when it is none.
    readonly property string holidayName: holidays.dateNames[day.dateId] ?? ""
    readonly property alias figures: figures
    readonly property alias syncNotice: syncNotice
    readonly property alias taskFilter: taskFilter
    readonly property alias sortFrame: sortFrame
    readonly property SortableList taskList: tasksSection.list
    readonly property SortableList blockerList: blockersSection.list
    readonly property SortableList questionList: questionsSection.list
    readonly property alias notesBox: notesBox
    readonly property alias officeToggle: officeToggle
    readonly property alias notesNotice: notesNotice
    readonly property alias refusalNotice: refusalNotice
    readonly property alias mergedNotice: mergedNotice
    readonly property alias standUp: standUp
    readonly property alias undoNotice: undoNotice
    readonly property alias carryOffer: carryOffer
    // A deletion or an import was just made: the notice offers to undo it.
    property bool offerUndo: false

    // The notes text as last taken from or written to the record.
    property string notesSynced: ""
    // The notes changed on another computer while different text was
    // being typed here.
    property bool notesChangedElsewhere: false
    // The other computer's notes while the notice is open.
    property string notesTheirs: ""

    objectName: "dayEditor"
    implicitWidth: 720
    implicitHeight: (ready ? content.implicitHeight + 2 * padding : 0)
                    + (syncNotice.shown ? syncNotice.height + (ready ? Style.space4 : 2 * padding) : 0)

    // A search result opened this day: its match takes the keyboard focus
    // (which scrolls it into view) once the day shows.
    // (On the next turn: the content becomes visible with `ready`, and an
    // item still hidden takes no focus.)
    onReadyChanged: Qt.callLater(takeItemFocus)
    Connections {
        target: ItemFocus
        function onRequested() {
            Qt.callLater(editor.takeItemFocus)
        }
    }
    function takeItemFocus() {
        const wanted = ready ? ItemFocus.take(day.dateId) : ({})
        if (!wanted.list)
            return
        if (wanted.list === "notes") {
            notesBox.area.forceActiveFocus()
            return
        }
        if (wanted.list === "tasks")
            labelFilter = []
        const list = wanted.list === "tasks" ? taskList : wanted.list === "blockers" ? blockerList : questionList
        list.focusRow(wanted.itemId)
    }

    // Reads the shown day again (Refresh on the same date).
    function reload() {
        day.reload()
    }

    function importPreviousDay() {
        const target = day
        Platform.askQuestion(qsTr("Import from previous day"),
                             qsTr("Importing will overwrite the current day's record with data from the previous day. Continue?"),
                             "warning", yes => {
                                 if (yes && target)
                                     target.importPreviousDay(imported => editor.offerUndo = imported)
                             })
    }

    function fillNotes() {
        notesChangedElsewhere = false
        notesSynced = day.notes
        notesBox.text = notesSynced
    }

    // The record on disk changed: the notes box follows unless text of its
    // own is being typed.
    function followRefresh(fields) {
        if (fields.indexOf("notes") < 0)
            return
        if (notesBox.text === notesSynced)
            fillNotes()
        else if (notesBox.text === day.notes)
            notesSynced = day.notes
        else {
            notesTheirs = day.notes
            notesChangedElsewhere = true
        }
    }

    function takeTheirNotes() {
        notesChangedElsewhere = false
        notesBox.text = notesTheirs
        writeNotes()
    }

    function keepMyNotes() {
        notesChangedElsewhere = false
        writeNotes()
    }

    // Leaving the box writes it, also while the notice about the other
    // computer's notes is open (the typed text is never left unwritten);
    // "Use theirs" then writes their text back.
    function writeNotes() {
        if (!day.hasDay)
            return
        notesSynced = notesBox.text
        day.setNotes(notesBox.text)
    }

    UseDay {
        id: day
        dateId: editor.dateId
        onDayLoaded: editor.fillNotes()
        onDayRefreshed: fields => editor.followRefresh(fields)
        onDateIdChanged: editor.offerUndo = false
        onUndoChanged: {
            if (!canUndo)
                editor.offerUndo = false
        }
    }
    // Deletes an item of `list` and offers to take it back.
    function removeItem(list, id) {
        day.remove(list, id)
        offerUndo = true
    }
    function undo() {
        offerUndo = false
        day.undo()
    }
    function redo() {
        offerUndo = false
        day.redo()
    }
    // Ctrl+Z and Ctrl+Shift+Z; a text field being edited takes them for its
    // own text first.
    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: day.canUndo
        onActivated: editor.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: day.canRedo
        onActivated: editor.redo()
    }
    // The notes as they are typed go to the journal a second after typing
    // pauses, so that a crash does not take them along; the record is
    // written when the box is left, as always.
    Timer {
        id: notesDraft
        interval: 1000
        onTriggered: {
            if (day.hasDay && notesBox.text !== notesSynced)
                day.keepNotesDraft(notesBox.text)
        }
    }
    UseLabels {
        id: labelList
    }
    UseTrackers {
        id: trackerList
    }
    // The office panel's month and year figures need every day record. They
    // are listed once the editor has drawn its day, so that years of
    // records never hold up the first picture of the day. Setting up the
    // watch on the days folder takes the UI thread for a while with years
    // of records, so it starts on the next turn of the event loop: whatever
    // else waits for that frame (its other listeners, input) goes first.
    property bool listDays: false
    Connections {
        target: editor.listDays ? null : editor.Window.window
        function onFrameSwapped() {
            if (editor.ready)
                Qt.callLater(editor.startListingDays)
        }
    }
    function startListingDays() {
        listDays = true
    }
    Timer {
        // In case no frame is drawn (an editor outside any window).
        running: editor.ready && !editor.listDays
        interval: 250
        onTriggered: editor.listDays = true
    }
    UseDays {
        id: dayList
        active: editor.listDays
    }
    // The public holidays and the attendance policy: the holiday's name by
    // the date, and the office panel's figures counted as the policy says.
    HolidayList {
        id: holidays
    }
    UsePolicy {
        id: policy
    }
    OfficeFigures {
        id: figures
        dayList: editor.dayList
        holidays: holidays
        policy: policy
        dateId: day.dateId
        inOffice: day.inOffice
        planned: day.planned
        dayType: day.dayType
        daysTarget: Settings.inOfficeTargetDays
        weekdaysTarget: Settings.inOfficeTargetWeekdays
    }
    TaskFilter {
        id: taskFilter
        tasks: day.tasks
        labelIds: editor.labelFilter
    }

    Component.onDestruction: {
        if (day.hasDay && notesBox.text !== notesSynced)
            day.setNotes(notesBox.text)
    }

    // Copies of this day left by a sync client, or its record file that
    // could not be read: said above the editor (the editor itself is not
    // drawn while the record cannot be read).
    SyncNotice {
        id: syncNotice
        x: editor.padding
        y: editor.padding
        width: editor.width - 2 * editor.padding
        height: implicitHeight
        dayList: editor.dayList
        dateId: editor.dateId
        loadProblem: day.loadProblem
    }

    Column {
        id: content
        x: editor.padding
        y: editor.padding + (syncNotice.shown ? syncNotice.height + Style.space4 : 0)
        width: editor.width - 2 * editor.padding
        visible: editor.ready
        spacing: Style.space6

        PlanConfirm { width: parent.width; day: day; shownToday: editor.todayActions }
        // A change that could not be stored because the other computer had
        // removed what it changed.
        ElsewhereNotice {
            id: refusalNotice
            objectName: "refusalNotice"
            width: parent.width
            shown: day.refusal !== ""
            text: day.refusal
            onDismissed: day.clearRefusal()
        }
        UndoNotice {
            id: undoNotice
            objectName: "undoNotice"
            width: parent.width
            shown: editor.offerUndo && day.canUndo
            text: day.undoText
            onUndo: editor.undo()
            onDismissed: editor.offerUndo = false
        }
        // Today, on a day nothing is written into yet: the last working
        // day's open items, to carry over.
        CarryOverOffer {
            id: carryOffer
            width: parent.width
            active: editor.todayActions
            day: day
            dayList: dayList
            holidays: holidays
            onCarried: editor.offerUndo = true
        }

        // A copy of this day left by the sync client, merged by itself
        // because the two versions changed different things.
        UndoNotice {
            id: mergedNotice
            objectName: "copyMergedNotice"
            width: parent.width
            shown: CopyMerges.notice !== "" && CopyMerges.dateId === day.dateId
            text: CopyMerges.notice
            onUndo: CopyMerges.undo()
            onDismissed: CopyMerges.dismiss()
        }

        // Heading: the date, the Today actions, the office switch.
        RowLayout {
            width: parent.width
            spacing: 0

            Text {
                id: heading
                objectName: "dayHeading"
                // One line at its natural width. At the usual font size it
                // keeps that line even in the narrowest window (the row may
                // then reach a few pixels into the page's margin, as it
                // always has); with a larger system font it gives way and
                // wraps, so the office switch stays in the window.
                Layout.fillWidth: true
                Layout.minimumWidth: Style.textScale > 1 ? 0 : Math.ceil(oneLine.implicitWidth)
                Layout.preferredWidth: Math.ceil(oneLine.implicitWidth)
                Layout.maximumWidth: Math.ceil(oneLine.implicitWidth)
                wrapMode: Text.Wrap
                text: DayFormat.heading(day.dateId)
                font.pixelSize: Style.font2xl
                font.bold: true
                color: Style.foreground
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text

                Text {
                    id: oneLine
                    visible: false
                    text: heading.text
                    font: heading.font
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }
            Badge {
                id: holidayBadge
                objectName: "holidayBadge"
                visible: editor.holidayName !== ""
                Layout.leftMargin: Style.space2
                Layout.maximumWidth: Math.max(96, editor.width / 4)
                variant: "secondary"
                icon: "calendar"
                iconColor: Style.red
                text: editor.holidayName
                Accessible.name: text
                Accessible.description: qsTr("Public holiday")
            }
            Row {
                visible: editor.todayActions
                Layout.leftMargin: Style.space1

                Button {
                    id: refreshButton
                    objectName: "refreshButton"
                    variant: "ghost"
                    size: "icon-sm"
                    icon.name: "refresh"
                    icon.color: Style.green
                    text: qsTr("Refresh")
                    onClicked: editor.refreshRequested()

                    Tooltip {
                        objectName: "refreshTooltip"
                        text: refreshButton.text
                        inverted: false
                        arrow: true
                        distance: 5
                        delay: 300
                        shown: refreshButton.hovered
                    }
                }
                Button {
                    id: importButton
                    objectName: "importButton"
                    variant: "ghost"
                    size: "icon-sm"
                    icon.name: "import"
                    icon.color: Style.blue
                    text: qsTr("Import from previous day")
                    onClicked: editor.importPreviousDay()

                    Tooltip {
                        objectName: "importTooltip"
                        text: importButton.text
                        inverted: false
                        arrow: true
                        distance: 5
                        delay: 300
                        shown: importButton.hovered
                    }
                }
            }
            StandUpButton {
                id: standUp
                Layout.leftMargin: editor.todayActions ? 0 : Style.space1
                day: editor.day
                dayList: editor.dayList
                trackers: editor.trackerList.trackers
            }
            // The day is kept in the window until its write reaches the
            // disk; the window's notice says why and offers "Try again".
            Item {
                id: unsavedMark
                objectName: "unsavedMark"
                visible: day.unsaved
                Layout.leftMargin: Style.space2
                implicitWidth: 20
                implicitHeight: 20
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Not saved")

                Icon {
                    anchors.centerIn: parent
                    name: "alert"
                    size: 20
                    color: Style.destructive
                }
                HoverHandler {
                    id: unsavedHover
                }
                Tooltip {
                    text: qsTr("Not saved")
                    inverted: false
                    arrow: true
                    distance: 5
                    delay: 300
                    shown: unsavedHover.hovered
                }
            }
            Item {
                Layout.fillWidth: true
            }
            OfficeToggle {
                id: officeToggle
                inOffice: day.inOffice
                figures: figures
                onOfficeChosen: flag => day.setInOffice(flag)
            }
        }

        // The three sortable lists share one drag frame.
        SortableFrame {
            id: sortFrame
            objectName: "sortFrame"
            width: parent.width
            spacing: Style.space6
            lists: [editor.taskList, editor.blockerList, editor.questionList]

            DayListSection {
                id: tasksSection
                objectName: "tasksSection"
                width: parent.width
                frame: sortFrame
                key: "tasks"
                icon: "list-checks"
                iconColor: Style.blue
                title: qsTr("Tasks")
                trailing: LabelFilter {
                    id: labelFilterControl
                    visible: labelList.count > 0
                    labels: labelList.labels
                    selectedIds: editor.labelFilter
                    onFilterEdited: ids => editor.labelFilter = ids
                }
                listName: "taskList"
                listShown: taskFilter.shownCount > 0
                // The tasks the label filter lets through; a drop still
                // moves the task within the day's whole list.
                model: taskFilter
                // Outer ids in the delegates: fine for the engine, reported as
                // unqualified by qmllint of Qt 6.4, hence the disables.
                delegate: TaskItem {
                    required property var item
                    width: tasksSection.width // qmllint disable unqualified
                    frame: sortFrame // qmllint disable unqualified
                    task: item
                    labels: labelList.labels // qmllint disable unqualified
                    trackers: trackerList.trackers // qmllint disable unqualified
                    updateTask: (id, changes, done) => day.update(UseDay.Tasks, id, changes, done)
                    deleteTask: id => editor.removeItem(UseDay.Tasks, id)
                }
                onReorderRequested: (movedId, targetId) => day.move(UseDay.Tasks, movedId, targetId)
                emptyName: "tasksEmpty"
                addField: addTaskForm.titleField
                emptyText: taskFilter.emptyText

                AddTaskForm {
                    id: addTaskForm
                    objectName: "addTaskForm"
                    width: parent.width
                    trackers: trackerList.trackers
                    // A task added while the label filter is on gets its
                    // labels: otherwise it would be hidden the moment it is
                    // added.
                    labelIds: LabelPick.known(editor.labelFilter, labelList.labels)
                    labels: LabelPick.chosen(labelList.labels, editor.labelFilter)
                    addTask: (title, ticket, epic, tracker, labelIds, done) => day.add(UseDay.Tasks, title, {
                        ticket: ticket, epic: epic, tracker: tracker, labels: labelIds
                    }, done)
                }
            }

            DayListSection {
                id: blockersSection
                objectName: "blockersSection"
                width: parent.width
                frame: sortFrame
                key: "blockers"
                icon: "construction"
                iconColor: Style.amber
                title: qsTr("Blockers")
                listName: "blockerList"
                model: day.blockers
                delegate: BlockerItem {
                    required property var item
                    width: blockersSection.width // qmllint disable unqualified
                    frame: sortFrame // qmllint disable unqualified
                    blocker: item
                    updateBlocker: (id, changes, done) => day.update(UseDay.Blockers, id, changes, done)
                    deleteBlocker: id => editor.removeItem(UseDay.Blockers, id)
                }
                onReorderRequested: (movedId, targetId) => day.move(UseDay.Blockers, movedId, targetId)
                emptyName: "blockersEmpty"
                addField: addBlockerForm.field
                emptyShown: day.blockers.count === 0
                emptyText: qsTr("No blockers.")

                AddItemForm {
                    id: addBlockerForm
                    objectName: "addBlockerForm"
                    width: parent.width
                    placeholder: qsTr("Add a blocker…")
                    addItem: (title, done) => day.add(UseDay.Blockers, title, {}, done)
                }
            }

            DayListSection {
                id: questionsSection
                objectName: "questionsSection"
                width: parent.width
                frame: sortFrame
                key: "questions"
                icon: "help"
                iconColor: Style.purple
                title: qsTr("Questions")
                listName: "questionList"
                model: day.questions
                delegate: QuestionItem {
                    required property var item
                    width: questionsSection.width // qmllint disable unqualified
                    frame: sortFrame // qmllint disable unqualified
                    question: item
                    updateQuestion: (id, changes, done) => day.update(UseDay.Questions, id, changes, done)
                    deleteQuestion: id => editor.removeItem(UseDay.Questions, id)
                }
                onReorderRequested: (movedId, targetId) => day.move(UseDay.Questions, movedId, targetId)
                emptyName: "questionsEmpty"
                addField: addQuestionForm.field
                emptyShown: day.questions.count === 0
                emptyText: qsTr("No questions.")

                AddItemForm {
                    id: addQuestionForm
                    objectName: "addQuestionForm"
                    width: parent.width
                    placeholder: qsTr("Add a question…")
                    addItem: (title, done) => day.add(UseDay.Questions, title, {}, done)
                }
            }
        }

        Column {
            objectName: "dayTypeSection"
            width: parent.width
            spacing: Style.space2

            SectionHeading {
                text: qsTr("Day type")
            }
            Select {
                objectName: "dayTypeSelect"
                entries: Array.from(DayInfo.dayTypes).map(type => ({ value: type.key, text: type.text }))
                value: day.dayType
                onPicked: key => day.setDayType(key)
                Accessible.name: qsTr("Day type")
                Accessible.description: displayText
            }
        }

        Column {
            objectName: "notesSection"
            width: parent.width
            spacing: Style.space2

            SectionHeading {
                icon: "notes"
                iconColor: Style.teal
                text: qsTr("Notes")
            }
            DayTextArea {
                id: notesBox
                objectName: "notesBox"
                width: parent.width
                minimumHeight: 120
                placeholderText: qsTr("Jot down notes for the day…")
            }
            ElsewhereNotice {
                id: notesNotice
                objectName: "notesNotice"
                width: parent.width
                shown: editor.notesChangedElsewhere
                text: qsTr("The notes were changed on another computer.")
                choices: true
                onTakeTheirs: editor.takeTheirNotes()
                onKeepMine: editor.keepMyNotes()
            }
            Connections {
                target: notesBox.area
                function onActiveFocusChanged() {
                    if (!notesBox.area.activeFocus) {
                        notesDraft.stop()
                        editor.writeNotes()
                    }
                }
                function onTextChanged() {
                    if (notesBox.area.activeFocus)
                        notesDraft.restart()
                }
            }
        }
    }
}
