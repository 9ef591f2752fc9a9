import QtQuick
import QtQuick.Window
import QtTest
import Morvanta
import Morvanta.Test

// The keyboard on the real store: the window's shortcuts (Ctrl+1 … Ctrl+5,
// F5 and Ctrl+R on Today, the list of shortcuts on F1 and Ctrl+?) and the
// keys of a focused row of the day editor's lists (Alt+Up and Alt+Down
// move it, Delete deletes it, Enter and F2 edit it).
TestCase {
    id: testCase
    name: "Keyboard"
    width: 900
    height: 1100
    visible: true
    when: windowShown

    Component {
        id: mainScene
        Main {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: todayComponent
        TodayPage {
            width: testCase.width
        }
    }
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
        id: labelsComponent
        LabelsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: labelListComponent
        UseLabels {}
    }
    Component {
        id: trackersComponent
        TrackersSection {
            width: 448
            trackerList: UseTrackers {}
        }
    }
    Component {
        id: trackerListComponent
        UseTrackers {}
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
        // The Windows look asks the host for nothing when the window is made.
        Style.platform = "windows"
    }

    function init() {
        failOnWarning(/.?/)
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

    function makeMain(path) {
        Router.navigate(path)
        const main = createTemporaryObject(mainScene, testCase)
        verify(main)
        settle()
        return main
    }

    function layoutOf(main) {
        return findChild(main, "layoutLoader").item
    }

    function makeEditor(dateId) {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId })
        tryVerify(() => editor.ready)
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    // --- the window's shortcuts ---------------------------------------------

    function test_ctrlDigitOpensTheScreens_data() {
        return [
            { tag: "Ctrl+1", from: "/labels", key: Qt.Key_1, path: "/", route: "today" },
            { tag: "Ctrl+2", from: "/", key: Qt.Key_2, path: "/history", route: "history" },
            { tag: "Ctrl+3", from: "/", key: Qt.Key_3, path: "/reports", route: "reports" },
            { tag: "Ctrl+4", from: "/", key: Qt.Key_4, path: "/labels", route: "labels" },
            { tag: "Ctrl+5", from: "/", key: Qt.Key_5, path: "/settings", route: "settings" },
            // Not from a screen below the header's item either.
            { tag: "Ctrl+1 from a day", from: "/history/2025-03-14", key: Qt.Key_1, path: "/", route: "today" }
        ]
    }

    function test_ctrlDigitOpensTheScreens(data) {
        makeMain(data.from)
        compare(Router.path, data.from)
        keyClick(data.key, Qt.ControlModifier)
        compare(Router.path, data.path)
        compare(Router.routeName, data.route)
        // Back returns to where the shortcut was pressed.
        Router.back()
        compare(Router.path, data.from)
    }

    // Every route of the route table shows its screen, again when it is
    // shown a second time.
    function test_everyRouteShowsItsScreen_data() {
        return [
            { tag: "today", path: "/", page: "todayPage" },
            { tag: "history", path: "/history", page: "historyPage" },
            { tag: "add day", path: "/history/new", page: "addDayPage" },
            { tag: "conflicts", path: "/history/conflicts", page: "conflictsPage" },
            { tag: "a day", path: "/history/2025-03-14", page: "dayPage" },
            { tag: "reports", path: "/reports", page: "reportsPage" },
            { tag: "labels", path: "/labels", page: "labelsPage" },
            { tag: "settings", path: "/settings", page: "settingsPage" },
            { tag: "setup wizard", path: "/setup-wizard", page: "setupWizard" }
        ]
    }

    function test_everyRouteShowsItsScreen(data) {
        const main = makeMain(data.path)
        tryVerify(() => findChild(main, data.page) !== null, 2000, data.page + " is shown")
        // Coming back shows the same kind of screen again.
        Router.navigate("/")
        tryVerify(() => findChild(main, "todayPage") !== null)
        Router.navigate(data.path)
        tryVerify(() => findChild(main, data.page) !== null, 2000, data.page + " is shown again")
        Router.navigate("/")
    }

    function test_noShortcutsOnTheSetupWizard() {
        const main = makeMain("/setup-wizard")
        compare(Router.routeName, "setupWizard")
        verify(!findChild(main, "layoutLoader").item)
        for (const key of [Qt.Key_1, Qt.Key_2, Qt.Key_5])
            keyClick(key, Qt.ControlModifier)
        keyClick(Qt.Key_F1)
        compare(Router.path, "/setup-wizard")
        Router.navigate("/")
    }

    function test_refreshKeysReadTodayAgain_data() {
        return [
            { tag: "F5", key: Qt.Key_F5, modifiers: Qt.NoModifier, notes: "After F5" },
            { tag: "Ctrl+R", key: Qt.Key_R, modifiers: Qt.ControlModifier, notes: "After Ctrl+R" }
        ]
    }

    function test_refreshKeysReadTodayAgain(data) {
        const today = DayInfo.todayDateId()
        const page = createTemporaryObject(todayComponent, testCase)
        tryVerify(() => page.editor && page.editor.ready)
        tryVerify(() => !page.editor.dayList.loading)
        settle()
        const editor = page.editor
        // The record changes behind the screen's back.
        openDay(today, day => {
            day.setNotes(data.notes)
            day.add(UseDay.Blockers, data.notes)
        })
        verify(editor.notesBox.text !== data.notes)

        keyClick(data.key, data.modifiers)
        tryCompare(editor.notesBox, "text", data.notes)
        verify(editor.blockerList.shownRows().some(row => row.entry.title === data.notes))
        compare(page.dateId, today)
    }

    function test_shortcutOverview_data() {
        return [
            { tag: "F1", key: Qt.Key_F1, modifiers: Qt.NoModifier },
            { tag: "Ctrl+?", key: Qt.Key_Question, modifiers: Qt.ControlModifier }
        ]
    }

    function test_shortcutOverview(data) {
        const main = makeMain("/labels")
        const layout = layoutOf(main)
        const overview = layout.shortcutOverview
        const nav = findChild(main, "navHistory")
        nav.forceActiveFocus()
        verify(nav.activeFocus)
        verify(findChild(overview.contentItem, "shortcutKeys0") === null, "no lines before the first opening")

        keyClick(data.key, data.modifiers)
        tryVerify(() => overview.opened)
        verify(!nav.activeFocus)
        const content = findChild(overview.contentItem, "shortcutOverviewTitle")
        compare(content.text, "Keyboard shortcuts")
        compare(overview.contentItem.Accessible.name, "Keyboard shortcuts")
        // Every shortcut has its line: the keys, then what they do.
        const lines = overview.entries.map((entry, i) => [
            findChild(overview.contentItem, "shortcutKeys" + i).Accessible.name,
            findChild(overview.contentItem, "shortcutAction" + i).text
        ])
        for (const expected of [["Ctrl+1", "Today"], ["Ctrl+2", "History"], ["Ctrl+3", "Reports"],
                                ["Ctrl+4", "Labels"], ["Ctrl+5", "Settings"], ["Ctrl+F", "Search"],
                                ["F5, Ctrl+R", "Refresh Today"],
                                ["F1, Ctrl+?", "Keyboard shortcuts"], ["Ctrl+Q", "Quit"],
                                ["Alt+Up, Alt+Down", "Move the focused item up or down"],
                                ["Delete", "Delete the focused item"], ["Enter, F2", "Edit the focused item"]])
            verify(lines.some(line => line[0] === expected[0] && line[1] === expected[1]), expected.join(" "))
        // A second press leaves it open.
        keyClick(data.key, data.modifiers)
        verify(overview.opened)

        keyClick(Qt.Key_Escape)
        tryVerify(() => !overview.visible)
        tryVerify(() => nav.activeFocus, 1000, "the focus is back where it was")
        compare(Router.path, "/labels")

        // The lines made on the first opening are kept for the next.
        const firstLine = findChild(overview.contentItem, "shortcutKeys0")
        keyClick(data.key, data.modifiers)
        tryVerify(() => overview.opened)
        verify(findChild(overview.contentItem, "shortcutKeys0") === firstLine)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !overview.visible)
    }

    // --- the keys of a focused row ------------------------------------------

    readonly property var adders: ({
        tasks: (day, title) => day.add(UseDay.Tasks, title),
        blockers: (day, title) => day.add(UseDay.Blockers, title),
        questions: (day, title) => day.add(UseDay.Questions, title)
    })

    function listOf(editor, key) {
        return key === "tasks" ? editor.taskList : key === "blockers" ? editor.blockerList : editor.questionList
    }

    function titleOf(row) {
        return (row.task || row.entry).title
    }

    function seed(dateId, key, titles) {
        openDay(dateId, day => {
            for (const title of titles)
                testCase.adders[key](day, title)
        })
    }

    function focusRow(row) {
        row.forceActiveFocus()
        verify(row.activeFocus)
    }

    function test_altArrowsMoveTheFocusedRow_data() {
        return [
            { tag: "task down", dateId: "2025-08-01", list: "tasks", at: 1, key: Qt.Key_Down,
              order: ["A", "C", "B", "D"] },
            { tag: "task up", dateId: "2025-08-02", list: "tasks", at: 2, key: Qt.Key_Up,
              order: ["A", "C", "B", "D"] },
            { tag: "blocker down", dateId: "2025-08-03", list: "blockers", at: 0, key: Qt.Key_Down,
              order: ["B", "A", "C", "D"] },
            { tag: "question up", dateId: "2025-08-04", list: "questions", at: 3, key: Qt.Key_Up,
              order: ["A", "B", "D", "C"] },
            { tag: "top stays", dateId: "2025-08-05", list: "tasks", at: 0, key: Qt.Key_Up,
              order: ["A", "B", "C", "D"] },
            { tag: "bottom stays", dateId: "2025-08-06", list: "questions", at: 3, key: Qt.Key_Down,
              order: ["A", "B", "C", "D"] },
            // With the label filter on, the neighbour is the task shown.
            { tag: "filtered up", dateId: "2025-08-07", list: "tasks", at: 1, key: Qt.Key_Up, filter: true,
              order: ["C", "A", "B", "D"] },
            { tag: "filtered down", dateId: "2025-08-08", list: "tasks", at: 0, key: Qt.Key_Down, filter: true,
              order: ["B", "C", "A", "D"] }
        ]
    }

    function test_altArrowsMoveTheFocusedRow(data) {
        seed(data.dateId, data.list, ["A", "B", "C", "D"])
        if (data.filter) {
            const day = openDay(data.dateId)
            day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["x"] })
            day.update(UseDay.Tasks, day.tasks.get(2).id, { labels: ["x"] })
            settle()
        }
        const editor = makeEditor(data.dateId)
        if (data.filter)
            editor.labelFilter = ["x"]
        const list = listOf(editor, data.list)
        const row = list.shownRows()[data.at]
        const movedId = row.itemId
        focusRow(row)
        compare(row.Accessible.name, titleOf(row))

        keyClick(data.key, Qt.AltModifier)
        compare(stored(data.dateId)[data.list].map(item => item.title), data.order)
        tryVerify(() => list.rowOf(movedId) && list.rowOf(movedId).activeFocus, 1000, "the moved row keeps the focus")
        verify(findChild(list.rowOf(movedId), "rowFocusRing").visible)
        const shown = data.order.filter(title => !data.filter || title === "A" || title === "C")
        compare(list.shownRows().map(titleOf), shown)
    }

    function test_deleteMovesTheFocus_data() {
        return [
            { tag: "middle task: the next", dateId: "2025-08-11", list: "tasks", titles: ["A", "B", "C"], at: 1,
              left: ["A", "C"], focus: "C" },
            { tag: "last blocker: the one before", dateId: "2025-08-12", list: "blockers", titles: ["A", "B", "C"],
              at: 2, left: ["A", "B"], focus: "B" },
            { tag: "only question: the add field", dateId: "2025-08-13", list: "questions", titles: ["A"], at: 0,
              left: [], focus: "" },
            { tag: "only task: the add field", dateId: "2025-08-14", list: "tasks", titles: ["A"], at: 0,
              left: [], focus: "" }
        ]
    }

    function test_deleteMovesTheFocus(data) {
        seed(data.dateId, data.list, data.titles)
        const editor = makeEditor(data.dateId)
        const list = listOf(editor, data.list)
        focusRow(list.shownRows()[data.at])

        keyClick(Qt.Key_Delete)
        compare(stored(data.dateId)[data.list].map(item => item.title), data.left)
        if (data.focus === "") {
            tryVerify(() => list.addField.activeFocus, 1000, "the add field takes the focus")
        } else {
            tryVerify(() => {
                const focused = list.shownRows().find(row => row.activeFocus)
                return focused !== undefined && titleOf(focused) === data.focus
            }, 1000, "the focus goes to " + data.focus)
        }
    }

    function test_enterOrF2EditsTheFocusedRow_data() {
        const rows = []
        for (const list of ["tasks", "blockers"]) {
            for (const key of [["Enter", Qt.Key_Return], ["F2", Qt.Key_F2]]) {
                for (const finish of ["save", "cancel"]) {
                    rows.push({ tag: list + " " + key[0] + " " + finish, list: list, key: key[1], finish: finish,
                                dateId: "2025-08-2" + rows.length })
                }
            }
        }
        return rows
    }

    function test_enterOrF2EditsTheFocusedRow(data) {
        seed(data.dateId, data.list, ["A", "B"])
        const editor = makeEditor(data.dateId)
        const list = listOf(editor, data.list)
        const row = list.shownRows()[1]
        focusRow(row)

        keyClick(data.key)
        verify(row.editing)
        const field = row.titleField || row.editField
        verify(field.activeFocus)
        compare(field.text, "B")
        keyClick(Qt.Key_End)
        keyClick("2")
        keyClick(data.finish === "save" ? Qt.Key_Return : Qt.Key_Escape)
        tryVerify(() => !row.editing)
        tryVerify(() => row.activeFocus, 1000, "the focus is back on the row")
        compare(stored(data.dateId)[data.list].map(item => item.title), data.finish === "save" ? ["A", "B2"] : ["A", "B"])
    }

    // --- the rows of the Labels screen --------------------------------------

    function storedLabels() {
        const list = createTemporaryObject(labelListComponent, testCase)
        settle()
        return Array.from(list.labels).map(label => label.name)
    }

    function test_altArrowsMoveTheFocusedLabel_data() {
        return [
            { tag: "down", at: 1, key: Qt.Key_Down, order: ["A", "C", "B", "D"] },
            { tag: "up", at: 3, key: Qt.Key_Up, order: ["A", "B", "D", "C"] },
            { tag: "top stays", at: 0, key: Qt.Key_Up, order: ["A", "B", "C", "D"] },
            { tag: "bottom stays", at: 3, key: Qt.Key_Down, order: ["A", "B", "C", "D"] }
        ]
    }

    function test_altArrowsMoveTheFocusedLabel(data) {
        const list = createTemporaryObject(labelListComponent, testCase)
        settle()
        while (list.count > 0) {
            list.deleteLabel(list.labels[0].id)
            settle()
        }
        for (const name of ["A", "B", "C", "D"]) {
            list.addLabel("x", name)
            settle()
        }
        const page = createTemporaryObject(labelsComponent, testCase)
        tryCompare(page, "ready", true)
        settle()
        const row = findChild(page, "labelRow" + data.at)
        const movedId = row.recordId
        row.forceActiveFocus()
        verify(row.activeFocus)

        keyClick(data.key, Qt.AltModifier)
        compare(storedLabels(), data.order)
        tryCompare(page.labelList, "count", 4)
        const index = data.order.indexOf(row.record.name)
        tryVerify(() => {
            const moved = findChild(page, "labelRow" + index)
            return moved !== null && moved.recordId === movedId && moved.activeFocus
        }, 1000, "the moved label keeps the focus")
        verify(findChild(row, "labelFocusRing").visible)
    }

    // Labels A, B, C, D on the Labels screen, ready.
    function labelsPage() {
        const list = createTemporaryObject(labelListComponent, testCase)
        settle()
        while (list.count > 0) {
            list.deleteLabel(list.labels[0].id)
            settle()
        }
        for (const name of ["A", "B", "C", "D"]) {
            list.addLabel("x", name)
            settle()
        }
        const page = createTemporaryObject(labelsComponent, testCase)
        tryCompare(page, "ready", true)
        settle()
        return page
    }

    function test_keysEditAndDeleteTheFocusedLabel() {
        const page = labelsPage()
        const row = findChild(page, "labelRow1")
        row.forceActiveFocus()
        keyClick(Qt.Key_F2)
        verify(row.editing)
        const field = findChild(row, "labelNameField")
        verify(field.activeFocus)
        keyClick(Qt.Key_Escape)
        verify(!row.editing)
        verify(row.activeFocus, "the focus is back on the row")

        // Delete: the label goes, the one below takes the focus.
        keyClick(Qt.Key_Delete)
        compare(storedLabels(), ["A", "C", "D"])
        tryVerify(() => {
            const focused = [0, 1, 2].map(i => findChild(page, "labelRow" + i)).find(r => r && r.activeFocus)
            return focused !== undefined && focused.record.name === "C"
        }, 1000, "the next label has the focus")
    }

    function test_deletingTheLastLabelFocusesTheNameField() {
        const page = labelsPage()
        for (let i = 0; i < 3; ++i) {
            page.labelList.deleteLabel(page.labelList.labels[0].id)
            settle()
        }
        tryCompare(page.labelList, "count", 1)
        const row = findChild(page, "labelRow0")
        row.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        compare(storedLabels(), [])
        tryVerify(() => findChild(page, "newLabelName").activeFocus, 1000,
                  "the add form's name field has the focus")
    }

    // Trackers One, Two, Three in the trackers section, ready.
    function trackersSection() {
        const list = createTemporaryObject(trackerListComponent, testCase)
        settle()
        while (list.count > 0) {
            list.deleteTracker(list.trackers[0].id)
            settle()
        }
        for (const title of ["One", "Two", "Three"]) {
            list.addTracker(title, "https://" + title.toLowerCase() + ".example/browse/")
            settle()
        }
        const section = createTemporaryObject(trackersComponent, testCase)
        tryCompare(section.trackerList, "count", 3)
        return section
    }

    function storedTrackers() {
        settle()
        const list = createTemporaryObject(trackerListComponent, testCase)
        tryVerify(() => !list.loading)
        return Array.from(list.trackers).map(tracker => tracker.title)
    }

    function test_altArrowsMoveTheFocusedTracker_data() {
        return [
            { tag: "down", at: 0, key: Qt.Key_Down, order: ["Two", "One", "Three"] },
            { tag: "up", at: 2, key: Qt.Key_Up, order: ["One", "Three", "Two"] },
            { tag: "top stays", at: 0, key: Qt.Key_Up, order: ["One", "Two", "Three"] },
            { tag: "bottom stays", at: 2, key: Qt.Key_Down, order: ["One", "Two", "Three"] }
        ]
    }

    function test_altArrowsMoveTheFocusedTracker(data) {
        const section = trackersSection()
        const row = findChild(section, "trackerRow" + data.at)
        const title = row.record.title
        row.forceActiveFocus()
        verify(findChild(row, "trackerFocusRing").visible)
        keyClick(data.key, Qt.AltModifier)
        compare(storedTrackers(), data.order)
        const index = data.order.indexOf(title)
        tryVerify(() => {
            const moved = findChild(section, "trackerRow" + index)
            return moved !== null && moved.record.title === title && moved.activeFocus
        }, 1000, "the moved tracker keeps the focus")
    }

    function test_keysEditAndDeleteTheFocusedTracker() {
        const section = trackersSection()
        const row = findChild(section, "trackerRow2")
        row.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(row.editing)
        verify(findChild(row, "trackerTitleField").activeFocus)
        keyClick(Qt.Key_Escape)
        verify(!row.editing)
        verify(row.activeFocus, "the focus is back on the row")

        // The last row: the one above takes the focus.
        keyClick(Qt.Key_Delete)
        compare(storedTrackers(), ["One", "Two"])
        tryVerify(() => {
            const focused = [0, 1].map(i => findChild(section, "trackerRow" + i)).find(r => r && r.activeFocus)
            return focused !== undefined && focused.record.title === "Two"
        }, 1000, "the tracker above has the focus")
    }

    // Tab through a screen taller than the window: every control that takes
    // the focus is scrolled into sight, down to the last one and back up.
    function test_focusedControlStaysInSight() {
        const main = makeMain("/settings")
        main.height = 500
        const layout = layoutOf(main)
        tryVerify(() => layout && layout.screenItem && layout.screenItem.ready)
        settle()
        const content = layout.content
        tryVerify(() => content.contentHeight > content.height + 400, 5000, "Settings is taller than the window")
        const seen = []
        // The title bar's items stay where they are; the screen's scroll.
        const inScreen = item => {
            for (let up = item; up; up = up.parent)
                if (up === layout.screenItem)
                    return true
            return false
        }
        const inSight = item => {
            if (!inScreen(item))
                return true
            const top = item.mapToItem(content, 0, 0).y
            return top >= 0 && top + item.height <= content.height
        }
        let movedDown = false
        for (let i = 0; i < 60; ++i) {
            keyClick(Qt.Key_Tab)
            const item = main.Window.activeFocusItem
            if (!item || seen.indexOf(item) >= 0 || !inScreen(item))
                continue
            seen.push(item)
            verify(inSight(item), (item.objectName || item.toString()) + " is in sight")
            movedDown = movedDown || content.contentY > 0
        }
        verify(movedDown, "the content area scrolled")
        verify(seen.some(item => item.objectName === "importHolidaysButton"), "Tab reaches the import")
        for (let i = 0; i < 60; ++i) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(inSight(main.Window.activeFocusItem), "back up: in sight")
        }
    }
}
