import QtQuick
import QtQuick.Window
import QtTest
import Morvanta
import Morvanta.Test

// The search screen in the main scene on the real store: Ctrl+F and the
// header's button open it, the days found are listed newest first and
// named by their full date, and Enter opens the day with the match
// focused.
TestCase {
    id: testCase
    name: "Search"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: mainScene
        Main {
            width: testCase.width
            height: testCase.height
        }
    }

    function day(tasks, extra) {
        return JSON.stringify(Object.assign({ dayType: "work", inOffice: false, tasks: tasks, blockers: [],
                                              questions: [] }, extra ?? {}))
    }
    function task(id, title, ticket) {
        const made = { id: id, title: title, completed: false, labels: [] }
        if (ticket)
            made.ticket = ticket
        return made
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
        // The Windows look's header: the default look asks the host for
        // rounded corners, which the test's store does not have.
        Style.platform = "windows"
        Fixture.writeRecordFile("days", "2024-07-16", day([task("a1", "Fix the login timeout", "ABC-123"),
                                                           task("a2", "Write the release notes")]))
        Fixture.writeRecordFile("days", "2024-07-18", day([task("c1", "Deploy ABC-124")], {
            notes: "Release went out after lunch." }))
        Fixture.writeRecordFile("days", "2024-07-17", day([task("b1", "Nothing to find")]))
    }

    function init() {
        failOnWarning(/.?/)
    }

    function cleanup() {
        tryVerify(() => Fixture.storeIdle)
    }

    function makeMain(path) {
        Router.navigate(path)
        const main = createTemporaryObject(mainScene, testCase)
        verify(main)
        tryVerify(() => Fixture.storeIdle)
        return main
    }

    function searchPage(main) {
        tryVerify(() => findChild(main, "searchPage") !== null)
        return findChild(main, "searchPage")
    }

    // The rows of the results as drawn, top to bottom.
    function resultRows(page) {
        const rows = []
        for (let i = 0; i < page.list.count; ++i) {
            page.list.positionViewAtIndex(i, ListView.Contain)
            rows.push(page.list.itemAtIndex(i))
        }
        page.list.positionViewAtBeginning()
        return rows
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_openedBy_data() {
        return [
            { tag: "Ctrl+F", from: "/" },
            { tag: "Ctrl+F on a day", from: "/history/2024-07-17" },
            { tag: "the header's button", from: "/reports", button: true }
        ]
    }

    function test_openedBy(data) {
        const main = makeMain(data.from)
        if (data.button) {
            const button = findChild(main, "navSearch")
            verify(button)
            compare(button.Accessible.name, "Search")
            mouseClick(button)
        } else {
            keyClick(Qt.Key_F, Qt.ControlModifier)
        }
        compare(Router.routeName, "search")
        const page = searchPage(main)
        tryVerify(() => page.field.activeFocus, 5000, "the field takes the keys")
        compare(page.field.Accessible.name, "Search")
        // Escape goes back to where it was opened.
        keyClick(Qt.Key_Escape)
        compare(Router.path, data.from)
    }

    function test_resultsNewestFirstByFullDate() {
        const main = makeMain("/")
        keyClick(Qt.Key_F, Qt.ControlModifier)
        const page = searchPage(main)
        tryVerify(() => page.field.activeFocus)
        type("release")
        tryVerify(() => page.model.ready && page.list.count === 2, 5000, "two days found")
        const rows = resultRows(page)
        compare(rows.map(row => row.dateId), ["2024-07-18", "2024-07-16"])
        compare(rows[0].Accessible.name, "Thursday, July 18, 2024, 1 match: Notes: Release went out after lunch.")
        verify(rows[1].Accessible.name.startsWith("Tuesday, July 16, 2024, 1 match: Task: Write the release notes"),
               rows[1].Accessible.name)
        // The word found is drawn in bold within its context.
        const text = findChild(rows[1], "matchText")
        verify(text.text.indexOf("<b>release</b>") >= 0, text.text)
        compare(findChild(page, "searchSummary").text, "2 days")

        // What is typed is searched as typed: the quotes and the minus are text.
        page.field.text = "\"abc-123\" -login"
        tryCompare(page.list, "count", 1)
        compare(resultRows(page)[0].dateId, "2024-07-16")
        page.field.text = "abc-12 OR deploy"
        tryCompare(page.list, "count", 0)
        compare(findChild(page, "searchSummary").text, "No day matches.")
    }

    function test_enterOpensTheDayWithTheMatchFocused() {
        const main = makeMain("/")
        keyClick(Qt.Key_F, Qt.ControlModifier)
        const page = searchPage(main)
        tryVerify(() => page.field.activeFocus)
        type("ABC-123")
        tryVerify(() => page.list.count === 1, 5000)
        keyClick(Qt.Key_Down)
        tryVerify(() => page.list.currentItem && page.list.currentItem.activeFocus, 5000, "Down goes to the day")
        keyClick(Qt.Key_Return)
        compare(Router.path, "/history/2024-07-16")
        tryVerify(() => {
            const item = main.Window.activeFocusItem
            return item !== null && item.objectName === "taskItem" && item.Accessible.name === "Fix the login timeout"
        }, 5000, "the task found has the focus")
    }

    // A click on the second match of a day opens the day with that one
    // focused; a click beside the matches, with the first.
    function test_clickOpensTheMatchClicked_data() {
        return [
            { tag: "the second match", line: 1, focused: "Write the release notes" },
            { tag: "the date", line: -1, focused: "Fix the login timeout" }
        ]
    }

    function test_clickOpensTheMatchClicked(data) {
        const main = makeMain("/search")
        const page = searchPage(main)
        page.field.text = "login release"
        tryVerify(() => page.model.ready && page.list.count === 1, 5000)
        const row = resultRows(page)[0]
        tryVerify(() => childrenNamed(row, "matchLine").length === 2)
        waitForRendering(row)
        if (data.line < 0)
            mouseClick(row, row.width - 10, 10)
        else
            mouseClick(childrenNamed(row, "matchLine")[data.line], 40, 5)
        compare(Router.path, "/history/2024-07-16")
        tryVerify(() => main.Window.activeFocusItem !== null
                  && main.Window.activeFocusItem.Accessible.name === data.focused, 5000, data.focused)
    }

    // Every child of `root` named `name`, in tree order.
    function childrenNamed(root, name) {
        const found = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    found.push(child)
                walk(child)
            }
        }
        walk(root)
        return found
    }

    function test_filtersNarrowTheDays() {
        const main = makeMain("/search")
        const page = searchPage(main)
        page.field.text = "abc"
        tryVerify(() => page.model.ready && page.list.count === 2, 5000)
        page.model.pickDay("2024-07-15")
        page.model.pickDay("2024-07-17")
        compare(page.model.rangeCaption.length > 0, true)
        tryCompare(page.list, "count", 1)
        compare(resultRows(page)[0].dateId, "2024-07-16")
        page.model.clearRange()
        page.model.office = "office"
        tryCompare(page.list, "count", 0)
        page.model.office = ""
        page.model.dayType = "sick"
        tryCompare(page.list, "count", 0)
        page.model.dayType = "work"
        tryCompare(page.list, "count", 2)
    }

    // A record replaced on disk (another computer's version) is found by
    // its new text while the screen shows.
    function test_followsTheFolder() {
        const main = makeMain("/search")
        const page = searchPage(main)
        page.field.text = "zeppelin"
        tryVerify(() => page.model.ready)
        compare(page.list.count, 0)
        Fixture.replaceRecordFile("days", "2024-07-17", day([task("b1", "Zeppelin ride")]))
        tryCompare(page.list, "count", 1, 2000)
        Fixture.replaceRecordFile("days", "2024-07-17", day([task("b1", "Nothing to find")]))
        tryCompare(page.list, "count", 0, 2000)
    }
}
