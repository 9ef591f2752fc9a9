import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// Today's offer to carry over the open items of the last working day, on
// the real store: its text, ticking items by keyboard and pointer, the
// records written, Ctrl+Z taking the carry-over back, and no offer where
// there is nothing to carry. "Today" is the editor's date: each test opens
// its own Monday, since a day's offer once taken or dismissed stays away
// until the program starts again.
//
// March 2025: Friday the 14th, Monday the 17th; Thursday the 20th, Friday
// the 21st, Monday the 24th.
TestCase {
    id: testCase
    name: "DayCarryOver"
    width: 900
    height: 1000
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: Style.background
    }

    Component {
        id: editorComponent
        DayEditor {
            width: testCase.width
            todayActions: true
        }
    }
    Component {
        id: dayList
        UseDays {}
    }
    Component {
        id: holidayList
        UseHolidays {}
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function dayFile(dateId, content) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify(Object.assign({
            blockers: [], dayType: "work", inOffice: false, questions: [], tasks: []
        }, content)))
    }

    function task(id, title, completed, extra) {
        return Object.assign({ id: id, title: title, completed: completed, labels: [] }, extra || {})
    }

    function init() {
        Fixture.writeSettings({ database: { url: Fixture.database } })
        Settings.refreshSettings()
        settle()
        tryVerify(() => !Settings.loading)
        const days = createTemporaryObject(dayList, testCase)
        tryVerify(() => !days.loading)
        for (const day of Fixture.modelRows(days.days))
            days.deleteDay(day.dateId)
        const holidays = createTemporaryObject(holidayList, testCase)
        tryVerify(() => !holidays.loading)
        for (const row of Fixture.modelRows(holidays))
            holidays.remove(row.dateId)
        settle()
    }

    // The Today editor of `dateId`, once its list of days and holidays are in.
    function makeEditor(dateId, properties) {
        const editor = createTemporaryObject(editorComponent, testCase, Object.assign({ dateId: dateId }, properties || {}))
        tryVerify(() => editor.ready)
        tryVerify(() => editor.listDays && !editor.dayList.loading && !editor.holidays.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    function stored(dateId) {
        const text = Fixture.recordFile("days", dateId)
        return text === null ? null : JSON.parse(text)
    }

    function boxes(offer) {
        const rows = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === "carryOverRow")
                    rows.push(child.box)
                walk(child)
            }
        }
        walk(offer)
        return rows
    }

    function test_mondayAfterFridayByKeyboard() {
        dayFile("2025-03-13", { tasks: [task("th1", "Thursday's task", false)] })
        dayFile("2025-03-14", {
            tasks: [task("f1", "Write the report", false, { ticket: "ABC-123", labels: ["lbl-1"] }),
                    task("f2", "Sent already", true),
                    task("f3", "Call the vendor", false),
                    task("f4", "Review the plan", false, { epic: "EP-7" })],
            notes: "Friday's notes"
        })
        // A Saturday with a record of its own is not the source.
        dayFile("2025-03-15", { tasks: [task("s1", "Weekend chore", false)] })
        const friday = Fixture.recordFile("days", "2025-03-14")

        const editor = makeEditor("2025-03-17")
        const offer = editor.carryOffer
        tryVerify(() => offer.shown)
        compare(offer.carryOver.text, "Carry over 3 open tasks from Friday")
        compare(offer.carryOver.sourceDateId, "2025-03-14")
        const button = findChild(offer, "carryOverButton")
        compare(button.text, "Carry over 3 open tasks from Friday")
        verify(button.activeFocusOnTab)
        compare(offer.Accessible.name, "Carry over 3 open tasks from Friday")

        // Space opens the list, all ticked, the first item in focus.
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => offer.expanded)
        const ticks = boxes(offer)
        compare(ticks.length, 3)
        compare(ticks.map(box => box.checked), [true, true, true])
        compare(ticks.map(box => box.Accessible.name),
                ["Task: Write the report, ticket ABC-123", "Task: Call the vendor", "Task: Review the plan"])
        tryVerify(() => ticks[0].activeFocus)

        // Tab to the second, Space unticks it, Enter carries the rest over.
        keyClick(Qt.Key_Tab)
        tryVerify(() => ticks[1].activeFocus)
        keyClick(Qt.Key_Space)
        tryVerify(() => !ticks[1].checked)
        compare(offer.chosenKeys.length, 2)
        keyClick(Qt.Key_Return)
        tryVerify(() => !offer.shown)
        settle()

        const monday = stored("2025-03-17")
        compare(monday.tasks.length, 2)
        compare(monday.tasks.map(t => t.title), ["Write the report", "Review the plan"])
        compare(monday.tasks[0].ticket, "ABC-123")
        compare(monday.tasks[0].labels, ["lbl-1"])
        compare(monday.tasks[1].epic, "EP-7")
        verify(monday.tasks.every(t => t.completed === false))
        verify(monday.tasks[0].id !== "f1" && monday.tasks[1].id !== "f4" && monday.tasks[0].id !== monday.tasks[1].id)
        compare(monday.notes, undefined)
        // The old day stays as it was.
        compare(Fixture.recordFile("days", "2025-03-14"), friday)
        // The undo notice says what was done.
        tryVerify(() => editor.undoNotice.shown)
        compare(editor.undoNotice.text, "Carried over 2 items from Friday, March 14 to Monday, March 17")

        // Ctrl+Z takes it all back in one step; the offer stays away.
        editor.forceActiveFocus()
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        tryVerify(() => editor.day.tasks.count === 0)
        settle()
        compare(stored("2025-03-17").tasks, [])
        compare(Fixture.recordFile("days", "2025-03-14"), friday)
        verify(!offer.shown)
        // And Ctrl+Shift+Z makes it again.
        keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        tryVerify(() => editor.day.tasks.count === 2)
        settle()
        compare(stored("2025-03-17").tasks.map(t => t.title), ["Write the report", "Review the plan"])
    }

    // Friday the 21st a public holiday: Thursday's open items, blockers and
    // questions among them, carried by pointer.
    function test_acrossAHolidayByPointer() {
        Fixture.writeRecordFile("holidays", "2025-03-21", JSON.stringify({ name: "Spring Day" }))
        dayFile("2025-03-20", {
            tasks: [task("t1", "Open task", false, { ticket: "OPS-9" }), task("t2", "Done task", true)],
            blockers: [{ id: "b1", title: "Waiting for access" }],
            questions: [{ id: "q1", title: "Who owns the budget?" }]
        })
        dayFile("2025-03-21", { tasks: [task("h1", "Holiday errand", false)] })

        const editor = makeEditor("2025-03-24")
        const offer = editor.carryOffer
        tryVerify(() => offer.shown)
        compare(offer.carryOver.text, "Carry over 3 open items from Thursday")
        mouseClick(findChild(offer, "carryOverButton"))
        tryVerify(() => offer.expanded)
        // Laid out before anything is pressed by its place.
        offer.Window.window.update()
        waitForRendering(offer)
        const ticks = boxes(offer)
        compare(ticks.map(box => box.Accessible.name),
                ["Task: Open task, ticket OPS-9", "Blocker: Waiting for access", "Question: Who owns the budget?"])
        // Untick the question by its title, then carry over.
        const titles = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === "carryOverTitle")
                    titles.push(item.children[i])
                walk(item.children[i])
            }
        }
        walk(offer)
        mouseClick(titles[2])
        tryVerify(() => !ticks[2].checked)
        mouseClick(findChild(offer, "carryOverConfirm"))
        tryVerify(() => !offer.shown)
        settle()
        const monday = stored("2025-03-24")
        compare(monday.tasks.map(t => [t.title, t.ticket]), [["Open task", "OPS-9"]])
        compare(monday.blockers.map(b => b.title), ["Waiting for access"])
        verify(monday.blockers[0].id !== "b1")
        compare(monday.questions, [])
    }

    function test_noOffer_data() {
        return [
            { tag: "only done tasks", today: "2025-03-31", days: { "2025-03-28": { tasks: [task("d", "Done", true)] } } },
            { tag: "nothing recorded before", today: "2025-04-07", days: { "2025-04-08": { tasks: [task("n", "Later", false)] } } },
            { tag: "only a weekend and a holiday before", today: "2025-04-14", holiday: "2025-04-11",
              days: { "2025-04-11": { tasks: [task("h", "On the holiday", false)] },
                      "2025-04-12": { tasks: [task("w", "On Saturday", false)] } } },
            { tag: "today written into already", today: "2025-04-21",
              days: { "2025-04-18": { tasks: [task("o", "Open", false)] },
                      "2025-04-21": { tasks: [task("m", "Monday's own", false)] } } },
            { tag: "a day page, not Today", today: "2025-04-28", dayPage: true,
              days: { "2025-04-25": { tasks: [task("o", "Open", false)] } } },
        ]
    }

    function test_noOffer(data) {
        if (data.holiday)
            Fixture.writeRecordFile("holidays", data.holiday, JSON.stringify({ name: "A holiday" }))
        for (const dateId in data.days)
            dayFile(dateId, data.days[dateId])
        const editor = makeEditor(data.today, data.dayPage ? { todayActions: false } : {})
        // Everything the offer is worked out from is in; nothing comes.
        settle()
        verify(!editor.carryOffer.shown)
        verify(!editor.carryOffer.visible)
        compare(editor.carryOffer.height, 0)
    }

    // The offer follows the old day as it changes, and goes once the day is
    // written into another way.
    function test_offerFollowsBothDays() {
        dayFile("2025-05-09", { tasks: [task("a", "First", false), task("b", "Second", false)] })
        const editor = makeEditor("2025-05-12")
        const offer = editor.carryOffer
        tryVerify(() => offer.shown)
        compare(offer.carryOver.text, "Carry over 2 open tasks from Friday")
        // Another computer ticks one and adds a question.
        dayFile("2025-05-09", { tasks: [task("a", "First", true), task("b", "Second", false)],
                                questions: [{ id: "q", title: "Asked late" }] })
        editor.dayList.reload()
        tryCompare(offer.carryOver, "text", "Carry over 2 open items from Friday")
        compare(offer.carryOver.items.map(item => item.title), ["Second", "Asked late"])
        // A task typed in today: nothing is offered any more.
        editor.day.add(UseDay.Tasks, "Monday's own")
        tryVerify(() => !offer.shown)
        settle()
        compare(stored("2025-05-12").tasks.map(t => t.title), ["Monday's own"])
    }

    // "Not now" takes the offer away for the day, also from the next editor.
    function test_dismissedForTheDay() {
        dayFile("2025-05-02", { tasks: [task("o", "Open", false)] })
        const editor = makeEditor("2025-05-05")
        tryVerify(() => editor.carryOffer.shown)
        compare(editor.carryOffer.carryOver.text, "Carry over 1 open task from Friday")
        mouseClick(findChild(editor.carryOffer, "carryOverDismiss"))
        tryVerify(() => !editor.carryOffer.shown)
        settle()
        compare(stored("2025-05-05").tasks, [])
        const again = makeEditor("2025-05-05")
        verify(!again.carryOffer.shown)
    }
}
