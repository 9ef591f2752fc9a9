import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The forecast lines of the current month on the real store: under the
// office panel's lines and in a row under the Reports year row, coloured by
// their state and read out whole. "Today" is pinned to Wednesday 19 March
// 2025 on the figures, so the open days are the 19th to the 31st.
TestCase {
    id: testCase
    name: "Forecast"
    width: 1100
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
        id: reportsComponent
        ReportsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: dayComponent
        UseDay {}
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
        // The office on Tuesday the 18th and, planned, on Monday the 24th;
        // a day in February.
        openDay("2025-03-18", day => day.setInOffice(true))
        openDay("2025-03-24", day => day.setInOffice(true))
        openDay("2025-02-10", day => day.setInOffice(true))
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
        editor.figures.today = "2025-03-19"
        tryVerify(() => editor.ready)
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    // The visible forecast lines under `root`: [{text, name, color}].
    function forecastLines(root) {
        const out = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === "forecastLine" && child.visible)
                    out.push({ name: child.Accessible.name, color: child.color, shown: child.text })
                walk(child)
            }
        }
        walk(root)
        return out
    }

    function openPanel(editor) {
        const panel = editor.officeToggle.panel
        mouseMove(editor.officeToggle.officeButton, 5, 5)
        tryVerify(() => panel.opened)
        editor.Window.window.update()
        waitForRendering(editor)
        return panel
    }

    function test_panel_data() {
        return [
            // 10 %: 4 of 31 days, 2 of them there; 50 %: 11 of 21 weekdays,
            // 9 due against 8 open weekdays (the 24th is planned).
            { tag: "reachable, out of reach", days: 10, weekdays: 50,
              lines: [["Days target: 2 of 12 open days needed", "amber"],
                      ["Weekdays target: out of reach", "red"]] },
            // 10 %: 3 of 21 weekdays, 1 due.
            { tag: "weekdays only", days: 0, weekdays: 10,
              lines: [["Weekdays target: 1 of 8 open weekdays needed", "amber"]] },
            // 5 %: 2 of 31 days, both there.
            { tag: "on track", days: 5, weekdays: 0, lines: [["Days target: on track", "green"]] },
            { tag: "no target", days: 0, weekdays: 0, lines: [] }
        ]
    }

    function test_panel(data) {
        useTargets(data.days, data.weekdays)
        const editor = makeEditor("2025-03-19")
        const panel = openPanel(editor)
        const colours = { amber: Style.amber600, green: Style.green600, red: Style.destructive }
        const lines = forecastLines(panel.contentItem)
        compare(lines.map(l => l.name), data.lines.map(l => l[0]))
        for (let i = 0; i < lines.length; ++i)
            verify(Qt.colorEqual(lines[i].color, colours[data.lines[i][1]]), data.lines[i][0] + " in " + data.lines[i][1])
        compare(findChild(panel.contentItem, "officeForecast").visible, lines.length > 0)
        // The specified lines are all still there, the last one the same.
        verify(findChild(panel.contentItem, "officeLine_Office days").visible)
    }

    function test_panelFollowsTheOfficeSwitch() {
        useTargets(10, 0)
        const editor = makeEditor("2025-03-19")
        const panel = openPanel(editor)
        compare(forecastLines(panel.contentItem).map(l => l.name), ["Days target: 2 of 12 open days needed"])
        // Today in the office: one more day there, one day fewer open.
        mouseClick(editor.officeToggle.officeButton)
        tryCompare(editor.day, "inOffice", true)
        compare(forecastLines(panel.contentItem).map(l => l.name), ["Days target: 1 of 11 open days needed"])
        mouseClick(editor.officeToggle.remoteButton)
        tryCompare(editor.day, "inOffice", false)
        settle()
    }

    function test_noForecastForAnotherMonth() {
        useTargets(10, 50)
        const editor = makeEditor("2025-02-10")
        const panel = openPanel(editor)
        compare(forecastLines(panel.contentItem).length, 0)
        verify(!findChild(panel.contentItem, "officeForecast").visible)
    }

    function test_reports() {
        useTargets(10, 50)
        const page = createTemporaryObject(reportsComponent, testCase)
        page.report.today = "2025-03-19"
        tryVerify(() => !page.loading)
        page.Window.window.update()
        waitForRendering(page)
        compare(page.report.shownYear, "2025")
        const row = findChild(page, "forecastRow")
        const yearRow = findChild(page, "yearRow")
        verify(row.visible)
        verify(row.mapToItem(null, 0, 0).y >= yearRow.mapToItem(null, 0, yearRow.height).y, "below the year row")
        compare(findChild(row, "forecastLabel").text, "Forecast · " + DayFormat.monthYear("2025-03-19"))
        compare(row.Accessible.name, "Forecast · " + DayFormat.monthYear("2025-03-19"))
        // The 19th, not recorded or recorded remote, is still open, as on
        // Today.
        const lines = forecastLines(row)
        compare(lines.map(l => l.name), ["Days target: 2 of 12 open days needed", "Weekdays target: out of reach"])
        verify(Qt.colorEqual(lines[0].color, Style.amber600))
        verify(Qt.colorEqual(lines[1].color, Style.destructive))

        // Another "today" in another year: no forecast row.
        page.report.today = "2026-03-19"
        tryVerify(() => !findChild(page, "forecastRow").visible)
    }
}
