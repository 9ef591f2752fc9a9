import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The day editor on the real store: adding, editing, ticking tasks, the
// blockers' and questions' rows, the notes box and the day page's form of
// the editor (without Refresh and Import).
TestCase {
    id: testCase
    name: "DayEditor"
    width: 900
    height: 1200
    visible: true
    when: windowShown

    Component {
        id: editorComponent
        DayEditor {
            width: testCase.width
        }
    }
    Component {
        id: dayComponent
        UseDay {}
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    // A day access for `dateId` once it holds the day; `edit` may change it.
    function openDay(dateId, edit) {
        const day = createTemporaryObject(dayComponent, testCase, { dateId: dateId })
        tryVerify(() => day.hasDay)
        if (edit) {
            edit(day)
            settle()
        }
        return day
    }

    // The record as stored now, read afresh.
    function stored(dateId) {
        settle()
        return openDay(dateId).day
    }

    function makeEditor(dateId, properties) {
        const editor = createTemporaryObject(editorComponent, testCase,
                                             Object.assign({ dateId: dateId }, properties || {}))
        verify(editor)
        tryVerify(() => editor.ready)
        // The office figures' list of every day follows the first picture.
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    function type(text) {
        for (const ch of text)
            keyClick(ch)
    }

    // Presses a row's pencil and waits until the edit fields are laid out.
    function startEditing(row) {
        mouseClick(findChild(row, "editButton"))
        verify(row.editing)
        row.Window.window.update()
        waitForRendering(row)
    }

    function rows(list) {
        return list.shownRows()
    }

    // --- tasks ---------------------------------------------------------------

    function test_addTaskWithEnter() {
        const editor = makeEditor("2025-04-01")
        const empty = findChild(editor, "tasksEmpty")
        verify(empty.visible)
        compare(empty.text, "No tasks yet.")

        const title = findChild(editor, "addTaskTitle")
        compare(title.placeholderText, "Add a task…")
        mouseClick(title)
        verify(title.activeFocus)
        type("  Write report  ")
        keyClick(Qt.Key_Return)
        tryCompare(editor.day.tasks, "count", 1)
        tryCompare(title, "text", "")
        verify(!empty.visible)

        const task = stored("2025-04-01").tasks[0]
        compare(task.title, "Write report")
        compare(task.completed, false)
        compare(JSON.stringify(task.labels), "[]")
        verify(task.ticket === undefined && task.epic === undefined && task.tracker === undefined)
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(task.id), task.id)

        // A title of spaces only adds nothing and keeps the button disabled.
        mouseClick(title)
        type("   ")
        verify(!findChild(editor, "addTaskButton").enabled)
        keyClick(Qt.Key_Return)
        settle()
        compare(editor.day.tasks.count, 1)
        compare(stored("2025-04-01").tasks.length, 1)
    }

    function test_addTaskWithTicketAndEpic() {
        const editor = makeEditor("2025-04-02")
        const form = findChild(editor, "addTaskForm")
        mouseClick(form.titleField)
        type("Review PR")
        mouseClick(form.ticketField)
        type(" PR-7 ")
        mouseClick(form.epicField)
        type("EP-2")
        keyClick(Qt.Key_Return)
        tryCompare(editor.day.tasks, "count", 1)
        tryCompare(form.ticketField, "text", "")
        compare(form.epicField.text, "")
        const task = stored("2025-04-02").tasks[0]
        compare(task.title, "Review PR")
        compare(task.ticket, "PR-7")
        compare(task.epic, "EP-2")
        // No tracker exists: no drop-down, no tracker stored.
        verify(!findChild(form, "addTaskTracker").visible)
        verify(task.tracker === undefined)
    }

    function test_editThenEscapeFromEpicDropsEveryEdit() {
        openDay("2025-04-03", day => day.add(UseDay.Tasks, "Draft", {ticket: "T-1", epic: "E-1"}))
        const editor = makeEditor("2025-04-03")
        const row = rows(editor.taskList)[0]
        const before = JSON.stringify(stored("2025-04-03"))

        startEditing(row)
        verify(row.editing)
        verify(row.titleField.activeFocus)
        compare(row.titleField.text, "Draft")
        compare(row.ticketField.text, "T-1")
        compare(row.epicField.text, "E-1")
        verify(!row.labelSelector.visible, "no label selector in edit mode")

        row.titleField.selectAll()
        type("Changed")
        compare(row.titleField.text, "Changed")
        mouseClick(row.epicField)
        verify(row.epicField.activeFocus, "focus after a click on the Epic field")
        keyClick(Qt.Key_End)
        type("9")
        compare(row.epicField.text, "E-19")
        keyClick(Qt.Key_Escape)
        verify(!row.editing)
        compare(Fixture.pendingWrites(), [], "cancelling writes nothing")
        compare(findChild(row, "taskTitle").text, "Draft")
        compare(JSON.stringify(stored("2025-04-03")), before)

        // The next edit starts again from the stored task.
        startEditing(row)
        compare(row.titleField.text, "Draft")
        compare(row.epicField.text, "E-1")
        keyClick(Qt.Key_Escape)
        verify(!row.editing)
    }

    function test_editSaves() {
        openDay("2025-04-04", day => day.add(UseDay.Tasks, "Old title", {ticket: "T-1"}))
        const editor = makeEditor("2025-04-04")
        const row = rows(editor.taskList)[0]
        startEditing(row)
        row.titleField.selectAll()
        type("  New title ")
        // Clearing the ticket removes it; notes are trimmed.
        mouseClick(row.ticketField)
        row.ticketField.selectAll()
        keyClick(Qt.Key_Delete)
        mouseClick(row.notesField.area)
        type(" first")
        keyClick(Qt.Key_Return)
        type("second ")
        verify(row.editing, "Enter in the notes field is a new line")
        mouseClick(findChild(row, "saveButton"))
        tryVerify(() => !row.editing)
        const task = stored("2025-04-04").tasks[0]
        compare(task.title, "New title")
        verify(task.ticket === undefined, "the cleared ticket is removed")
        compare(task.notes, "first\nsecond")
        verify(!findChild(row, "ticketBadge").visible)
        compare(findChild(row, "taskNotes").text, "first\nsecond")

        // An empty title saves nothing and stays in edit mode.
        startEditing(row)
        row.titleField.selectAll()
        type("   ")
        keyClick(Qt.Key_Return)
        verify(row.editing)
        compare(Fixture.pendingWrites(), [])
        keyClick(Qt.Key_Escape)
    }

    function test_tickAndUntick() {
        openDay("2025-04-05", day => day.add(UseDay.Tasks, "Tick me"))
        const editor = makeEditor("2025-04-05")
        const row = rows(editor.taskList)[0]
        const box = findChild(row, "completedBox")
        const title = findChild(row, "taskTitle")
        verify(!box.checked)
        verify(!title.font.strikeout)

        mouseClick(box)
        compare(stored("2025-04-05").tasks[0].completed, true)
        verify(box.checked)
        verify(title.font.strikeout)
        compare(title.color, Style.mutedForeground)

        mouseClick(box)
        compare(stored("2025-04-05").tasks[0].completed, false)
        verify(!box.checked)
        verify(!title.font.strikeout)
        compare(title.color, Style.foreground)
    }

    function test_longTitleKeepsTheControlsOnTop_data() {
        return [
            { tag: "10,000 characters", date: "2025-04-09", title: "Long title ".repeat(910).slice(0, 10000) },
            { tag: "one long word", date: "2025-04-10", title: "x".repeat(3000) },
            { tag: "short", date: "2025-04-11", title: "Short task" }
        ]
    }

    // However long the title, the row's controls stay on its first line,
    // the title's first line beside them; below them the title takes the
    // row's full width, and the row is as tall as the title.
    function test_longTitleKeepsTheControlsOnTop(data) {
        openDay(data.date, day => day.add(UseDay.Tasks, data.title, {ticket: "APP-481", epic: "EP-2"}))
        const editor = makeEditor(data.date)
        const row = rows(editor.taskList)[0]
        const title = findChild(row, "taskTitle")
        const edit = findChild(row, "editButton")
        const middle = edit.mapToItem(row, 0, edit.height / 2).y
        verify(middle < 40, "the first line is at the top: " + middle)
        for (const name of ["dragHandle", "completedBox", "ticketBadge", "epicBadge", "taskLabels",
                            "editButton", "deleteButton"]) {
            const control = findChild(row, name)
            verify(control.visible, name)
            const centre = control.mapToItem(row, 0, control.height / 2).y
            verify(Math.abs(centre - middle) <= 1, name + " on the first line: " + centre + " against " + middle)
        }
        const box = findChild(row, "completedBox")
        const titleLeft = title.mapToItem(row, 0, 0).x
        verify(titleLeft >= box.mapToItem(row, box.width, 0).x, "the title starts after the tick box")
        const badge = findChild(row, "ticketBadge")
        fuzzyCompare(titleLeft + title.width, row.width - 8, 1, "the title reaches the row's right edge")
        verify(row.height >= title.mapToItem(row, 0, title.height).y + 8, "the row holds the whole title")
        verify(!title.truncated)
        // The title's first line is level with the controls.
        const firstLine = title.mapToItem(row, 0, title.contentHeight / title.lineCount / 2).y
        verify(Math.abs(firstLine - middle) <= 2, "first line " + firstLine + " against " + middle)
        if (title.lineCount > 3) {
            // Beside the controls the lines end before the ticket badge
            // (the gap left of it stays empty); below them they run on to
            // the right edge.
            verify(title.contentWidth > badge.mapToItem(row, 0, 0).x - titleLeft + 50, "full-width lines below")
            const image = grabImage(editor)
            const gapRight = Math.floor(badge.mapToItem(editor, 0, 0).x) - 2
            const gapMiddle = Math.round(edit.mapToItem(editor, 0, edit.height / 2).y)
            for (let x = gapRight - 4; x <= gapRight; ++x)
                for (let y = gapMiddle - 6; y <= gapMiddle + 6; ++y)
                    verify(Qt.colorEqual(image.pixel(x, y), Style.background),
                           "no text under the controls at " + x + "," + y + ": " + image.pixel(x, y))
        } else {
            compare(title.lineCount, 1)
        }
        // Edit mode still has its fields on the first line.
        startEditing(row)
        verify(row.titleField.mapToItem(row, 0, 0).y < 40)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !row.editing)
    }

    function test_deleteTask() {
        openDay("2025-04-06", day => {
            day.add(UseDay.Tasks, "Keep")
            day.add(UseDay.Tasks, "Drop")
        })
        const editor = makeEditor("2025-04-06")
        mouseClick(findChild(rows(editor.taskList)[1], "deleteButton"))
        tryCompare(editor.day.tasks, "count", 1)
        const tasks = stored("2025-04-06").tasks
        compare(tasks.length, 1)
        compare(tasks[0].title, "Keep")
    }

    // --- blockers and questions ------------------------------------------

    function test_blockersAndQuestions() {
        const editor = makeEditor("2025-04-07")
        const noBlockers = findChild(editor, "blockersEmpty")
        compare(noBlockers.text, "No blockers.")
        verify(noBlockers.visible)
        compare(findChild(editor, "questionsEmpty").text, "No questions.")

        const blockerForm = findChild(editor, "addBlockerForm")
        compare(blockerForm.field.placeholderText, "Add a blocker…")
        compare(findChild(editor, "addQuestionForm").field.placeholderText, "Add a question…")
        mouseClick(blockerForm.field)
        type(" VPN down ")
        mouseClick(findChild(blockerForm, "addButton"))
        tryCompare(editor.day.blockers, "count", 1)
        tryCompare(blockerForm.field, "text", "")
        verify(!noBlockers.visible)

        const questionForm = findChild(editor, "addQuestionForm")
        mouseClick(questionForm.field)
        type("  Who reviews?  ")
        keyClick(Qt.Key_Enter)
        tryCompare(editor.day.questions, "count", 1)
        let day = stored("2025-04-07")
        compare(day.blockers[0].title, "VPN down")
        compare(day.questions[0].title, "Who reviews?")

        // Escape while editing leaves the stored title as it was.
        const blocker = rows(editor.blockerList)[0]
        startEditing(blocker)
        verify(blocker.editField.activeFocus)
        blocker.editField.selectAll()
        type("Something else")
        keyClick(Qt.Key_Escape)
        verify(!blocker.editing)
        compare(findChild(blocker, "itemTitle").text, "VPN down")

        // An empty field saves nothing and stays in edit mode.
        startEditing(blocker)
        blocker.editField.selectAll()
        keyClick(Qt.Key_Delete)
        mouseClick(findChild(blocker, "saveButton"))
        verify(blocker.editing)
        compare(Fixture.pendingWrites(), [])

        // A trimmed title is saved with Enter.
        mouseClick(blocker.editField)
        type(" Proxy down ")
        keyClick(Qt.Key_Return)
        tryVerify(() => !blocker.editing)
        compare(stored("2025-04-07").blockers[0].title, "Proxy down")

        // Deleting is at once.
        mouseClick(findChild(rows(editor.questionList)[0], "deleteButton"))
        tryCompare(editor.day.questions, "count", 0)
        compare(stored("2025-04-07").questions.length, 0)
    }

    // --- notes -----------------------------------------------------------------

    function test_notesWrittenOnFocusLoss() {
        openDay("2025-04-08", day => day.setNotes("Old"))
        const editor = makeEditor("2025-04-08")
        const notes = editor.notesBox
        compare(notes.text, "Old")
        compare(notes.placeholderText, "Jot down notes for the day…")
        verify(notes.height >= 120)

        mouseClick(notes.area)
        verify(notes.area.activeFocus)
        keyClick(Qt.Key_End, Qt.ControlModifier)
        type(" and more")
        keyClick(Qt.Key_Return)
        type("  ")
        settle()
        compare(stored("2025-04-08").notes, "Old", "nothing is written while typing")

        // Leaving the box writes its text as it is (not trimmed).
        mouseClick(findChild(editor, "addTaskTitle"))
        verify(!notes.area.activeFocus)
        compare(stored("2025-04-08").notes, "Old and more\n  ")

        // Leaving it empty removes the notes.
        mouseClick(notes.area)
        notes.area.selectAll()
        keyClick(Qt.Key_Delete)
        mouseClick(findChild(editor, "addTaskTitle"))
        verify(stored("2025-04-08").notes === undefined)
    }

    function test_notesTypedButNotLeftAreKeptWhenTheEditorCloses() {
        openDay("2025-04-09")
        const editor = makeEditor("2025-04-09")
        mouseClick(editor.notesBox.area)
        type("Unsaved thought")
        editor.destroy()
        tryVerify(() => stored("2025-04-09").notes === "Unsaved thought")
    }

    function test_notesBoxCanBeMadeTaller() {
        const editor = makeEditor("2025-04-10")
        const box = editor.notesBox
        const grip = findChild(box, "resizeGrip")
        const before = box.height
        mouseDrag(grip, grip.width / 2, grip.height / 2, 0, 80)
        verify(box.height >= before + 70, "height " + box.height + " after dragging from " + before)
    }

    // --- the editor as a whole ------------------------------------------------

    function test_dayPageHasNoTodayActions() {
        const editor = makeEditor("2025-03-14")
        verify(!findChild(editor, "refreshButton").visible)
        verify(!findChild(editor, "importButton").visible)
        const heading = findChild(editor, "dayHeading")
        compare(heading.text, DayFormat.heading("2025-03-14"))
        verify(heading.text.startsWith("🌥") && heading.text.indexOf(" 14") > 0, heading.text)
        compare(heading.font.pixelSize, 24)
        compare(findChild(editor, "dayTypeSelect").displayText, "Work")

        const today = makeEditor("2025-03-15", { todayActions: true })
        verify(findChild(today, "refreshButton").visible)
        verify(findChild(today, "importButton").visible)
    }

    // With a larger system font, in a row too narrow for the heading on one
    // line, the heading wraps and the office switch stays inside the
    // editor's margin; with room it is one line again. At the usual font
    // size the heading keeps its one line.
    function test_headingWrapsWithALargerFont() {
        Fixture.setFontPointSize(13.5)
        try {
            compare(Style.fontSm, 21)
            const editor = makeEditor("2025-03-12", { todayActions: true })
            editor.width = 1400
            const heading = findChild(editor, "dayHeading")
            const toggle = findChild(editor, "officeToggle")
            const rightEdge = () => toggle.mapToItem(editor, toggle.width, 0).x
            tryCompare(heading, "lineCount", 1)
            verify(rightEdge() <= editor.width - editor.padding, "right edge " + rightEdge())

            editor.width = 700
            tryVerify(() => heading.lineCount > 1, 1000, "the heading wraps")
            tryVerify(() => rightEdge() <= editor.width - editor.padding, 1000, "right edge " + rightEdge())

            editor.width = 1400
            tryCompare(heading, "lineCount", 1)
        } finally {
            Fixture.setFontPointSize(0)
        }
        compare(Style.fontSm, 14)
        const usual = makeEditor("2025-03-12", { todayActions: true })
        const heading = findChild(usual, "dayHeading")
        usual.width = 700
        wait(50)
        compare(heading.lineCount, 1)
    }

    // Every day record is listed (for the office figures) only once the
    // editor has drawn its own day; then the figures count this day too.
    function test_dayListWaitsForTheDrawnDay() {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: "2025-05-05" })
        verify(!editor.dayList.active, "no listing while the day is on its way")
        verify(editor.dayList.loading)
        tryVerify(() => editor.ready)
        tryVerify(() => editor.dayList.active)
        tryVerify(() => !editor.dayList.loading)
        verify(Fixture.modelRows(editor.dayList.days).some(day => day.dateId === "2025-05-05"), "the new day's record is listed")
        settle()
    }

    function test_nothingShownWithoutADay() {
        // Not a date: no record is made and the editor stays empty.
        ignoreWarning(new RegExp("Not a date, no day record loaded"))
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: "whatever" })
        settle()
        verify(!editor.ready)
        compare(editor.implicitHeight, 0)
    }
}
