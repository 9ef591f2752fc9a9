import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Today screen on the real store: the day it shows, Refresh after
// midnight and on the same day, Import from previous day through the
// native question, and the actions' tooltips.
TestCase {
    id: testCase
    name: "DayToday"
    width: 900
    height: 1000
    visible: true
    when: windowShown

    Component {
        id: todayComponent
        TodayPage {
            width: testCase.width
        }
    }
    Component {
        id: dayComponent
        UseDay {}
    }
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

    function openDay(dateId, edit) {
        const day = createTemporaryObject(dayComponent, testCase, { dateId: dateId })
        tryVerify(() => day.hasDay)
        if (edit) {
            edit(day)
            settle()
        }
        return day
    }

    function makePage(properties) {
        const page = createTemporaryObject(todayComponent, testCase, properties || {})
        verify(page)
        tryVerify(() => page.editor && page.editor.ready)
        // The office figures' list of every day follows the first picture.
        tryVerify(() => !page.editor.dayList.loading)
        settle()
        page.Window.window.update()
        waitForRendering(page)
        return page
    }

    // The days folder is listed and watched only after every listener of
    // the frame that first shows the day has had it: with years of records
    // that set-up holds the UI thread for a while.
    function test_daysAreListedAfterTheFirstFrameIsHandled() {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: DayInfo.todayDateId() })
        verify(editor)
        const window = editor.Window.window
        const activeAtFrame = []
        const record = () => {
            if (editor.ready)
                activeAtFrame.push(editor.dayList.active)
        }
        window.frameSwapped.connect(record)
        tryVerify(() => activeAtFrame.length > 0)
        window.frameSwapped.disconnect(record)
        compare(activeAtFrame[0], false)
        tryVerify(() => editor.dayList.active)
        tryVerify(() => !editor.dayList.loading)
        settle()
    }

    function test_showsTodayWithItsActions() {
        const page = makePage()
        compare(page.dateId, DayInfo.todayDateId())
        compare(page.editor.dateId, DayInfo.todayDateId())
        verify(findChild(page, "refreshButton").visible)
        verify(findChild(page, "importButton").visible)
        verify(page.implicitHeight > 0)
    }

    function cleanup() {
        DayClock.useSystemTime()
    }

    function test_refreshAfterMidnightMovesToToday() {
        // A page opened on an earlier day (made before midnight), and the
        // clock not yet aware that the date has changed since.
        openDay("2001-02-03", day => day.setNotes("Yesterday's notes"))
        const today = DayInfo.todayDateId()
        verify(DayClock.setNow("2001-02-03T12:00:00"))
        const page = makePage()
        compare(page.dateId, "2001-02-03")
        DayClock.useSystemTime(false)
        compare(DayClock.today, "2001-02-03")
        const editor = page.editor
        compare(editor.notesBox.text, "Yesterday's notes")
        editor.labelFilter = ["some-label"]
        const heading = findChild(editor, "dayHeading")
        compare(heading.text, DayFormat.heading("2001-02-03"))

        mouseClick(findChild(editor, "refreshButton"))
        compare(page.dateId, today)
        tryVerify(() => editor.ready && editor.day.dateId === today)
        compare(page.editor, editor, "the same editor stays")
        compare(heading.text, DayFormat.heading(today))
        compare(editor.notesBox.text, openDay(today).notes)
        compare(editor.labelFilter, ["some-label"])
        settle()
        // Today's record exists now.
        const day = openDay(today).day
        verify(day.tasks !== undefined && day.inOffice !== undefined)
    }

    function test_refreshOnTheSameDayReadsAgain() {
        const today = DayInfo.todayDateId()
        const page = makePage()
        const editor = page.editor
        // The record changes behind the screen's back.
        openDay(today, day => {
            day.setNotes("Written elsewhere")
            day.add(UseDay.Blockers, "Appeared elsewhere")
        })
        verify(editor.notesBox.text !== "Written elsewhere")

        mouseClick(findChild(editor, "refreshButton"))
        tryCompare(editor.notesBox, "text", "Written elsewhere")
        compare(page.dateId, today)
        verify(editor.blockerList.shownRows().some(row => row.entry.title === "Appeared elsewhere"))
    }

    function test_importAfterTheQuestion() {
        const today = DayInfo.todayDateId()
        openDay("2001-02-03", day => {
            day.setNotes("Imported notes")
            day.add(UseDay.Tasks, "Carried task", {ticket: "T-1"})
        })
        openDay(today, day => day.setNotes("Before import"))
        const page = makePage()
        const editor = page.editor
        compare(editor.notesBox.text, "Before import")
        const asked = Fixture.questionTitles().length

        // No: nothing changes.
        mouseClick(findChild(editor, "importButton"))
        compare(Fixture.questionTitles().length, asked + 1)
        compare(Fixture.questionTitles()[asked], "Import from previous day")
        verify(Fixture.answerQuestion(false))
        settle()
        compare(openDay(today).day.notes, "Before import")

        // Yes: the previous day's content, the notes box refilled.
        mouseClick(findChild(editor, "importButton"))
        compare(Fixture.questionTitles()[asked + 1], "Import from previous day")
        verify(Fixture.answerQuestion(true))
        tryCompare(editor.notesBox, "text", "Imported notes")
        tryCompare(editor.day.tasks, "count", 1)
        settle()
        const day = openDay(today).day
        compare(day.notes, "Imported notes")
        compare(day.tasks[0].title, "Carried task")
    }

    function test_tooltipsAfterAPause_data() {
        return [
            { tag: "Refresh", button: "refreshButton", tooltip: "refreshTooltip", text: "Refresh" },
            { tag: "Import", button: "importButton", tooltip: "importTooltip", text: "Import from previous day" }
        ]
    }

    function test_tooltipsAfterAPause(data) {
        const page = makePage()
        const button = findChild(page, data.button)
        const tooltip = findChild(page, data.tooltip)
        compare(tooltip.text, data.text)
        compare(tooltip.delay, 300)
        mouseMove(button, button.width / 2, button.height / 2)
        tryVerify(() => button.hovered)
        verify(!tooltip.opened, "not at once")
        tryVerify(() => tooltip.opened)
        verify(!tooltip.inverted, "popover colours")
        verify(tooltip.arrow)
        tryCompare(tooltip.box, "opacity", 1)
        fuzzyCompare(tooltip.box.mapToItem(button, 0, 0).y, button.height + 5, 1, "5 px below the button")
        mouseMove(page, 5, page.height - 5)
        tryVerify(() => !tooltip.visible)
    }
}
