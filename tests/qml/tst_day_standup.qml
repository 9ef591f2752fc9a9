import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// "Copy stand-up" of the day editor on the real store: a click puts the
// summary of the previous recorded day and the shown day on the clipboard,
// as Markdown and as plain text, and says so in an alert that goes away.
TestCase {
    id: testCase
    name: "DayStandUp"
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
        tryVerify(() => !editor.dayList.loading)
        settle()
        waitForRendering(editor)
        return editor
    }

    function addTracker(title, url) {
        const trackers = createTemporaryObject(trackersComponent, testCase)
        tryVerify(() => !trackers.loading)
        trackers.addTracker(title, url)
        settle()
        tryCompare(trackers, "count", 1)
    }

    function test_copyAfterAWeekend() {
        addTracker("Jira", "https://jira.example/browse/")
        // Friday 5 July 2024: one task done, one open.
        const friday = openDay("2024-07-05", day => {
            day.add(UseDay.Tasks, "Fix login", {ticket: "PAY-7", epic: "EP-1"})
            day.add(UseDay.Tasks, "Review plan")
        })
        friday.update(UseDay.Tasks, friday.day.tasks[0].id, { completed: true })
        settle()
        // Monday 8 July: a task and a question, no blocker; a day planned
        // for Wednesday is not the previous day.
        openDay("2024-07-08", day => {
            day.add(UseDay.Tasks, "Write tests", {ticket: "PAY-8"})
            day.add(UseDay.Questions, "Who owns the build?")
        })
        openDay("2024-07-10", day => day.add(UseDay.Tasks, "Planned"))

        const editor = makeEditor("2024-07-08")
        Fixture.setClipboardText("before")
        const button = findChild(editor, "standUpButton")
        const confirmation = findChild(editor, "standUpConfirmation")
        verify(button.visible)
        verify(!confirmation.visible)
        mouseClick(button)
        tryCompare(confirmation, "text", "Stand-up copied")
        verify(confirmation.visible)
        compare(confirmation.Accessible.role, Accessible.AlertMessage)
        compare(confirmation.Accessible.name, "Stand-up copied")

        compare(Fixture.clipboard("text/markdown"),
                "## Friday\n"
                + "- [x] Fix login ([PAY-7](https://jira.example/browse/PAY-7), epic [EP-1](https://jira.example/browse/EP-1))\n"
                + "- [ ] Review plan\n"
                + "\n"
                + "## Today\n"
                + "- [ ] Write tests ([PAY-8](https://jira.example/browse/PAY-8))\n"
                + "\n"
                + "## Questions\n"
                + "- Who owns the build?\n")
        compare(Fixture.clipboard("text/plain"),
                "Friday\n"
                + "- [x] Fix login (PAY-7 https://jira.example/browse/PAY-7, epic EP-1 https://jira.example/browse/EP-1)\n"
                + "- [ ] Review plan\n"
                + "\n"
                + "Today\n"
                + "- [ ] Write tests (PAY-8 https://jira.example/browse/PAY-8)\n"
                + "\n"
                + "Questions\n"
                + "- Who owns the build?\n")

        // The confirmation is short.
        tryVerify(() => !confirmation.visible, 5000)
    }

    function test_nothingToCopy() {
        // The earliest day, with nothing in it: the clipboard is left alone.
        const editor = makeEditor("2023-01-02")
        Fixture.setClipboardText("before")
        mouseClick(findChild(editor, "standUpButton"))
        const confirmation = findChild(editor, "standUpConfirmation")
        tryCompare(confirmation, "text", "Nothing to copy")
        verify(confirmation.visible)
        compare(Fixture.clipboard("text/plain"), "before")
    }
}
