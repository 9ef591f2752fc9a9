import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// Today across midnight on the real store, with the program's clock moved:
// the screen follows the date while nothing is typed in it; a field being
// typed in keeps its day until it loses focus, and its text goes to that
// day. The notice of working days without a record, and its form writing
// them as day records.
TestCase {
    id: testCase
    name: "DayRollover"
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

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
    }

    function cleanup() {
        DayClock.useSystemTime()
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function type(text) {
        for (const ch of text)
            keyClick(ch)
    }

    // The record file as stored, parsed; null when there is none.
    function stored(dateId) {
        settle()
        const text = Fixture.recordFile("days", dateId)
        return text === null ? null : JSON.parse(text)
    }

    function makePage() {
        const page = createTemporaryObject(todayComponent, testCase)
        verify(page)
        tryVerify(() => page.editor && page.editor.ready)
        tryVerify(() => !page.editor.dayList.loading)
        settle()
        page.Window.window.update()
        waitForRendering(page)
        return page
    }

    // Lets every call queued so far run, so that a move that was going to
    // happen has happened.
    function turnEventLoop() {
        let turned = false
        Qt.callLater(() => turned = true)
        tryVerify(() => turned)
        wait(0)
    }

    function test_followsTheDateWhenIdle() {
        verify(DayClock.setNow("2031-03-14T23:59:00"))
        const page = makePage()
        const editor = page.editor
        compare(page.dateId, "2031-03-14")
        const heading = findChild(editor, "dayHeading")
        compare(heading.text, DayFormat.heading("2031-03-14"))
        verify(stored("2031-03-15") === null)

        verify(DayClock.setNow("2031-03-15T00:00:05"))
        tryCompare(page, "dateId", "2031-03-15")
        tryVerify(() => editor.ready && editor.day.dateId === "2031-03-15")
        compare(page.editor, editor, "the same editor stays")
        compare(heading.text, DayFormat.heading("2031-03-15"))
        // The new day's record, as on any start.
        tryVerify(() => stored("2031-03-15") !== null)
        const fresh = stored("2031-03-15")
        compare(fresh.inOffice, false)
        compare(fresh.tasks.length, 0)

        // A task added now goes to the new day.
        const form = findChild(editor, "addTaskForm")
        mouseClick(form.titleField)
        type("After midnight")
        keyClick(Qt.Key_Return)
        tryCompare(editor.day.tasks, "count", 1)
        compare(stored("2031-03-15").tasks[0].title, "After midnight")
        compare(stored("2031-03-14").tasks.length, 0)
    }

    function test_notesKeepTheirDayUntilFocusLeaves() {
        verify(DayClock.setNow("2031-04-10T23:58:00"))
        const page = makePage()
        const editor = page.editor
        const notes = editor.notesBox
        mouseClick(notes.area)
        verify(notes.area.activeFocus)
        type("Late thoughts")

        verify(DayClock.setNow("2031-04-11T00:01:00"))
        compare(DayClock.today, "2031-04-11")
        turnEventLoop()
        compare(page.dateId, "2031-04-10", "the day stays while its notes are typed")
        compare(editor.day.dateId, "2031-04-10")
        compare(notes.text, "Late thoughts")
        verify(notes.area.activeFocus)

        // Leaving the box writes the notes to the day they were typed on,
        // then Today moves on.
        page.forceActiveFocus()
        verify(!notes.area.activeFocus)
        tryCompare(page, "dateId", "2031-04-11")
        tryVerify(() => editor.ready && editor.day.dateId === "2031-04-11")
        compare(stored("2031-04-10").notes, "Late thoughts")
        compare(notes.text, "")
        tryVerify(() => stored("2031-04-11") !== null)
        verify(stored("2031-04-11").notes === undefined)
    }

    function test_taskTypedAcrossMidnightGoesToItsDay() {
        verify(DayClock.setNow("2031-05-06T23:59:30"))
        const page = makePage()
        const editor = page.editor
        const form = findChild(editor, "addTaskForm")
        mouseClick(form.titleField)
        type("Begun before midnight")

        verify(DayClock.setNow("2031-05-07T00:00:30"))
        turnEventLoop()
        compare(page.dateId, "2031-05-06")
        compare(form.titleField.text, "Begun before midnight")
        verify(form.titleField.activeFocus)
        // Enter adds it to the day it was typed on; the field, busy while
        // the task is added, lets Today move on.
        keyClick(Qt.Key_Return)
        tryVerify(() => {
            const day = stored("2031-05-06")
            return day.tasks.length === 1 && day.tasks[0].title === "Begun before midnight"
        })
        page.forceActiveFocus()
        tryCompare(page, "dateId", "2031-05-07")
        tryVerify(() => editor.ready && editor.day.dateId === "2031-05-07")
        compare(editor.day.tasks.count, 0)
        compare(stored("2031-05-07").tasks.length, 0)
    }

    // A task being edited keeps its day also while the focus is on its
    // Save button; the saved edit goes to that day.
    function test_taskEditKeepsItsDay() {
        verify(DayClock.setNow("2031-06-03T23:59:00"))
        const page = makePage()
        const editor = page.editor
        editor.day.add(UseDay.Tasks, "Draft")
        tryCompare(editor.day.tasks, "count", 1)
        settle()
        const row = editor.taskList.shownRows()[0]
        mouseClick(findChild(row, "editButton"))
        verify(row.editing)
        row.Window.window.update()
        waitForRendering(row)
        verify(row.titleField.activeFocus)
        row.titleField.selectAll()
        type("Edited late")

        verify(DayClock.setNow("2031-06-04T00:00:10"))
        turnEventLoop()
        compare(page.dateId, "2031-06-03")
        // On to the Save button: still part of the edit.
        const save = findChild(row, "saveButton")
        save.forceActiveFocus()
        turnEventLoop()
        compare(page.dateId, "2031-06-03", "the day stays while its task is being edited")
        mouseClick(save)
        tryVerify(() => stored("2031-06-03").tasks[0].title === "Edited late")
        tryCompare(page, "dateId", "2031-06-04")
        tryVerify(() => editor.ready && editor.day.dateId === "2031-06-04")
        compare(editor.day.tasks.count, 0)
    }

    // Working days after the last recorded day, up to yesterday.
    function test_catchUpNotice_data() {
        return [
            { tag: "three days", records: ["2032-03-08"], holidays: [], now: "2032-03-12T09:00:00",
              text: "3 working days have no record: Tuesday, Wednesday, Thursday" },
            { tag: "one day over a weekend", records: ["2032-04-08"], holidays: [], now: "2032-04-12T09:00:00",
              text: "1 working day has no record: Friday" },
            { tag: "a holiday", records: ["2032-05-03"], holidays: ["2032-05-05"], now: "2032-05-07T09:00:00",
              text: "2 working days have no record: Tuesday, Thursday" },
            { tag: "more than a week back", records: ["2032-06-03"], holidays: [], now: "2032-06-15T09:00:00",
              text: "7 working days have no record: Friday, June 4, Monday, June 7, Tuesday, June 8, "
                    + "Wednesday, June 9, Thursday, June 10, Friday, June 11, Monday, June 14" },
            { tag: "nothing missing", records: ["2032-07-08"], holidays: [], now: "2032-07-09T09:00:00", text: "" },
        ]
    }

    function test_catchUpNotice(data) {
        for (const id of data.records)
            Fixture.writeRecordFile("days", id, JSON.stringify({ inOffice: true, tasks: [], blockers: [], questions: [] }))
        for (const id of data.holidays)
            Fixture.writeRecordFile("holidays", id, JSON.stringify({ name: "Day off" }))
        verify(DayClock.setNow(data.now))
        const page = makePage()
        const notice = findChild(page, "catchUpNotice")
        if (data.text === "") {
            verify(!notice.shown)
            verify(!notice.visible)
            compare(notice.catchUp.text, "")
            return
        }
        tryVerify(() => notice.shown)
        compare(findChild(notice, "catchUpText").text, data.text)
        compare(notice.Accessible.name, data.text)
        verify(notice.height > 0)
        verify(page.editor.mapToItem(page, 0, 0).y >= notice.y + notice.height, "the notice is above the editor")
    }

    function test_newUserHasNoMissingDays() {
        // Before every other test's days. Only a day planned ahead has a
        // record, and planning is not recording: nothing is missed.
        Fixture.writeRecordFile("days", "2020-02-05", JSON.stringify({ inOffice: true, planned: true, tasks: [], blockers: [], questions: [] }))
        verify(DayClock.setNow("2020-02-10T09:00:00"))
        const page = makePage()
        const notice = findChild(page, "catchUpNotice")
        verify(!notice.shown)
    }

    function test_recordThemWritesTheDays() {
        // Monday recorded; Tuesday and Wednesday missing on Thursday.
        Fixture.writeRecordFile("days", "2034-03-06", JSON.stringify({ inOffice: true, tasks: [], blockers: [], questions: [] }))
        verify(DayClock.setNow("2034-03-09T10:00:00"))
        const page = makePage()
        const notice = findChild(page, "catchUpNotice")
        tryVerify(() => notice.shown)
        compare(notice.catchUp.text, "2 working days have no record: Tuesday, Wednesday")

        mouseClick(findChild(notice, "catchUpRecordButton"))
        const form = findChild(notice, "catchUpForm")
        verify(form)
        tryCompare(findChild(form, "catchUpRows"), "count", 2)
        const tuesdayPlace = findChild(form, "catchUpPlace_2034-03-07")
        const wednesdayType = findChild(form, "catchUpType_2034-03-08")
        verify(tuesdayPlace && wednesdayType)
        compare(tuesdayPlace.value, "remote")
        // The choices as the selects pick them.
        tuesdayPlace.picked("office")
        wednesdayType.picked("sick")
        compare(findChild(form, "catchUpPlace_2034-03-08").value, "office", "an absence is in the office")
        verify(!findChild(form, "catchUpPlace_2034-03-08").enabled)

        mouseClick(findChild(form, "catchUpSaveButton"))
        tryVerify(() => !notice.shown)
        settle()
        const tuesday = stored("2034-03-07")
        compare(tuesday.inOffice, true)
        compare(tuesday.dayType, "work")
        compare(JSON.stringify([tuesday.tasks, tuesday.blockers, tuesday.questions]), "[[],[],[]]")
        const wednesday = stored("2034-03-08")
        compare(wednesday.inOffice, true)
        compare(wednesday.dayType, "sick")
        // The day that was there is left alone.
        verify(stored("2034-03-06").dayType === undefined)
        // Read afresh, the days are recorded.
        page.editor.dayList.reload()
        tryVerify(() => !page.editor.dayList.loading)
        verify(!notice.catchUp.shown)
    }

    function test_dismissUntilAskedAgain() {
        Fixture.writeRecordFile("days", "2035-03-05", JSON.stringify({ inOffice: false, tasks: [], blockers: [], questions: [] }))
        verify(DayClock.setNow("2035-03-08T10:00:00"))
        const page = makePage()
        const notice = findChild(page, "catchUpNotice")
        tryVerify(() => notice.shown)
        mouseClick(findChild(notice, "catchUpDismissButton"))
        verify(!notice.shown)
        compare(page.noticeSpace, 0)

        // Another Today (the screen opened again) keeps it hidden.
        const again = makePage()
        const second = findChild(again, "catchUpNotice")
        settle()
        verify(!second.shown)
        verify(second.catchUp.days.length > 0)

        // The reminder's catch-up asks again.
        second.catchUp.recheck()
        verify(second.shown)
        verify(notice.shown)
        // Nothing was written by dismissing.
        verify(stored("2035-03-06") === null)
    }
}
