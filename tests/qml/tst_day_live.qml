import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The day editor while a sync client replaces the day's file behind it
// (another computer's change): the editor follows without Refresh, a field
// being edited keeps its text and offers theirs or mine when its own value
// changed, and a change that no longer applies there is said.
TestCase {
    id: testCase
    name: "DayLive"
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

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function record(notes, tasks, blockers) {
        return {
            inOffice: false, dayType: "work", notes: notes,
            tasks: tasks.map(([id, title, completed]) => ({ id: id, title: title, completed: !!completed, labels: [] })),
            blockers: (blockers || []).map(([id, title]) => ({ id: id, title: title })),
            questions: []
        }
    }

    // Another computer's version of the day, written as sync clients do.
    function arrive(dateId, day) {
        Fixture.replaceRecordFile("days", dateId, JSON.stringify(day, null, 2))
    }

    function makeEditor(dateId, day) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify(day))
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId })
        verify(editor)
        tryVerify(() => editor.ready)
        tryVerify(() => !editor.dayList.loading)
        settle()
        return editor
    }

    function stored(dateId) {
        settle()
        return JSON.parse(Fixture.recordFile("days", dateId))
    }

    // Clicks a notice's button once the notice has been laid out and drawn.
    function press(notice, name) {
        notice.Window.window.update()
        waitForRendering(notice)
        mouseClick(findChild(notice, name))
    }

    function type(text) {
        for (const ch of text)
            keyClick(ch)
    }

    function test_followsTheFileWithoutRefresh() {
        const editor = makeEditor("2025-05-05", record("mine", [["t1", "Desk task"]]))
        compare(editor.notesBox.text, "mine")

        arrive("2025-05-05", Object.assign(record("Notes from the laptop",
                                                  [["t1", "Desk task"], ["l1", "Task typed on the laptop"]]),
                                           { inOffice: true }))
        tryCompare(editor.day.tasks, "count", 2)
        compare(editor.taskList.shownRows()[1].task.title, "Task typed on the laptop")
        tryCompare(editor.notesBox, "text", "Notes from the laptop")
        verify(editor.day.inOffice)
        // The office panel's list of every day follows too.
        tryVerify(() => Fixture.modelRows(editor.dayList.days).some(day => day.dateId === "2025-05-05" && day.inOffice))
        verify(!editor.notesNotice.visible)

        // Replaced again after the watched file was replaced once.
        arrive("2025-05-05", record("Second", [["t1", "Desk task"]]))
        tryCompare(editor.day.tasks, "count", 1)
        tryCompare(editor.notesBox, "text", "Second")

        // A change made here after that lands on the newest file.
        editor.day.add(UseDay.Blockers, "Typed here")
        settle()
        const day = stored("2025-05-05")
        compare(day.notes, "Second")
        compare(day.blockers.length, 1)
        compare(day.tasks.length, 1)
    }

    function test_notesBeingTypedKeepTheirText() {
        const editor = makeEditor("2025-05-06", record("start", [["t1", "Desk task"]]))
        mouseClick(editor.notesBox.area)
        verify(editor.notesBox.area.activeFocus)
        editor.notesBox.area.selectAll()
        type("typed here")

        // The rest of the day refreshes around the box.
        arrive("2025-05-06", record("start", [["t1", "Desk task"], ["l1", "Laptop task"]]))
        tryCompare(editor.day.tasks, "count", 2)
        compare(editor.notesBox.text, "typed here")
        verify(!editor.notesNotice.visible)
        // A notice that has not shown has made nothing yet.
        compare(findChild(editor.notesNotice, "takeTheirsButton"), null)

        // The notes themselves change there: the box keeps its text and asks.
        arrive("2025-05-06", record("laptop notes", [["t1", "Desk task"], ["l1", "Laptop task"]]))
        tryVerify(() => editor.notesNotice.visible)
        compare(editor.notesBox.text, "typed here")
        compare(findChild(editor.notesNotice, "elsewhereText").text, "The notes were changed on another computer.")
        compare(editor.notesNotice.Accessible.role, Accessible.AlertMessage)
        press(editor.notesNotice, "takeTheirsButton")
        compare(editor.notesBox.text, "laptop notes")
        verify(!editor.notesNotice.visible)
        compare(stored("2025-05-06").notes, "laptop notes")

        // Keep mine: the typed text is what is stored.
        mouseClick(editor.notesBox.area)
        editor.notesBox.area.selectAll()
        type("mine after all")
        arrive("2025-05-06", record("laptop again", [["t1", "Desk task"], ["l1", "Laptop task"]]))
        tryVerify(() => editor.notesNotice.visible)
        press(editor.notesNotice, "keepMineButton")
        verify(!editor.notesNotice.visible)
        compare(stored("2025-05-06").notes, "mine after all")
        compare(stored("2025-05-06").tasks.length, 2)
    }

    function test_itemBeingEditedKeepsItsText() {
        const editor = makeEditor("2025-05-07", record("", [["t1", "Desk task"]], [["b1", "VPN down"]]))
        const blocker = editor.blockerList.shownRows()[0]
        mouseClick(findChild(blocker, "editButton"))
        verify(blocker.editing)
        blocker.editField.selectAll()
        type("VPN still down")
        const notice = findChild(blocker, "itemNotice")

        arrive("2025-05-07", record("", [["t1", "Desk task"]], [["b1", "VPN fixed?"]]))
        tryVerify(() => notice.visible)
        verify(blocker.editing)
        compare(blocker.editField.text, "VPN still down")
        press(notice, "takeTheirsButton")
        compare(blocker.editField.text, "VPN fixed?")
        verify(!notice.visible)
        keyClick(Qt.Key_Escape)

        // A task being edited: its notice covers each of its texts.
        const task = editor.taskList.shownRows()[0]
        mouseClick(findChild(task, "editButton"))
        verify(task.editing)
        arrive("2025-05-07", record("", [["t1", "Desk task, renamed there"]], [["b1", "VPN fixed?"]]))
        const taskNotice = findChild(task, "taskNotice")
        tryVerify(() => taskNotice.visible)
        compare(task.titleField.text, "Desk task")
        press(taskNotice, "keepMineButton")
        verify(!taskNotice.visible)
        mouseClick(findChild(task, "saveButton"))
        tryVerify(() => !task.editing)
        compare(stored("2025-05-07").tasks[0].title, "Desk task")
    }

    function test_changeToAnItemDeletedThereIsRefused() {
        const editor = makeEditor("2025-05-08", record("", [["t1", "Desk task"], ["t2", "Gone there"]]))
        verify(!editor.refusalNotice.visible)
        // The other computer deleted the task; the tick here is made before
        // the window has seen that.
        arrive("2025-05-08", record("", [["t1", "Desk task"]]))
        editor.day.update(UseDay.Tasks, "t2", { completed: true })
        tryVerify(() => editor.refusalNotice.visible)
        compare(findChild(editor.refusalNotice, "elsewhereText").text,
                "This task was deleted on another computer, so the change was not saved.")
        compare(editor.day.tasks.count, 1)
        const day = stored("2025-05-08")
        compare(day.tasks.length, 1)
        compare(day.tasks[0].id, "t1")
        press(editor.refusalNotice, "dismissButton")
        tryVerify(() => !editor.refusalNotice.visible)
    }

    // A copy the sync client leaves beside the shown day, which changed
    // other things than the record did: merged by itself and said.
    function test_copyMergedByItselfIsSaid() {
        const editor = makeEditor("2025-05-09", record("", [["t1", "Desk task"]]))
        verify(!editor.mergedNotice.visible)
        Fixture.replaceRecordFile("days", "2025-05-09 (conflicted copy)",
                                  JSON.stringify(record("", [["t1", "Desk task"], ["l1", "Laptop task"]])))
        arrive("2025-05-09", record("Notes from the desk", [["t1", "Desk task"]]))
        tryVerify(() => editor.mergedNotice.visible)
        verify(findChild(editor.mergedNotice, "undoText").text.startsWith("Merged the two versions of "))
        tryCompare(editor.day.tasks, "count", 2)
        tryCompare(editor.notesBox, "text", "Notes from the desk")
        const day = stored("2025-05-09")
        compare(day.tasks.map(task => task.title), ["Desk task", "Laptop task"])
        compare(day.notes, "Notes from the desk")
        compare(Fixture.recordFile("days", "2025-05-09 (conflicted copy)"), null)
        press(editor.mergedNotice, "dismissUndoButton")
        tryVerify(() => !editor.mergedNotice.visible)
    }

    // Undo takes a merge made by itself back: the record as it was, the
    // copy beside it again, left for the review.
    function test_copyMergedByItselfCanBeTakenBack() {
        const editor = makeEditor("2025-05-10", record("", [["t1", "Desk task"]]))
        const copy = record("", [["t1", "Desk task"], ["l1", "Laptop task"]])
        Fixture.replaceRecordFile("days", "2025-05-10 (conflicted copy)", JSON.stringify(copy))
        arrive("2025-05-10", record("Notes from the desk", [["t1", "Desk task"]]))
        tryVerify(() => editor.mergedNotice.visible)
        tryCompare(editor.day.tasks, "count", 2)
        press(editor.mergedNotice, "undoButton")
        tryVerify(() => !editor.mergedNotice.visible)
        tryVerify(() => Fixture.recordFile("days", "2025-05-10 (conflicted copy)") !== null)
        compare(JSON.parse(Fixture.recordFile("days", "2025-05-10 (conflicted copy)")).tasks.length, 2)
        tryCompare(editor.day.tasks, "count", 1)
        compare(stored("2025-05-10").notes, "Notes from the desk")
        // The list sees the copy again and leaves it for the review.
        tryVerify(() => editor.dayList.conflictDays.length === 1)
        verify(!editor.mergedNotice.visible)
        verify(Fixture.recordFile("days", "2025-05-10 (conflicted copy)") !== null)
    }
}
