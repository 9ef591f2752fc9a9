import QtQuick
import QtQuick.Window
import QtTest
import Morvanta
import Morvanta.Test

// The pop-ups from the keyboard alone: the History range calendar, the date
// field's calendar, the Reports year menu and the label selector open from
// their button, take the keyboard inside, choose with Enter and close with
// Escape, and the focus comes back to the button that opened them.
TestCase {
    id: testCase
    name: "KeyboardPopups"
    width: 900
    height: 700
    visible: true
    when: windowShown

    Component {
        id: rangePicker
        DateRangePicker {
            x: 20
            y: 20
            // What History gives while no range is picked.
            rangeFrom: "0000-00-00"
            rangeTo: ""
        }
    }
    Component {
        id: dateField
        DateField {
            x: 20
            y: 20
            text: "2025-03-14"
        }
    }
    Component {
        id: yearMenu
        YearMenu {
            x: 400
            y: 20
            years: ["2026", "2025", "2024"]
            year: "2025"
        }
    }
    Component {
        id: labelSelector
        LabelSelector {
            x: 20
            y: 20
            mode: "text"
            labels: [
                { id: "alpha", emoji: "\u2b50", name: "Alpha" },
                { id: "beta", emoji: "\u2705", name: "Beta" }
            ]
            selectedIds: ["alpha"]
        }
    }
    Component {
        id: selectComponent
        Select {
            x: 20
            y: 20
            entries: [{ value: "", text: "-" }, { value: "one", text: "One" }, { value: "two", text: "Two" }]
            value: "one"
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        failOnWarning(/.?/)
    }

    function pad(n) {
        return (n < 10 ? "0" : "") + n
    }
    // Dates are counted at midnight UTC, read back in UTC: the test runs in
    // zones where some days have no local midnight.
    function idOf(date) {
        return date.getUTCFullYear() + "-" + pad(date.getUTCMonth() + 1) + "-" + pad(date.getUTCDate())
    }
    function dayFromToday(days, months) {
        const now = new Date()
        return idOf(new Date(Date.UTC(now.getFullYear(), now.getMonth() + (months ?? 0), now.getDate() + days)))
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    // Focuses `control` as Tab does, so it shows its focus ring.
    function tabTo(control) {
        control.forceActiveFocus(Qt.TabFocusReason)
        verify(control.activeFocus)
    }

    function focused() {
        return testCase.Window.window.activeFocusItem
    }

    function test_rangeCalendarFromTheKeyboard() {
        const picker = createTemporaryObject(rangePicker, testCase)
        const picked = spy(picker, "dayClicked")
        const button = findChild(picker, "rangeButton")
        tabTo(button)
        keyClick(Qt.Key_Space)
        tryVerify(() => picker.panel.opened)
        const today = dayFromToday(0)
        tryVerify(() => focused() && focused().objectName === "day" + today, 1000, "today has the focus")
        verify(findChild(focused(), "dayFocusRing").visible)
        compare(focused().Accessible.name, DayFormat.spokenDate(today))

        // Days after today cannot be picked, so the cursor stays.
        keyClick(Qt.Key_Right)
        compare(focused().objectName, "day" + today)
        keyClick(Qt.Key_Left)
        compare(focused().objectName, "day" + dayFromToday(-1))
        keyClick(Qt.Key_Up)
        compare(focused().objectName, "day" + dayFromToday(-8))

        // A month back: the calendar follows to show it.
        const target = (() => {
            const start = dayFromToday(-8).split("-").map(Number)
            const last = new Date(Date.UTC(start[0], start[1] - 1, 0)).getUTCDate()
            return idOf(new Date(Date.UTC(start[0], start[1] - 2, Math.min(start[2], last))))
        })()
        keyClick(Qt.Key_PageUp)
        compare(focused().objectName, "day" + target)
        const calendar = picker.calendar
        compare(calendar.model.leftYear + "-" + pad(calendar.model.leftMonth), target.slice(0, 7))

        keyClick(Qt.Key_Return)
        compare(picked.count, 1)
        compare(picked.signalArguments[0][0], target)

        keyClick(Qt.Key_Escape)
        tryVerify(() => !picker.panel.visible)
        tryVerify(() => button.activeFocus, 1000, "the button that opened the calendar has the focus back")
        verify(button.visualFocus)
    }

    // Days whose local midnight does not exist, because the clocks go from
    // 23:59:59 to 01:00: 8 September 2024 in America/Santiago, 4 November
    // 2018 in America/Sao_Paulo, 30 March 2025 in Asia/Beirut. The tests run
    // in each of these zones too (CMakeLists.txt); every step onto such a
    // day must reach it.
    function missingMidnightSteps() {
        return [
            { tag: "Right onto 2024-09-08", from: "2024-09-07", keys: [Qt.Key_Right], date: "2024-09-08" },
            { tag: "Right over 2024-09-08", from: "2024-09-07", keys: [Qt.Key_Right, Qt.Key_Right],
              date: "2024-09-09" },
            { tag: "Page Down onto 2024-09-08", from: "2024-08-08", keys: [Qt.Key_PageDown], date: "2024-09-08" },
            { tag: "Left onto 2018-11-04", from: "2018-11-05", keys: [Qt.Key_Left], date: "2018-11-04" },
            { tag: "Page Up onto 2018-11-04", from: "2018-12-04", keys: [Qt.Key_PageUp], date: "2018-11-04" },
            { tag: "Down onto 2025-03-30", from: "2025-03-23", keys: [Qt.Key_Down], date: "2025-03-30" },
            { tag: "Up onto 2025-03-30", from: "2025-04-06", keys: [Qt.Key_Up], date: "2025-03-30" }
        ]
    }

    // The range calendar steps the same way, across its two months.
    function test_rangeCalendarOverMissingMidnights_data() {
        return missingMidnightSteps()
    }

    function test_rangeCalendarOverMissingMidnights(data) {
        const picker = createTemporaryObject(rangePicker, testCase)
        tabTo(findChild(picker, "rangeButton"))
        keyClick(Qt.Key_Space)
        tryVerify(() => picker.panel.opened)
        tryVerify(() => focused() && focused().objectName.startsWith("day"), 1000, "a day has the focus")
        picker.calendar.moveCursor(data.from)
        compare(focused().objectName, "day" + data.from)
        for (const key of data.keys)
            keyClick(key)
        compare(focused().objectName, "day" + data.date)
        compare(picker.calendar.cursorDate, data.date)
    }

    function test_dateFieldCalendarFromTheKeyboard_data() {
        const rows = [
            { tag: "week down", keys: [Qt.Key_Down], date: "2025-03-21" },
            { tag: "month down", keys: [Qt.Key_PageDown], date: "2025-04-14" },
            { tag: "end of a shorter month", keys: [Qt.Key_End, Qt.Key_PageDown], date: "2025-04-30" },
            { tag: "back over the year", keys: [Qt.Key_Home, Qt.Key_PageUp, Qt.Key_PageUp, Qt.Key_PageUp, Qt.Key_Left],
              date: "2024-11-30" },
            { tag: "future days too", keys: [Qt.Key_Right, Qt.Key_Right], date: "2025-03-16" }
        ]
        return rows.concat(missingMidnightSteps())
    }

    function test_dateFieldCalendarFromTheKeyboard(data) {
        const from = data.from ?? "2025-03-14"
        const field = createTemporaryObject(dateField, testCase, { text: from })
        const edited = spy(field, "edited")
        const button = findChild(field, "calendarButton")
        tabTo(button)
        keyClick(Qt.Key_Space)
        tryVerify(() => field.panel.opened)
        tryVerify(() => focused() && focused().objectName === "day" + from, 1000, "the field's date has the focus")
        for (const key of data.keys)
            keyClick(key)
        compare(focused().objectName, "day" + data.date)
        compare(field.calendar.year + "-" + pad(field.calendar.month), data.date.slice(0, 7))
        keyClick(Qt.Key_Return)
        compare(edited.count, 1)
        compare(edited.signalArguments[0][0], data.date)
        tryVerify(() => !field.panel.visible)
        tryVerify(() => button.activeFocus, 1000, "the calendar button has the focus back")
    }

    function test_yearMenuFromTheKeyboard() {
        const menu = createTemporaryObject(yearMenu, testCase)
        const chosen = spy(menu, "chosen")
        const button = findChild(menu, "yearButton")
        tabTo(button)
        keyClick(Qt.Key_Space)
        tryVerify(() => menu.panel.opened)
        tryVerify(() => focused() && focused().objectName === "yearItem2025", 1000, "the shown year has the focus")
        keyClick(Qt.Key_Down)
        compare(focused().objectName, "yearItem2024")
        keyClick(Qt.Key_Down)
        compare(focused().objectName, "yearItem2024", "the last year stays")
        keyClick(Qt.Key_Home)
        compare(focused().objectName, "yearItem2026")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !menu.panel.visible)
        compare(chosen.count, 0)
        tryVerify(() => button.activeFocus, 1000, "Escape gives the focus back to the button")

        keyClick(Qt.Key_Space)
        tryVerify(() => menu.panel.opened)
        tryVerify(() => focused() && focused().objectName === "yearItem2025")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(chosen.count, 1)
        compare(chosen.signalArguments[0][0], "2024")
        tryVerify(() => !menu.panel.visible)
        tryVerify(() => button.activeFocus, 1000, "a choice gives the focus back to the button")
    }

    function test_labelSelectorFromTheKeyboard() {
        const selector = createTemporaryObject(labelSelector, testCase)
        const edits = spy(selector, "selectionEdited")
        compare(findChild(selector.popup.contentItem, "labelEntry_alpha"), null, "a closed list makes no rows")
        tabTo(selector.button)
        keyClick(Qt.Key_Space)
        tryVerify(() => selector.popup.opened)
        tryVerify(() => selector.searchField.activeFocus, 1000, "the search has the focus")
        keyClick(Qt.Key_Down)
        compare(focused().objectName, "labelEntry_alpha")
        keyClick(Qt.Key_Down)
        compare(focused().objectName, "labelEntry_beta")
        keyClick(Qt.Key_Return)
        compare(edits.count, 1)
        compare(edits.signalArguments[0][0], ["alpha", "beta"])
        verify(selector.popup.opened, "the list stays open for more changes")
        keyClick(Qt.Key_Up)
        compare(focused().objectName, "labelEntry_alpha")
        keyClick(Qt.Key_Space)
        compare(edits.count, 2)
        compare(edits.signalArguments[1][0], [])
        keyClick(Qt.Key_Up)
        verify(selector.searchField.activeFocus, "Up from the first entry goes back to the search")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !selector.popup.visible)
        tryVerify(() => selector.button.activeFocus, 1000, "the button has the focus back")
    }

    function test_selectFromTheKeyboard_data() {
        return [
            { tag: "list", panelPopup: false },
            { tag: "panel", panelPopup: true }
        ]
    }

    function test_selectFromTheKeyboard(data) {
        const select = createTemporaryObject(selectComponent, testCase, { panelPopup: data.panelPopup })
        const picked = spy(select, "picked")
        tabTo(select)
        keyClick(Qt.Key_Space)
        tryVerify(() => select.popup.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !select.popup.visible)
        compare(picked.count, 0)
        tryVerify(() => select.activeFocus, 1000, "Escape gives the focus back to the select")

        keyClick(Qt.Key_Space)
        tryVerify(() => select.popup.opened)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => !select.popup.visible)
        compare(picked.count, 1)
        compare(picked.signalArguments[0][0], "two")
        tryVerify(() => select.activeFocus, 1000, "a choice gives the focus back to the select")
    }
}
