import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The ticket and epic badges of a task and the trackers of the add form,
// on the real store: a badge opens its link (through the URL opener's test
// double) only when the task has a link base.
TestCase {
    id: testCase
    name: "DayLinks"
    width: 900
    height: 1000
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
    Component {
        id: trackersComponent
        UseTrackers {}
    }

    property int dayNumber: 0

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

    // Replaces every tracker by `list` ([title, url] pairs); answers their ids.
    function useTrackers(list) {
        const trackers = createTemporaryObject(trackersComponent, testCase)
        tryVerify(() => !trackers.loading)
        while (trackers.count > 0) {
            const count = trackers.count
            trackers.deleteTracker(trackers.trackers[0].id)
            tryVerify(() => trackers.count < count)
            settle()
        }
        const ids = []
        for (const [title, url] of list) {
            ids.push(trackers.addTracker(title, url))
            settle()
        }
        tryCompare(trackers, "count", list.length)
        return ids
    }

    function nextDate() {
        dayNumber += 1
        return "2025-05-" + String(dayNumber).padStart(2, "0")
    }

    function test_badges_data() {
        const jira = ["Jira", "https://jira.example/browse/"]
        const hub = ["GitHub", "https://github.example/o/r/issues/"]
        return [
            { tag: "one tracker, task without tracker", trackers: [jira], taskTracker: -1,
              opened: ["https://jira.example/browse/ABC-12", "https://jira.example/browse/EP-1#x"] },
            { tag: "two trackers, task without tracker", trackers: [jira, hub], taskTracker: -1, opened: [] },
            { tag: "two trackers, task with the second", trackers: [jira, hub], taskTracker: 1,
              opened: ["https://github.example/o/r/issues/ABC-12", "https://github.example/o/r/issues/EP-1#x"] },
            { tag: "no tracker", trackers: [], taskTracker: -1, opened: [] },
            { tag: "url without a closing slash", trackers: [["Jira", "https://jira.example/browse"]], taskTracker: -1,
              opened: ["https://jira.example/browseABC-12", "https://jira.example/browseEP-1#x"] },
            { tag: "deleted tracker, one other left", trackers: [jira, hub], taskTracker: 0, deleteFirst: true,
              opened: [] },
            // A base that is no web address would give dead links: none.
            { tag: "url without http or https", trackers: [["Linear", "linear.app/acme/issue/"]], taskTracker: -1,
              opened: [] },
            { tag: "url with another scheme", trackers: [["Files", "ftp://files.example/"]], taskTracker: -1,
              opened: [] },
            // Links are built verbatim; the opener percent-encodes them.
            { tag: "ticket with a space", trackers: [jira], taskTracker: -1, ticket: "ABC 12",
              opened: ["https://jira.example/browse/ABC 12", "https://jira.example/browse/EP-1#x"] }
        ]
    }

    function test_badges(data) {
        const ids = useTrackers(data.trackers)
        const dateId = nextDate()
        const ticketText = data.ticket || "ABC-12"
        openDay(dateId, day => day.add(UseDay.Tasks, "Linked", {ticket: ticketText, epic: "EP-1#x", tracker: data.taskTracker >= 0 ? ids[data.taskTracker] : null}))
        if (data.deleteFirst) {
            const trackers = createTemporaryObject(trackersComponent, testCase)
            tryVerify(() => !trackers.loading)
            trackers.deleteTracker(ids[0])
            tryCompare(trackers, "count", 1)
            settle()
        }
        const editor = makeEditor(dateId)
        const row = editor.taskList.shownRows()[0]
        const ticket = findChild(row, "ticketBadge")
        const epic = findChild(row, "epicBadge")
        verify(ticket.visible && epic.visible)
        compare(ticket.text, ticketText)
        compare(ticket.variant, "default")
        compare(epic.variant, "secondary")

        const clickable = data.opened.length > 0
        const area = findChild(ticket, "referenceArea")
        compare(area.enabled, clickable)
        compare(area.cursorShape, clickable ? Qt.PointingHandCursor : Qt.ArrowCursor)
        compare(ticket.Accessible.role, clickable ? Accessible.Link : Accessible.StaticText)
        compare(epic.Accessible.role, clickable ? Accessible.Link : Accessible.StaticText)

        const before = Fixture.openedUrls().length
        mouseClick(ticket)
        mouseClick(epic)
        compare(Fixture.openedUrls().slice(before), data.opened)
    }

    function test_badgeTooltips() {
        useTrackers([])
        const dateId = nextDate()
        openDay(dateId, day => day.add(UseDay.Tasks, "Tips", {ticket: "T-9", epic: "E-9"}))
        const editor = makeEditor(dateId)
        const ticket = findChild(editor.taskList.shownRows()[0], "ticketBadge")
        const tooltip = findChild(ticket, "referenceTooltip")
        verify(!tooltip.visible)
        mouseMove(ticket, ticket.width / 2, ticket.height / 2)
        tryVerify(() => tooltip.visible)
        compare(tooltip.text, "Ticket")
        verify(tooltip.above)
        mouseMove(editor, 5, editor.height - 5)
        tryVerify(() => !tooltip.visible)
    }

    function test_addFormStartsWithTheOnlyTracker() {
        const ids = useTrackers([["Jira", "https://jira.example/browse/"]])
        const dateId = nextDate()
        const editor = makeEditor(dateId)
        const form = findChild(editor, "addTaskForm")
        verify(findChild(form, "addTaskTracker").visible)
        compare(form.trackerChoice, ids[0])
        compare(findChild(form, "addTaskTracker").displayText, "Jira")

        mouseClick(form.titleField)
        for (const ch of "With ticket")
            keyClick(ch)
        mouseClick(form.ticketField)
        for (const ch of "ABC-12")
            keyClick(ch)
        keyClick(Qt.Key_Return)
        tryCompare(editor.day.tasks, "count", 1)
        settle()
        compare(openDay(dateId).day.tasks[0].tracker, ids[0])
        // The tracker choice stays for the next task.
        compare(form.trackerChoice, ids[0])

        const before = Fixture.openedUrls().length
        mouseClick(findChild(editor.taskList.shownRows()[0], "ticketBadge"))
        compare(Fixture.openedUrls().slice(before), ["https://jira.example/browse/ABC-12"])
    }

    function test_addFormWithTwoTrackersStartsAtNone() {
        useTrackers([["Jira", "https://jira.example/browse/"], ["GitHub", "https://github.example/"]])
        const dateId = nextDate()
        const editor = makeEditor(dateId)
        const form = findChild(editor, "addTaskForm")
        compare(form.trackerChoice, "")
        compare(findChild(form, "addTaskTracker").displayText, "-")
        mouseClick(form.titleField)
        for (const ch of "No tracker")
            keyClick(ch)
        keyClick(Qt.Key_Return)
        tryCompare(editor.day.tasks, "count", 1)
        settle()
        verify(openDay(dateId).day.tasks[0].tracker === undefined)
    }

    function test_editFormPreselectsTheTracker() {
        const ids = useTrackers([["Jira", "https://jira.example/browse/"], ["GitHub", "https://github.example/"]])
        const dateId = nextDate()
        openDay(dateId, day => {
            day.add(UseDay.Tasks, "Own tracker", {ticket: "A-1", tracker: ids[1]})
            day.add(UseDay.Tasks, "No tracker", {ticket: "A-2"})
        })
        const editor = makeEditor(dateId)
        const rows = editor.taskList.shownRows()
        mouseClick(findChild(rows[0], "editButton"))
        compare(rows[0].trackerChoice, ids[1])
        compare(findChild(rows[0], "trackerSelect").displayText, "GitHub")
        keyClick(Qt.Key_Escape)
        mouseClick(findChild(rows[1], "editButton"))
        compare(rows[1].trackerChoice, "")
        compare(findChild(rows[1], "trackerSelect").displayText, "-")
        keyClick(Qt.Key_Escape)
    }

    // The entry at `index` of an open drop-down's list, once drawn.
    function selectEntry(select, index) {
        const list = select.popup.contentItem
        tryVerify(() => list.itemAtIndex(index) !== null, 5000, "no entry " + index)
        const entry = list.itemAtIndex(index)
        entry.Window.window.update()
        waitForRendering(entry)
        return entry
    }

    function test_editKeepsADeletedTracker_data() {
        return [
            { tag: "Enter, nothing changed", pick: -1, stored: "deleted", linked: false },
            // Without a tracker of its own the task takes the only tracker.
            { tag: "\"-\" picked", pick: 0, stored: "none", linked: true },
            { tag: "the other tracker picked", pick: 2, stored: "other", linked: true }
        ]
    }

    // A task whose tracker was deleted while another remains: editing it
    // shows "Deleted tracker" and keeps the task's tracker id through a save
    // until another choice is picked; the remaining tracker never takes its
    // place by itself.
    function test_editKeepsADeletedTracker(data) {
        const ids = useTrackers([["Jira", "https://jira.example/browse/"], ["GitHub", "https://github.example/"]])
        const dateId = nextDate()
        openDay(dateId, day => day.add(UseDay.Tasks, "Orphan", {ticket: "A-1", tracker: ids[0]}))
        const trackers = createTemporaryObject(trackersComponent, testCase)
        tryVerify(() => !trackers.loading)
        trackers.deleteTracker(ids[0])
        tryCompare(trackers, "count", 1)
        settle()

        const editor = makeEditor(dateId)
        const row = editor.taskList.shownRows()[0]
        mouseClick(findChild(row, "editButton"))
        verify(row.editing)
        const select = findChild(row, "trackerSelect")
        verify(select.visible)
        // The row's layout places the form's fields at the next frame.
        editor.Window.window.update()
        waitForRendering(editor)
        compare(row.trackerChoice, ids[0])
        compare(select.displayText, "Deleted tracker")
        compare(select.entries.map(entry => entry.text), ["-", "Deleted tracker", "GitHub"])

        // The entry is shown, ticked and cannot be picked.
        mouseClick(select)
        tryVerify(() => select.popup.opened)
        const deletedEntry = selectEntry(select, 1)
        verify(!deletedEntry.enabled)
        compare(select.currentIndex, 1)
        if (data.pick >= 0) {
            mouseClick(selectEntry(select, data.pick))
            tryVerify(() => !select.popup.opened)
        } else {
            keyClick(Qt.Key_Escape)
            tryVerify(() => !select.popup.opened)
        }

        // Enter in the unchanged title saves.
        mouseClick(row.titleField)
        keyClick(Qt.Key_Return)
        tryVerify(() => !row.editing)
        settle()
        const expected = { deleted: ids[0], none: undefined, other: ids[1] }[data.stored]
        const task = openDay(dateId).day.tasks[0]
        compare(task.tracker, expected)
        compare(task.title, "Orphan")

        // The remaining tracker links the badge only after a choice.
        const before = Fixture.openedUrls().length
        mouseClick(findChild(editor.taskList.shownRows()[0], "ticketBadge"))
        compare(Fixture.openedUrls().slice(before), data.linked ? ["https://github.example/A-1"] : [])

        if (data.stored === "deleted") {
            // Edited again, the form still says so.
            const again = editor.taskList.shownRows()[0]
            mouseClick(findChild(again, "editButton"))
            compare(findChild(again, "trackerSelect").displayText, "Deleted tracker")
            keyClick(Qt.Key_Escape)
        }
    }
}
