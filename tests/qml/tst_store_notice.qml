import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// A store that cannot write, then can again: the day editor keeps every
// change, marks the day as not saved, the notice names what and why, and
// the changes reach the disk by "Try again" or by themselves, in order. A
// record that cannot be read is announced the same way.
TestCase {
    id: testCase
    name: "StoreNotice"
    width: 900
    height: 1200
    visible: true
    when: windowShown

    Component {
        id: editorComponent
        DayEditor {
            width: testCase.width
        }
    }
    Component {
        id: noticeComponent
        StoreNotice {
            width: testCase.width
        }
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
    }

    function cleanup() {
        tryVerify(() => Fixture.storeIdle)
        Fixture.setRetryInterval(3000)
        // A damaged record would fail the next test's listing of every day.
        Fixture.writeRecordFile("days", "2025-03-16", JSON.stringify(
            { blockers: [], dayType: "work", inOffice: false, questions: [], tasks: [] }))
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function makeEditor(dateId) {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId })
        tryVerify(() => editor.ready)
        tryVerify(() => !editor.dayList.loading)
        settle()
        return editor
    }

    function storedRecord(dateId) {
        const text = Fixture.recordFile("days", dateId)
        return text === null ? null : JSON.parse(text)
    }

    function addTask(editor, title) {
        const form = findChild(editor, "addTaskForm")
        mouseClick(form.titleField)
        for (const ch of title)
            keyClick(ch)
        keyClick(Qt.Key_Return)
        settle()
    }

    function noticeLines(notice) {
        const repeater = findChild(notice, "storeNoticeLines")
        const lines = []
        for (let i = 0; i < repeater.count; ++i)
            lines.push(repeater.itemAt(i).text)
        return lines
    }

    function test_failedWritesAreKeptAndWrittenByTryAgain() {
        Fixture.setRetryInterval(60 * 60 * 1000)
        const notice = createTemporaryObject(noticeComponent, testCase)
        const editor = makeEditor("2025-03-14")
        verify(!notice.visible)
        verify(!findChild(editor, "unsavedMark").visible)

        ignoreWarning(/Failed to save day "2025-03-14"/)
        ignoreWarning(/Failed to save day "2025-03-14"/)
        ignoreWarning(/Failed to save day "2025-03-14"/)
        Fixture.hideDatabase()
        addTask(editor, "First")
        addTask(editor, "Second")

        // Shown and marked, not lost; the add form is ready for the next one.
        compare(editor.day.tasks.count, 2)
        compare(findChild(editor, "addTaskForm").titleField.text, "")
        verify(findChild(editor, "unsavedMark").visible)
        verify(notice.visible)
        verify(notice.height > 0)
        compare(StoreProblems.count, 1)
        verify(StoreProblems.unsaved)
        const lines = noticeLines(notice)
        compare(lines.length, 1)
        verify(lines[0].startsWith("Save the day 2025-03-14: Failed to create directory: "), lines[0])
        compare(notice.Accessible.role, Accessible.AlertMessage)
        compare(notice.Accessible.name, "Changes not saved")
        compare(notice.Accessible.description, lines[0])
        verify(Fixture.recordFile("days", "2025-03-14") === null, "nothing can be written while the folder is away")

        // Still away: "Try again" fails again and everything stays.
        mouseClick(findChild(notice, "storeNoticeRetry"))
        settle()
        verify(notice.visible)
        verify(findChild(editor, "unsavedMark").visible)

        Fixture.restoreDatabase()
        mouseClick(findChild(notice, "storeNoticeRetry"))
        settle()
        verify(!notice.visible)
        compare(notice.height, 0)
        verify(!findChild(editor, "unsavedMark").visible)
        const record = storedRecord("2025-03-14")
        compare(record.tasks.map(t => t.title).join(","), "First,Second")
    }

    // The database folder on a drive that is not plugged in: nothing is made
    // in its place (records written there would be hidden under the drive
    // once it is back), the task is kept as not saved with the reason, and
    // it is written once the folder is there again.
    function test_taskAddedWhileTheFolderIsAbsentIsWrittenOnceItIsBack() {
        Fixture.setRetryInterval(60 * 60 * 1000)
        const notice = createTemporaryObject(noticeComponent, testCase)
        const editor = makeEditor("2025-03-17")
        ignoreWarning(/Failed to save day "2025-03-17"/)
        ignoreWarning(/Failed to save day "2025-03-17"/)
        Fixture.unplugDatabase()
        addTask(editor, "Away")

        compare(editor.day.tasks.count, 1)
        verify(findChild(editor, "unsavedMark").visible)
        verify(notice.visible)
        verify(StoreProblems.unsaved)
        compare(noticeLines(notice), ["Save the day 2025-03-17: Database folder not found: " + Fixture.database])
        verify(Fixture.recordFile("days", "2025-03-17") === null, "nothing is written while the folder is absent")

        mouseClick(findChild(notice, "storeNoticeRetry"))
        settle()
        verify(notice.visible)
        verify(Fixture.recordFile("days", "2025-03-17") === null)

        Fixture.restoreDatabase()
        mouseClick(findChild(notice, "storeNoticeRetry"))
        settle()
        verify(!notice.visible)
        verify(!findChild(editor, "unsavedMark").visible)
        compare(storedRecord("2025-03-17").tasks.map(t => t.title).join(","), "Away")
    }

    function test_unsavedNotesAreWrittenWhenTheFolderComesBack() {
        Fixture.setRetryInterval(50)
        const notice = createTemporaryObject(noticeComponent, testCase)
        const editor = makeEditor("2025-03-15")
        ignoreWarning(/Failed to save day "2025-03-15"/)
        Fixture.hideDatabase()
        mouseClick(editor.notesBox)
        for (const ch of "kept")
            keyClick(ch)
        editor.notesBox.area.focus = false
        tryVerify(() => notice.visible)
        verify(findChild(editor, "unsavedMark").visible)
        compare(editor.notesBox.text, "kept")

        // Nobody presses anything: the write retries by itself.
        Fixture.restoreDatabase()
        tryVerify(() => !notice.visible, 3000)
        compare(storedRecord("2025-03-15").notes, "kept")
        verify(!findChild(editor, "unsavedMark").visible)
    }

    function test_failedReadIsAnnouncedAndAskedAgain() {
        const notice = createTemporaryObject(noticeComponent, testCase)
        const editor = makeEditor("2025-03-16")
        settle()
        // The file is damaged behind the program's back, then Refresh.
        Fixture.writeRecordFile("days", "2025-03-16", "{\"tasks\": [")
        ignoreWarning(/Failed to load day "2025-03-16" "Failed to parse JSON: /)
        editor.day.reload()
        settle()
        verify(notice.visible)
        verify(!StoreProblems.unsaved)
        compare(notice.Accessible.name, "Data could not be read")
        const lines = noticeLines(notice)
        verify(lines.some(l => l.startsWith("Read the day 2025-03-16: Failed to parse JSON: ")), lines.join("\n"))
        verify(!editor.day.hasDay)

        // The editor says itself that its day cannot be read; in the window
        // it sits below the notice, here it is moved off "Try again".
        verify(editor.syncNotice.visible)
        editor.y = notice.height + 20

        // Mended by hand: "Try again" gives the editor its day.
        Fixture.writeRecordFile("days", "2025-03-16", JSON.stringify(
            { blockers: [], notes: "mended", questions: [], tasks: [] }))
        mouseClick(findChild(notice, "storeNoticeRetry"))
        settle()
        verify(!notice.visible)
        tryVerify(() => editor.day.hasDay)
        compare(editor.day.notes, "mended")
    }
}
