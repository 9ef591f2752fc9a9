import QtQuick
import QtQuick.Window
import QtTest
import Morvanta
import Morvanta.Test

// Reordering by drag in the day editor's three lists, with simulated
// pointer input on the real store: only from a handle, only beyond 5 px,
// only within one list; Escape and a window resize cancel.
TestCase {
    id: testCase
    name: "DayDrag"
    width: 900
    height: 1100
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

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function openDay(dateId, edit) {
        const day = createTemporaryObject(dayComponent, testCase, { dateId: dateId })
        tryVerify(() => day.hasDay)
        if (edit) {
            edit(day)
            settle()
        }
        return day
    }

    function stored(dateId) {
        settle()
        return openDay(dateId).day
    }

    function makeEditor(dateId) {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId })
        tryVerify(() => editor.ready)
        // The office figures' list of every day follows the first picture.
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    function titles(items) {
        return items.map(item => item.title)
    }

    // Presses `row`'s handle and moves the pointer by (dx, dy) in `steps`
    // steps; answers the end point (in the editor's coordinates).
    function pressAndMove(editor, row, dx, dy, steps) {
        const handle = findChild(row, "dragHandle")
        const start = handle.mapToItem(editor, handle.width / 2, handle.height / 2)
        mousePress(editor, start.x, start.y, Qt.LeftButton)
        for (let i = 1; i <= steps; ++i)
            mouseMove(editor, start.x + dx * i / steps, start.y + dy * i / steps, -1, Qt.LeftButton)
        return Qt.point(start.x + dx, start.y + dy)
    }

    // The vertical distance between the centres of two rows.
    function between(editor, from, to) {
        return to.mapToItem(editor, 0, to.height / 2).y - from.mapToItem(editor, 0, from.height / 2).y
    }

    function fourTasks(dateId) {
        openDay(dateId, day => {
            for (const title of ["A", "B", "C", "D"])
                day.add(UseDay.Tasks, title)
        })
    }

    function test_dragMovesATaskDown() {
        fourTasks("2025-07-01")
        const editor = makeEditor("2025-07-01")
        const frame = editor.sortFrame
        const rows = editor.taskList.shownRows()
        const end = pressAndMove(editor, rows[0], 0, between(editor, rows[0], rows[2]), 6)

        verify(frame.dragging)
        compare(frame.overId, rows[2].itemId)
        compare(rows[0].opacity, 0.5)
        // The dragged row follows the pointer; B and C move up to make room.
        compare(rows[0].transform[0].y, frame.deltaY)
        tryCompare(rows[1].transform[0], "y", -(rows[0].height + 8))
        tryCompare(rows[2].transform[0], "y", -(rows[0].height + 8))
        compare(rows[3].transform[0].y, 0)

        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        verify(!frame.dragging)
        compare(rows[0].opacity, 1)
        compare(titles(stored("2025-07-01").tasks), ["B", "C", "A", "D"])
        compare(editor.taskList.shownRows().map(row => row.task.title), ["B", "C", "A", "D"])
    }

    function test_dragMovesATaskUp() {
        fourTasks("2025-07-02")
        const editor = makeEditor("2025-07-02")
        const rows = editor.taskList.shownRows()
        const end = pressAndMove(editor, rows[3], 0, between(editor, rows[3], rows[1]), 5)
        compare(editor.sortFrame.overId, rows[1].itemId)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(titles(stored("2025-07-02").tasks), ["A", "D", "B", "C"])
    }

    function test_filteredListDragsShownTasksAndMovesInTheFullList() {
        fourTasks("2025-07-03")
        const day = openDay("2025-07-03")
        day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["x"] })
        day.update(UseDay.Tasks, day.tasks.get(2).id, { labels: ["x"] })
        settle()
        const editor = makeEditor("2025-07-03")
        editor.labelFilter = ["x"]
        const rows = editor.taskList.shownRows()
        compare(rows.map(row => row.task.title), ["A", "C"])

        // C dropped on A: only shown tasks take part, C takes A's place.
        const end = pressAndMove(editor, rows[1], 0, between(editor, rows[1], rows[0]), 5)
        compare(editor.sortFrame.candidates.filter(c => c.list === "tasks").length, 2)
        compare(editor.sortFrame.overId, rows[0].itemId)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(titles(stored("2025-07-03").tasks), ["C", "A", "B", "D"])
    }

    function test_dropOnAnotherListWritesNothing() {
        openDay("2025-07-04", day => {
            day.add(UseDay.Tasks, "Task")
            day.add(UseDay.Blockers, "Blocker one")
            day.add(UseDay.Blockers, "Blocker two")
            day.add(UseDay.Questions, "Question one")
        })
        const editor = makeEditor("2025-07-04")
        const before = JSON.stringify(stored("2025-07-04"))
        const blockers = editor.blockerList.shownRows()
        const question = editor.questionList.shownRows()[0]

        const end = pressAndMove(editor, blockers[0], 0, between(editor, blockers[0], question), 8)
        const frame = editor.sortFrame
        verify(frame.dragging)
        compare(frame.overList, "questions")
        compare(frame.overId, question.itemId)
        // Over another list the blockers stay where they are.
        compare(frame.overIndex, -1)
        compare(frame.shiftOf("blockers", blockers[1].itemId), 0)

        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        verify(!frame.dragging)
        compare(Fixture.pendingWrites(), [], "nothing is written")
        compare(JSON.stringify(stored("2025-07-04")), before)

        // A task dropped on a blocker changes nothing either.
        const task = editor.taskList.shownRows()[0]
        const back = pressAndMove(editor, task, 0, between(editor, task, blockers[1]), 8)
        compare(frame.overList, "blockers")
        mouseRelease(editor, back.x, back.y, Qt.LeftButton)
        compare(Fixture.pendingWrites(), [], "nothing is written")
        compare(JSON.stringify(stored("2025-07-04")), before)
    }

    function test_reorderBlockersAndQuestions() {
        openDay("2025-07-05", day => {
            day.add(UseDay.Blockers, "B1")
            day.add(UseDay.Blockers, "B2")
            day.add(UseDay.Questions, "Q1")
            day.add(UseDay.Questions, "Q2")
        })
        const editor = makeEditor("2025-07-05")
        let rows = editor.blockerList.shownRows()
        let end = pressAndMove(editor, rows[0], 0, between(editor, rows[0], rows[1]), 4)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(titles(stored("2025-07-05").blockers), ["B2", "B1"])

        rows = editor.questionList.shownRows()
        end = pressAndMove(editor, rows[1], 0, between(editor, rows[1], rows[0]), 4)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(titles(stored("2025-07-05").questions), ["Q2", "Q1"])
    }

    function test_fivePixelsIsAClick() {
        fourTasks("2025-07-06")
        const editor = makeEditor("2025-07-06")
        const frame = editor.sortFrame
        const rows = editor.taskList.shownRows()

        let end = pressAndMove(editor, rows[0], 0, 5, 5)
        verify(!frame.dragging, "5 px is no drag")
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(Fixture.pendingWrites(), [])

        end = pressAndMove(editor, rows[0], 3, 4, 1)
        verify(!frame.dragging, "5 px on the diagonal is no drag")
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)

        // Beyond 5 px it is a drag; let go over itself, nothing moves.
        end = pressAndMove(editor, rows[0], 0, 6, 1)
        verify(frame.dragging)
        compare(frame.overId, rows[0].itemId)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(Fixture.pendingWrites(), [])
        compare(titles(stored("2025-07-06").tasks), ["A", "B", "C", "D"])

        // A press on the row outside the handle never drags.
        const title = findChild(rows[0], "taskTitle")
        mouseDrag(title, 2, 2, 0, between(editor, rows[0], rows[2]))
        verify(!frame.dragging)
        compare(titles(stored("2025-07-06").tasks), ["A", "B", "C", "D"])
    }

    function test_escapeCancels() {
        fourTasks("2025-07-07")
        const editor = makeEditor("2025-07-07")
        const frame = editor.sortFrame
        const rows = editor.taskList.shownRows()
        const end = pressAndMove(editor, rows[0], 0, between(editor, rows[0], rows[3]), 5)
        verify(frame.dragging)
        keyClick(Qt.Key_Escape)
        verify(!frame.dragging)
        compare(rows[0].opacity, 1)
        compare(rows[0].transform[0].y, 0)
        // Moving on and letting go afterwards does nothing.
        mouseMove(editor, end.x, end.y + 20, -1, Qt.LeftButton)
        verify(!frame.dragging)
        mouseRelease(editor, end.x, end.y + 20, Qt.LeftButton)
        compare(Fixture.pendingWrites(), [])
        compare(titles(stored("2025-07-07").tasks), ["A", "B", "C", "D"])
    }

    function test_windowResizeCancels() {
        fourTasks("2025-07-08")
        const editor = makeEditor("2025-07-08")
        const frame = editor.sortFrame
        const rows = editor.taskList.shownRows()
        const end = pressAndMove(editor, rows[0], 0, between(editor, rows[0], rows[2]), 5)
        verify(frame.dragging)
        const window = editor.Window.window
        const width = window.width
        window.width = width - 40
        tryVerify(() => !frame.dragging)
        mouseRelease(editor, end.x, end.y, Qt.LeftButton)
        compare(Fixture.pendingWrites(), [])
        compare(titles(stored("2025-07-08").tasks), ["A", "B", "C", "D"])
        window.width = width
    }
}
