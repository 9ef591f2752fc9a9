import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The office switch and its panel in the day editor, on the real store:
// the figures, which lines the targets show, and when the panel opens and
// closes.
TestCase {
    id: testCase
    name: "DayOffice"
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

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
    }

    function cleanup() {
        useTargets(undefined, undefined)
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function useTargets(days, weekdays) {
        const record = { database: { url: Fixture.database } }
        if (days !== undefined)
            record.inOfficeTargetDays = days
        if (weekdays !== undefined)
            record.inOfficeTargetWeekdays = weekdays
        Fixture.writeSettings(record)
        Settings.refreshSettings()
        tryVerify(() => Settings.settings && Settings.settings.inOfficeTargetDays === days
                        && Settings.settings.inOfficeTargetWeekdays === weekdays)
        settle()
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
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    // The panel's lines as shown: name → value.
    function shownLines(panel) {
        const lines = {}
        const names = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === "officeDivider" && child.visible)
                    names.push("---")
                else if (child.objectName.startsWith("officeLine_") && child.visible) {
                    const name = findChild(child, "lineName").text
                    names.push(name)
                    lines[name] = findChild(child, "lineValue")
                }
                walk(child)
            }
        }
        walk(panel.contentItem)
        return { names: names, values: lines }
    }

    function hover(item) {
        mouseMove(item, item.width / 2, item.height / 2)
    }

    function leaveAll(editor) {
        mouseMove(editor, 5, editor.height - 5)
    }

    // A closed panel has no lines made; they are made when it opens.
    function test_linesMadeWhenShown() {
        useTargets(50, 60)
        const editor = makeEditor("2025-07-01")
        const panel = editor.officeToggle.panel
        const madeLines = () => {
            let count = 0
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    if (item.children[i].objectName.startsWith("officeLine_"))
                        ++count
                    walk(item.children[i])
                }
            }
            walk(panel.contentItem)
            return count
        }
        verify(editor.figures.rows.length > 0)
        compare(madeLines(), 0)
        hover(editor.officeToggle.remoteButton)
        tryVerify(() => panel.opened)
        compare(madeLines(), editor.figures.rows.filter(row => !row.divider).length)
        mouseMove(editor, 5, editor.height - 5)
        tryVerify(() => !panel.visible)
    }

    function test_firstDayOfMonth() {
        useTargets(50, 0)
        openDay("2025-06-27", day => day.setInOffice(true))
        const editor = makeEditor("2025-07-01")
        const toggle = editor.officeToggle
        const panel = toggle.panel
        verify(toggle.remoteButton.highlighted)
        verify(!toggle.officeButton.highlighted)

        hover(toggle.remoteButton)
        verify(!panel.opened, "the panel waits before opening")
        tryVerify(() => panel.opened)
        editor.Window.window.update()
        waitForRendering(editor)
        compare(findChild(panel.contentItem, "officePanelTitle").text, "In Office · " + DayFormat.monthYear("2025-07-01"))
        let lines = shownLines(panel)
        compare(lines.names, ["Office days", "% of days", "Target days", "Days due", "YTD % of days", "YTD days due"])
        compare(lines.values["Office days"].text, "0/1")
        compare(lines.values["% of days"].text, "0.0%")
        compare(lines.values["Target days"].text, "16")
        compare(lines.values["Days due"].text, "16")
        verify(Qt.colorEqual(lines.values["Days due"].color, Style.amber600), "a due above 0 is amber")

        mouseClick(toggle.officeButton)
        verify(toggle.officeButton.highlighted)
        lines = shownLines(panel)
        compare(lines.values["Office days"].text, "1/1")
        compare(lines.values["% of days"].text, "100.0%")
        settle()
        compare(openDay("2025-07-01").day.inOffice, true)

        // Pointer gone from switch and panel: the panel closes.
        leaveAll(editor)
        tryVerify(() => !panel.opened)
    }

    function test_linesFollowTheTargets_data() {
        const dayLines = ["% of days", "Target days", "Days due", "YTD % of days", "YTD days due"]
        const weekdayLines = ["% of weekdays", "Target weekdays", "Weekdays due", "YTD % of weekdays", "YTD weekdays due"]
        return [
            { tag: "no targets", days: 0, weekdays: 0, names: ["Office days"] },
            { tag: "days target only", days: 50, weekdays: 0, names: ["Office days"].concat(dayLines) },
            { tag: "both", days: 40, weekdays: 60, names: ["Office days"].concat(dayLines, ["---"], weekdayLines) }
        ]
    }

    function test_linesFollowTheTargets(data) {
        useTargets(data.days, data.weekdays)
        const editor = makeEditor("2025-03-10")
        const panel = editor.officeToggle.panel
        hover(editor.officeToggle.officeButton)
        tryVerify(() => panel.opened)
        compare(shownLines(panel).names, data.names)
        leaveAll(editor)
        tryVerify(() => !panel.opened)
    }

    function test_absenceSwitchesToTheOffice() {
        useTargets(50, 0)
        const editor = makeEditor("2025-03-12")
        const toggle = editor.officeToggle
        verify(!editor.day.inOffice)
        const before = editor.figures.rows[0].value
        const select = findChild(editor, "dayTypeSelect")
        compare(select.displayText, "Work")
        mouseClick(select)
        tryVerify(() => select.popup.opened)
        const list = select.popup.contentItem
        const entry = list.itemAtIndex(2)
        compare(entry.text, "Absence - annual leave")
        // Chosen with the keys: down twice from "Work", then Enter.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(select.highlightedIndex, 2)
        keyClick(Qt.Key_Return)
        tryVerify(() => !select.popup.opened)
        compare(select.displayText, "Absence - annual leave")
        verify(toggle.officeButton.highlighted)
        const [office, recorded] = before.split("/").map(Number)
        compare(editor.figures.rows[0].value, (office + 1) + "/" + recorded)
        settle()
        const day = openDay("2025-03-12").day
        compare(day.dayType, "annual-leave")
        compare(day.inOffice, true)
    }

    function test_leavingBeforeTheDelayCancelsTheOpening() {
        const editor = makeEditor("2025-03-13")
        const panel = editor.officeToggle.panel
        hover(editor.officeToggle.remoteButton)
        leaveAll(editor)
        wait(300)
        verify(!panel.opened)
    }

    function test_panelStaysOpenWhileThePointerIsOnIt() {
        const editor = makeEditor("2025-03-14")
        const toggle = editor.officeToggle
        const panel = toggle.panel
        hover(toggle.officeButton)
        tryVerify(() => panel.opened)
        // Straight from the switch onto the panel.
        hover(panel.contentItem)
        tryVerify(() => panel.hovered)
        wait(200)
        verify(panel.opened)
        leaveAll(editor)
        tryVerify(() => !panel.opened)
    }

    function test_keyboardFocusOpensAndClosesThePanel() {
        const editor = makeEditor("2025-03-17")
        const toggle = editor.officeToggle
        const panel = toggle.panel
        toggle.remoteButton.forceActiveFocus(Qt.TabFocusReason)
        verify(toggle.keyboardFocus)
        tryVerify(() => panel.opened)
        findChild(editor, "addTaskTitle").forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => !panel.opened)
    }

    function test_escapeClosesThePanelAndKeepsTheFocus() {
        const editor = makeEditor("2025-03-17")
        const toggle = editor.officeToggle
        const panel = toggle.panel
        toggle.officeButton.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => panel.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !panel.visible)
        verify(toggle.officeButton.activeFocus, "the button keeps the focus")
        wait(400)
        verify(!panel.visible, "it does not open again by itself")
        // The focus leaving and coming back opens it again.
        findChild(editor, "addTaskTitle").forceActiveFocus(Qt.TabFocusReason)
        toggle.officeButton.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => panel.opened)
    }
}
