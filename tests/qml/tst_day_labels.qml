import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The label selector of a task row and the label filter of the Tasks
// heading, on the real store.
TestCase {
    id: testCase
    name: "DayLabels"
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
        id: labelsComponent
        UseLabels {}
    }

    function initTestCase() {
        tryVerify(() => Fixture.storeIdle)
        tryVerify(() => !Settings.loading)
        // Two labels, Alpha first: ids "alpha" and "beta".
        const labels = createTemporaryObject(labelsComponent, testCase)
        tryVerify(() => !labels.loading)
        labels.addLabel("🅰️", "Alpha")
        settle()
        labels.addLabel("🅱️", "Beta")
        tryCompare(labels, "count", 2)
        settle()
        compare(labels.labels.map(l => l.id), ["alpha", "beta"])
    }

    function cleanup() {
        useLabelDisplay("icon-text")
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle)
    }

    function useLabelDisplay(mode) {
        const record = { database: { url: Fixture.database } }
        if (mode !== "")
            record.labelDisplay = mode
        Fixture.writeSettings(record)
        Settings.refreshSettings()
        tryVerify(() => Settings.settings && (Settings.settings.labelDisplay ?? "") === mode)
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

    function stored(dateId) {
        settle()
        return openDay(dateId).day
    }

    function makeEditor(dateId) {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId })
        tryVerify(() => editor.ready)
        // The office figures' list of every day follows the first picture.
        tryVerify(() => !editor.dayList.loading)
        settle()
        editor.Window.window.update()
        waitForRendering(editor)
        return editor
    }

    // The entry of label `id` in an open selector's pop-up, once the list
    // has made it.
    function entryOf(selector, id) {
        const list = findChild(selector.popup.contentItem, "labelList")
        const find = () => {
            for (let i = 0; i < list.count; ++i) {
                const entry = list.itemAtIndex(i)
                if (entry && entry.modelData.id === id)
                    return entry
            }
            return null
        }
        tryVerify(() => find() !== null, 5000, "no entry for " + id)
        const entry = find()
        entry.Window.window.update()
        waitForRendering(entry)
        return entry
    }

    function test_popupFaceHoldsItsEntries_data() {
        return [
            { tag: "both labels listed", search: "" },
            { tag: "nothing found", search: "zz" }
        ]
    }

    // The pop-up's face (border, shadow, popover colour) lies under the
    // search field and the entries, 8 px around them.
    function test_popupFaceHoldsItsEntries(data) {
        openDay("2025-06-09", day => day.add(UseDay.Tasks, "Label me"))
        const editor = makeEditor("2025-06-09")
        const selector = editor.taskList.shownRows()[0].labelSelector
        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        selector.searchField.text = data.search
        const popup = selector.popup
        const content = popup.contentItem
        tryCompare(content, "height", content.implicitHeight)
        verify(content.height > 32, "the search field and more")
        compare(popup.height, content.height + 2 * 8)
        compare(popup.background.height, popup.height)
        compare(content.y, 8)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popup.opened)
    }

    function test_attachBThenA() {
        useLabelDisplay("icon-text")
        openDay("2025-06-01", day => day.add(UseDay.Tasks, "Label me"))
        const editor = makeEditor("2025-06-01")
        const row = editor.taskList.shownRows()[0]
        const selector = row.labelSelector
        const caption = findChild(selector, "labelsCaption")
        verify(caption.visible)
        compare(caption.text, "Labels")

        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        verify(selector.searchField.activeFocus)
        compare(selector.searchField.placeholderText, "Search labels…")

        mouseClick(entryOf(selector, "beta"))
        tryCompare(selector, "selectedIds", ["beta"])
        verify(selector.popup.opened, "a press on an entry leaves the pop-up open")
        mouseClick(entryOf(selector, "alpha"))
        tryCompare(selector, "selectedIds", ["beta", "alpha"])
        compare(JSON.stringify(stored("2025-06-01").tasks[0].labels), JSON.stringify(["beta", "alpha"]))
        verify(entryOf(selector, "alpha").chosen && entryOf(selector, "beta").chosen)

        // The button shows them in the labels' order: Alpha, then Beta.
        selector.Window.window.update()
        waitForRendering(selector)
        const alpha = findChild(selector, "chosenLabel_alpha")
        const beta = findChild(selector, "chosenLabel_beta")
        verify(alpha && beta)
        verify(alpha.x < beta.x, "Alpha stands before Beta")
        verify(findChild(alpha, "chosenName").visible)
        verify(!caption.visible)

        // Escape in the search field closes the pop-up.
        keyClick(Qt.Key_Escape)
        tryVerify(() => !selector.popup.opened)

        // Removing both labels stores an empty list and shows "Labels" again.
        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        mouseClick(entryOf(selector, "alpha"))
        mouseClick(entryOf(selector, "beta"))
        tryCompare(selector, "selectedIds", [])
        compare(JSON.stringify(stored("2025-06-01").tasks[0].labels), "[]")
        verify(caption.visible)
        // A press on the button closes it again.
        mouseClick(selector.button)
        tryVerify(() => !selector.popup.opened)
    }

    function test_search() {
        openDay("2025-06-02", day => day.add(UseDay.Tasks, "Search"))
        const editor = makeEditor("2025-06-02")
        const selector = editor.taskList.shownRows()[0].labelSelector
        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        const list = findChild(selector.popup.contentItem, "labelList")
        const none = findChild(selector.popup.contentItem, "noLabels")
        compare(list.count, 2)
        for (const ch of "LPH")
            keyClick(ch)
        tryCompare(list, "count", 1)
        compare(list.itemAtIndex(0).modelData.id, "alpha")
        keyClick("z")
        tryCompare(list, "count", 0)
        verify(none.visible)
        compare(none.text, "No labels found.")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !selector.popup.opened)

        // Opening again starts with an empty search.
        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        compare(selector.searchField.text, "")
        compare(list.count, 2)
        keyClick(Qt.Key_Escape)
    }

    function test_deadLabelIdsAreLeftOut() {
        openDay("2025-06-03", day => {
            day.add(UseDay.Tasks, "Old labels")
            day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["gone", "beta"] })
        })
        const editor = makeEditor("2025-06-03")
        const selector = editor.taskList.shownRows()[0].labelSelector
        compare(selector.selectedIds, ["beta"])
        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        mouseClick(entryOf(selector, "alpha"))
        compare(JSON.stringify(stored("2025-06-03").tasks[0].labels), JSON.stringify(["beta", "alpha"]))
        keyClick(Qt.Key_Escape)
    }

    function test_iconModeWhenTheSettingsHaveNone() {
        useLabelDisplay("")
        openDay("2025-06-04", day => {
            day.add(UseDay.Tasks, "Emoji only")
            day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["alpha"] })
        })
        const editor = makeEditor("2025-06-04")
        const selector = editor.taskList.shownRows()[0].labelSelector
        compare(selector.mode, "icon")
        const chip = findChild(selector, "chosenLabel_alpha")
        verify(findChild(chip, "chosenEmoji").visible)
        verify(!findChild(chip, "chosenName").visible)
        const emoji = findChild(chip, "chosenEmoji")
        const tooltip = findChild(chip, "chosenTooltip")
        mouseMove(emoji, emoji.width / 2, emoji.height / 2)
        tryVerify(() => tooltip.visible)
        compare(tooltip.text, "Alpha")
        mouseMove(editor, 5, editor.height - 5)
        // Other controls keep "icon-text": the Add button shows its caption.
        compare(Settings.labelDisplay, "icon-text")
    }

    function test_filter() {
        openDay("2025-06-05", day => {
            day.add(UseDay.Tasks, "First")
            day.add(UseDay.Tasks, "Second")
            day.add(UseDay.Tasks, "Third")
            day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["alpha"] })
            day.update(UseDay.Tasks, day.tasks.get(1).id, { labels: ["beta", "alpha"] })
        })
        const editor = makeEditor("2025-06-05")
        const filter = findChild(editor, "labelFilter")
        verify(filter.visible, "labels exist: the filter is shown")
        const shownTitles = () => editor.taskList.shownRows().map(row => row.task.title)
        compare(shownTitles(), ["First", "Second", "Third"])

        mouseClick(filter.button)
        tryVerify(() => filter.popup.opened)
        mouseClick(entryOf(filter, "beta"))
        tryCompare(editor, "labelFilter", ["beta"])
        compare(shownTitles(), ["Second"])
        mouseClick(entryOf(filter, "alpha"))
        compare(shownTitles(), ["First", "Second"])
        verify(!findChild(editor, "tasksEmpty").visible)
        keyClick(Qt.Key_Escape)

        // The filter is never stored.
        compare(stored("2025-06-05").tasks.length, 3)
        verify(Fixture.readSettings().labelFilter === undefined)

        // Every task hidden: the filter's own empty text.
        editor.day.update(UseDay.Tasks, editor.day.tasks.get(0).id, { labels: [] })
        editor.day.update(UseDay.Tasks, editor.day.tasks.get(1).id, { labels: [] })
        settle()
        compare(shownTitles(), [])
        const empty = findChild(editor, "tasksEmpty")
        verify(empty.visible)
        compare(empty.text, "No tasks match the selected labels.")

        // A day without tasks says so whatever the filter.
        for (let i = editor.day.tasks.count - 1; i >= 0; --i)
            editor.day.remove(UseDay.Tasks, editor.day.tasks.get(i).id)
        settle()
        compare(empty.text, "No tasks yet.")
    }

    function test_addWhileFiltered_data() {
        return [
            { tag: "no filter", picks: [], labels: [], note: "" },
            { tag: "one label", picks: ["beta"], labels: ["beta"],
              note: "New tasks get the labels of the filter: 🅱️\u00A0Beta" },
            { tag: "two labels, in the order picked", picks: ["beta", "alpha"], labels: ["beta", "alpha"],
              note: "New tasks get the labels of the filter: 🅰️\u00A0Alpha, 🅱️\u00A0Beta" }
        ]
    }

    // A task added while the filter is on gets the filter's labels, so it
    // is shown among the filtered tasks; the form says so beforehand.
    function test_addWhileFiltered(data) {
        const dateId = "2025-06-1" + data.picks.length
        openDay(dateId, day => day.add(UseDay.Tasks, "Unlabelled"))
        const editor = makeEditor(dateId)
        const filter = findChild(editor, "labelFilter")
        const shownTitles = () => editor.taskList.shownRows().map(row => row.task.title)
        if (data.picks.length > 0) {
            mouseClick(filter.button)
            tryVerify(() => filter.popup.opened)
            for (const id of data.picks)
                mouseClick(entryOf(filter, id))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !filter.popup.visible)
            compare(shownTitles(), [])
            compare(findChild(editor, "tasksEmpty").text, "No tasks match the selected labels.")
        }
        const note = findChild(editor, "addTaskLabelsNote")
        compare(note.visible, data.note !== "")
        if (data.note !== "")
            compare(note.text, data.note)
        const title = findChild(editor, "addTaskTitle")
        compare(title.Accessible.description, data.note)

        title.forceActiveFocus()
        title.text = "Prepare meeting agenda"
        keyClick(Qt.Key_Return)
        settle()
        tryCompare(title, "text", "")
        const stored_ = stored(dateId).tasks
        compare(stored_.map(task => task.title), ["Unlabelled", "Prepare meeting agenda"])
        compare(JSON.stringify(stored_[1].labels), JSON.stringify(data.labels))
        tryVerify(() => shownTitles().indexOf("Prepare meeting agenda") >= 0)
        compare(shownTitles(), data.picks.length > 0 ? ["Prepare meeting agenda"]
                                                     : ["Unlabelled", "Prepare meeting agenda"])
        verify(!findChild(editor, "tasksEmpty").visible)
    }

    function test_filterIsEmptyInANewEditor() {
        const first = makeEditor("2025-06-06")
        first.labelFilter = ["alpha"]
        first.destroy()
        const second = makeEditor("2025-06-06")
        compare(second.labelFilter, [])
    }

    // The labels' emoji carry U+FE0F ("🅰️"): the task's chosen labels, the
    // pop-up's entries and the filter draw them through EmojiText, without
    // it, while the label keeps its emoji as stored.
    function test_emojiDrawnWithoutVariationSelector() {
        useLabelDisplay("icon-text")
        openDay("2025-06-07", day => {
            day.add(UseDay.Tasks, "Lettered")
            day.update(UseDay.Tasks, day.tasks.get(0).id, { labels: ["alpha"] })
        })
        const editor = makeEditor("2025-06-07")
        const selector = editor.taskList.shownRows()[0].labelSelector
        const chosen = findChild(findChild(selector, "chosenLabel_alpha"), "chosenEmoji")
        compare(chosen.emoji, "\u{1F170}\uFE0F")
        compare(chosen.text, "\u{1F170}")
        compare(chosen.font.family, "Noto Color Emoji")

        mouseClick(selector.button)
        tryVerify(() => selector.popup.opened)
        const entry = findChild(entryOf(selector, "beta"), "entryEmoji")
        compare(entry.emoji, "\u{1F171}\uFE0F")
        compare(entry.text, "\u{1F171}")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !selector.popup.opened)

        const filter = findChild(editor, "labelFilter")
        mouseClick(filter.button)
        tryVerify(() => filter.popup.opened)
        compare(findChild(entryOf(filter, "alpha"), "entryEmoji").text, "\u{1F170}")
        mouseClick(entryOf(filter, "beta"))
        tryCompare(editor, "labelFilter", ["beta"])
        keyClick(Qt.Key_Escape)
        tryVerify(() => !filter.popup.opened)
        const filtered = findChild(findChild(filter, "chosenLabel_beta"), "chosenEmoji")
        compare(filtered.text, "\u{1F171}")
        compare(filtered.emoji, "\u{1F171}\uFE0F")
    }
}
