import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Labels screen on the real store: adding, editing, deleting and
// reordering labels by dragging a row by its handle.
TestCase {
    id: testCase
    name: "LabelsPage"
    width: 700
    height: 600
    visible: true
    when: windowShown

    readonly property string tagEmoji: "\u{1F3F7}\uFE0F"

    Component {
        id: pageComponent
        LabelsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: labelListComponent
        UseLabels {
        }
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    // The labels as the store lists them now.
    function stored() {
        const list = createTemporaryObject(labelListComponent, testCase);
        settle();
        const labels = list.labels.map(l => ({ id: l.id, emoji: l.emoji, name: l.name, order: l.order }));
        list.destroy();
        return labels;
    }

    function seed(names) {
        const list = createTemporaryObject(labelListComponent, testCase);
        settle();
        for (const name of names) {
            list.addLabel("x", name);
            settle();
        }
        list.destroy();
    }

    function init() {
        Fixture.writeSettings({ database: { url: Fixture.database } });
        const list = createTemporaryObject(labelListComponent, testCase);
        settle();
        // One at a time: each delete renumbers the list as it stood.
        while (list.count > 0) {
            list.deleteLabel(list.labels[0].id);
            settle();
        }
        list.destroy();
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase);
        verify(page);
        tryCompare(page, "ready", true);
        settle();
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    function row(page, index) {
        const item = findChild(page, "labelRow" + index);
        verify(item, "no label row " + index);
        return item;
    }

    function rowNames(page) {
        const names = [];
        for (let i = 0; i < page.labelList.count; ++i)
            names.push(findChild(row(page, i), "labelName").text);
        return names;
    }

    function test_addEditDelete() {
        const page = makePage();
        const empty = findChild(page, "noLabelsText");
        verify(empty.visible);
        compare(empty.text, "No labels yet. Add one above to get started.");

        const nameField = findChild(page, "newLabelName");
        const add = findChild(page, "addLabelButton");
        const emojiButton = findChild(page, "newLabelEmoji");
        compare(findChild(nameField, "placeholder").text, "Label name");
        compare(emojiButton.emoji, tagEmoji);
        verify(!add.enabled);
        nameField.forceActiveFocus();
        typeText("   ");
        verify(!add.enabled, "a name of spaces cannot be added");

        // Enter adds with the trimmed name; the form waits for the store.
        nameField.text = "";
        typeText("  Team Sync!  ");
        verify(add.enabled);
        // The store may answer while the key is delivered: watch the form.
        const states = [];
        const watch = () => states.push(nameField.enabled + "/" + add.enabled);
        nameField.enabledChanged.connect(watch);
        keyClick(Qt.Key_Return);
        settle();
        nameField.enabledChanged.disconnect(watch);
        compare(states, ["false/false", "true/false"], "disabled while adding, enabled after");
        tryCompare(nameField, "enabled", true);
        compare(nameField.text, "");
        compare(stored(), [{ id: "team-sync", emoji: tagEmoji, name: "Team Sync!", order: 0 }]);
        verify(!empty.visible);
        compare(findChild(row(page, 0), "labelName").text, "Team Sync!");
        compare(findChild(row(page, 0), "labelEmoji").emoji, tagEmoji);
        compare(findChild(row(page, 0), "labelEmoji").text, "\u{1F3F7}");

        // The button adds with the emoji chosen; the emoji goes back after.
        emojiButton.picked("\u{1F680}");
        compare(emojiButton.emoji, "\u{1F680}");
        nameField.text = "R&D Review";
        mouseClick(add);
        settle();
        tryCompare(emojiButton, "emoji", tagEmoji);
        compare(stored()[1], { id: "r-d-review", emoji: "\u{1F680}", name: "R&D Review", order: 1 });

        // A name without letters a-z is kept as typed under a made-up id,
        // shown in its row, and the form is reset.
        emojiButton.picked("\u{1F680}");
        nameField.text = "\u0645\u0631\u0627\u062C\u0639\u0629 \u0627\u0644\u0643\u0648\u062F";
        mouseClick(add);
        settle();
        tryCompare(nameField, "text", "");
        compare(emojiButton.emoji, tagEmoji);
        compare(stored()[2], { id: "label", emoji: "\u{1F680}",
                               name: "\u0645\u0631\u0627\u062C\u0639\u0629 \u0627\u0644\u0643\u0648\u062F", order: 2 });
        tryCompare(page.labelList, "count", 3);
        compare(findChild(row(page, 2), "labelName").text,
                "\u0645\u0631\u0627\u062C\u0639\u0629 \u0627\u0644\u0643\u0648\u062F");
        nameField.text = "\u4F1A\u8B70";
        mouseClick(add);
        settle();
        tryCompare(page.labelList, "count", 4);
        compare(stored()[3], { id: "label-2", emoji: tagEmoji, name: "\u4F1A\u8B70", order: 3 });
        for (const index of [3, 2]) {
            mouseClick(findChild(row(page, index), "deleteLabelButton"));
            settle();
            tryCompare(page.labelList, "count", index);
        }

        // Edit: the fields start with the row's values; Escape drops the edits.
        const first = row(page, 0);
        mouseClick(findChild(first, "editLabelButton"));
        const editField = findChild(first, "labelNameField");
        verify(first.editing);
        verify(editField.activeFocus);
        compare(editField.text, "Team Sync!");
        compare(findChild(first, "editEmojiButton").emoji, tagEmoji);
        findChild(first, "editEmojiButton").picked("\u{1F4C5}");
        editField.text = "";
        typeText("Dropped");
        keyClick(Qt.Key_Escape);
        verify(!first.editing);
        compare(findChild(first, "labelName").text, "Team Sync!");
        compare(findChild(first, "labelEmoji").emoji, tagEmoji);

        // Spaces only: Save does nothing.
        mouseClick(findChild(first, "editLabelButton"));
        compare(findChild(first, "editEmojiButton").emoji, tagEmoji);
        editField.text = "   ";
        mouseClick(findChild(first, "saveLabelButton"));
        settle();
        verify(first.editing);

        // Enter saves name and emoji under the same id.
        findChild(first, "editEmojiButton").picked("\u{1F4C5}");
        editField.text = "";
        editField.forceActiveFocus();
        typeText(" Meetings ");
        keyClick(Qt.Key_Return);
        settle();
        tryVerify(() => !first.editing);
        compare(findChild(first, "labelName").text, "Meetings");
        compare(stored()[0], { id: "team-sync", emoji: "\u{1F4C5}", name: "Meetings", order: 0 });

        // Delete: at once, and the rest renumbered.
        mouseClick(findChild(row(page, 0), "deleteLabelButton"));
        settle();
        tryCompare(page.labelList, "count", 1);
        compare(stored(), [{ id: "r-d-review", emoji: "\u{1F680}", name: "R&D Review", order: 0 }]);
        compare(rowNames(page), ["R&D Review"]);
    }

    function test_drag_data() {
        return [
            { tag: "first onto third", from: 0, to: 2, result: ["Bravo", "Charlie", "Alpha"] },
            { tag: "third onto first", from: 2, to: 0, result: ["Charlie", "Alpha", "Bravo"] },
            { tag: "second onto third", from: 1, to: 2, result: ["Alpha", "Charlie", "Bravo"] }
        ];
    }

    // A drag by the handle: nothing before the pointer has moved more than
    // 5 px; then the row follows the pointer at half opacity, the rows in
    // between move aside, and the drop stores the new order.
    function test_drag(data) {
        seed(["Alpha", "Bravo", "Charlie"]);
        const page = makePage();
        compare(rowNames(page), ["Alpha", "Bravo", "Charlie"]);
        const rows = [row(page, 0), row(page, 1), row(page, 2)];
        const dragged = rows[data.from];
        const handle = findChild(dragged, "dragHandleArea");
        const start = handle.mapToItem(testCase, handle.width / 2, handle.height / 2);
        const distance = rows[data.to].y - dragged.y;
        const span = dragged.height + 8;

        mousePress(testCase, start.x, start.y);
        mouseMove(testCase, start.x, start.y + (distance > 0 ? 4 : -4), -1, Qt.LeftButton);
        compare(dragged.opacity, 1, "no drag before the pointer has moved 5 px");
        mouseMove(testCase, start.x + 3, start.y + distance / 2, -1, Qt.LeftButton);
        mouseMove(testCase, start.x + 3, start.y + distance, -1, Qt.LeftButton);
        compare(dragged.opacity, 0.5);
        // The dragged row follows the pointer.
        compare(dragged.transform[0].x, 3);
        compare(dragged.transform[0].y, distance);
        // The rows between its place and the target move aside.
        for (let i = 0; i < rows.length; ++i) {
            if (i === data.from)
                continue;
            const between = data.from < data.to ? i > data.from && i <= data.to : i >= data.to && i < data.from;
            const expected = between ? (data.from < data.to ? -span : span) : 0;
            tryCompare(rows[i].transform[0], "y", expected, 1000, "row " + i);
        }
        mouseRelease(testCase, start.x + 3, start.y + distance);
        // Shown at once, before the store has answered.
        compare(rowNames(page), data.result);
        compare(dragged.opacity, 1);
        settle();
        const labels = stored();
        compare(labels.map(l => l.name), data.result);
        compare(labels.map(l => l.order), [0, 1, 2]);
        compare(rowNames(page), data.result);
    }

    // Escape ends a drag without a change; so does a short move and a drop
    // on the row itself.
    function test_dragWithoutChange() {
        seed(["Alpha", "Bravo", "Charlie"]);
        const page = makePage();
        const first = row(page, 0);
        const third = row(page, 2);
        const handle = findChild(first, "dragHandleArea");
        const start = handle.mapToItem(testCase, handle.width / 2, handle.height / 2);
        const distance = third.y - first.y;

        // Escape while over the third row.
        mousePress(testCase, start.x, start.y);
        mouseMove(testCase, start.x, start.y + 10, -1, Qt.LeftButton);
        mouseMove(testCase, start.x, start.y + distance, -1, Qt.LeftButton);
        compare(first.opacity, 0.5);
        keyClick(Qt.Key_Escape);
        compare(first.opacity, 1);
        compare(first.transform[0].y, 0);
        compare(third.transform[0].y, 0);
        // Moving on with the button still down starts nothing new.
        mouseMove(testCase, start.x, start.y + distance + 10, -1, Qt.LeftButton);
        compare(first.opacity, 1);
        mouseRelease(testCase, start.x, start.y + distance + 10);

        // A press that moves 4 px.
        mousePress(testCase, start.x, start.y);
        mouseMove(testCase, start.x, start.y + 4, -1, Qt.LeftButton);
        compare(first.opacity, 1);
        mouseRelease(testCase, start.x, start.y + 4);

        // A drag that ends over its own place.
        mousePress(testCase, start.x, start.y);
        mouseMove(testCase, start.x, start.y + 12, -1, Qt.LeftButton);
        compare(first.opacity, 0.5);
        mouseRelease(testCase, start.x, start.y + 12);

        // Only the handle drags: a press on the name moves nothing.
        const name = findChild(first, "labelName");
        const onName = name.mapToItem(testCase, 4, name.height / 2);
        mousePress(testCase, onName.x, onName.y);
        mouseMove(testCase, onName.x, onName.y + distance, -1, Qt.LeftButton);
        compare(first.opacity, 1);
        mouseRelease(testCase, onName.x, onName.y + distance);

        settle();
        compare(rowNames(page), ["Alpha", "Bravo", "Charlie"]);
        compare(stored().map(l => l.name), ["Alpha", "Bravo", "Charlie"]);
    }

    // A second drag right after the first starts from the reordered list.
    function test_twoDragsInARow() {
        seed(["Alpha", "Bravo", "Charlie"]);
        const page = makePage();
        for (let round = 0; round < 2; ++round) {
            page.Window.window.update();
            waitForRendering(page);
            const first = row(page, 0);
            const handle = findChild(first, "dragHandleArea");
            const start = handle.mapToItem(testCase, handle.width / 2, handle.height / 2);
            const distance = row(page, 2).y - first.y;
            mousePress(testCase, start.x, start.y);
            mouseMove(testCase, start.x, start.y + 10, -1, Qt.LeftButton);
            mouseMove(testCase, start.x, start.y + distance, -1, Qt.LeftButton);
            mouseRelease(testCase, start.x, start.y + distance);
        }
        compare(rowNames(page), ["Charlie", "Alpha", "Bravo"]);
        settle();
        compare(stored().map(l => l.name), ["Charlie", "Alpha", "Bravo"]);
        compare(stored().map(l => l.order), [0, 1, 2]);
    }

    function test_saveEndsEditMode_data() {
        return [
            { tag: "unchanged name, Enter", typed: "Alpha", key: true, stored: "Alpha", busy: false },
            { tag: "unchanged name, Save", typed: "Alpha", key: false, stored: "Alpha", busy: false },
            { tag: "spaces around the name, Enter", typed: "  Alpha ", key: true, stored: "Alpha", busy: false },
            { tag: "spaces around the name, Save", typed: " Alpha  ", key: false, stored: "Alpha", busy: false },
            { tag: "changed name, Enter", typed: "Alpha Two", key: true, stored: "Alpha Two", busy: true },
            { tag: "changed name, Save", typed: "Alpha Two", key: false, stored: "Alpha Two", busy: true }
        ];
    }

    // Save always leaves edit mode: once the change is stored and listed,
    // at once when there is nothing to store. Save and Cancel wait only
    // while a write is under way.
    function test_saveEndsEditMode(data) {
        seed(["Alpha", "Bravo"]);
        const page = makePage();
        const first = row(page, 0);
        mouseClick(findChild(first, "editLabelButton"));
        verify(first.editing);
        const field = findChild(first, "labelNameField");
        const save = findChild(first, "saveLabelButton");
        const cancel = findChild(first, "cancelLabelButton");
        field.text = data.typed;

        // The store may answer while the key or click is delivered: watch
        // the buttons.
        const saveStates = [];
        const cancelStates = [];
        const watchSave = () => saveStates.push(save.enabled);
        const watchCancel = () => cancelStates.push(cancel.enabled);
        save.enabledChanged.connect(watchSave);
        cancel.enabledChanged.connect(watchCancel);
        if (data.key) {
            field.forceActiveFocus();
            keyClick(Qt.Key_Return);
        } else {
            mouseClick(save);
        }
        // Nothing to store: edit mode ends at once.
        if (!data.busy)
            verify(!first.editing, "edit mode ended at once");
        settle();
        tryVerify(() => !first.editing, 1000, "edit mode ended");
        save.enabledChanged.disconnect(watchSave);
        cancel.enabledChanged.disconnect(watchCancel);
        if (data.busy) {
            compare(saveStates, [false, true], "Save while writing");
            compare(cancelStates, [false, true], "Cancel while writing");
        }
        verify(save.enabled && cancel.enabled);
        compare(findChild(first, "labelName").text, data.stored);
        compare(stored().map(l => l.name), [data.stored, "Bravo"]);

        // The row can be edited again right away.
        mouseClick(findChild(first, "editLabelButton"));
        verify(first.editing);
        verify(save.enabled && cancel.enabled);
        mouseClick(cancel);
        verify(!first.editing);
    }

    // A failed write: Save and Cancel work again, and the row stays in edit
    // mode with the edits, so Save can be tried again.
    function test_failedSaveStaysInEditMode() {
        seed(["Alpha"]);
        const page = makePage();
        const first = row(page, 0);
        mouseClick(findChild(first, "editLabelButton"));
        const field = findChild(first, "labelNameField");
        const save = findChild(first, "saveLabelButton");
        field.text = "Alpha Two";

        // Without a database folder in the settings nothing can be written.
        Fixture.writeSettings({});
        ignoreWarning(new RegExp("^Failed to update labels: "));
        const saveStates = [];
        const watchSave = () => saveStates.push(save.enabled);
        save.enabledChanged.connect(watchSave);
        mouseClick(save);
        settle();
        tryVerify(() => save.enabled, 1000, "Save usable again");
        save.enabledChanged.disconnect(watchSave);
        compare(saveStates, [false, true], "Save waits for the write, then works again");
        verify(first.editing);
        compare(field.text, "Alpha Two");
        verify(findChild(first, "cancelLabelButton").enabled);

        Fixture.writeSettings({ database: { url: Fixture.database } });
        mouseClick(save);
        settle();
        tryVerify(() => !first.editing);
        compare(stored().map(l => l.name), ["Alpha Two"]);
    }

    // A label's emoji is stored exactly as chosen, variation selectors and
    // all, and its row draws it through EmojiText, without U+FE0F, so Qt
    // draws the sequence as one picture.
    function test_emojiSequenceStoredAsChosen() {
        const heartOnFire = "\u2764\uFE0F\u200D\u{1F525}";
        const page = makePage();
        const emojiButton = findChild(page, "newLabelEmoji");
        emojiButton.picked(heartOnFire);
        findChild(page, "newLabelName").text = "Passion";
        mouseClick(findChild(page, "addLabelButton"));
        settle();
        tryCompare(page.labelList, "count", 1);
        compare(stored()[0].emoji, heartOnFire);

        const shown = findChild(row(page, 0), "labelEmoji");
        compare(shown.emoji, heartOnFire);
        compare(shown.text, "\u2764\u200D\u{1F525}");
        compare(shown.font.family, "Noto Color Emoji");

        // Chosen in edit mode and saved: the same.
        const first = row(page, 0);
        mouseClick(findChild(first, "editLabelButton"));
        const editButton = findChild(first, "editEmojiButton");
        editButton.picked("\u{1F575}\uFE0F\u200D\u2642\uFE0F");
        compare(findChild(editButton, "emojiPickerButtonText").text, "\u{1F575}\u200D\u2642");
        mouseClick(findChild(first, "saveLabelButton"));
        settle();
        tryVerify(() => !first.editing);
        compare(stored()[0].emoji, "\u{1F575}\uFE0F\u200D\u2642\uFE0F");
        compare(shown.text, "\u{1F575}\u200D\u2642");
    }
}
