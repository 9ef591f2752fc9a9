import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The emoji picker button and its pop-up: opening and closing, search,
// choosing by mouse and by keyboard, the skin tone, and the sizes and
// colours of the look and theme.
TestCase {
    id: testCase
    name: "EmojiPicker"
    width: 520
    height: 560
    visible: true
    when: windowShown

    property var chosen: []

    Rectangle {
        id: outside
        objectName: "outside"
        x: 420
        y: 500
        width: 80
        height: 40
        color: Style.muted
    }

    EmojiPickerButton {
        id: button
        x: 30
        y: 20
        emoji: "🏷️"
        onPicked: emoji => testCase.chosen = testCase.chosen.concat([emoji])
    }

    function init() {
        chosen = [];
        Style.platform = "linux";
        Fixture.setPrefersDark(false);
    }

    function cleanup() {
        button.closePicker();
        tryVerify(() => !button.open);
        if (button.picker) {
            // A grid left empty by a search still has cells on order for
            // the rows it showed before; Qt warns when it drops them at the
            // end of the run. Back to the category view, as opening does.
            findChild(button.picker, "emojiSearch").text = "";
            button.picker.model.skinTone = 0;
            button.picker.model.category = 0;
        }
    }

    // --- helpers -----------------------------------------------------------

    function openPicker() {
        mouseClick(button);
        tryVerify(() => button.open);
        verify(button.picker !== null);
        tryVerify(() => part("emojiSearch").activeFocus);
        return button.picker;
    }

    function part(name) {
        const item = findChild(button.picker, name);
        verify(item !== null, name);
        return item;
    }

    // A key, or "backtab" for Shift+Tab as a keyboard sends it.
    function pressKey(key) {
        if (key === "backtab")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier);
        else
            keyClick(key);
    }

    function typeText(text) {
        for (const ch of text)
            keyClick(ch);
    }

    // --- tests -------------------------------------------------------------

    function test_showsTheEmojiAndOpensUnderTheButton() {
        compare(button.width, 36);
        compare(button.height, 36);
        const label = findChild(button, "emojiPickerButtonText");
        // Drawn without the variation selector; the value keeps it.
        compare(label.text, "\u{1F3F7}");
        compare(button.emoji, "\u{1F3F7}\uFE0F");
        compare(label.font.pixelSize, 18);
        compare(button.Accessible.name, "Choose emoji");

        const picker = openPicker();
        compare(picker.width, 350);
        compare(picker.height, 450);
        const corner = picker.mapToItem(testCase, 0, 0);
        compare(corner.x, button.x);
        compare(corner.y, button.y + button.height + 4);
        compare(picker.model.title, "Smileys & Emotion");
        compare(picker.model.emojiAt(0), "😀");
        compare(part("emojiCell0").Accessible.name, "grinning face");
        compare(part("emojiSearch").Accessible.name, "Search emoji");
        compare(part("emojiCategory8").Accessible.name, "Flags");
    }

    function test_buttonTogglesAndAPressOutsideCloses() {
        openPicker();
        mouseClick(button);
        tryVerify(() => !button.open);

        openPicker();
        // A press inside the picker leaves it open.
        mouseClick(part("emojiTitle"));
        verify(button.open);
        mousePress(outside);
        tryVerify(() => !button.open);
        mouseRelease(outside);
        compare(chosen, []);
    }

    function test_escapeCloses() {
        openPicker();
        typeText("roc");
        keyClick(Qt.Key_Escape);
        tryVerify(() => !button.open);
        compare(chosen, []);
        verify(button.activeFocus);

        // Opening again starts with an empty search.
        openPicker();
        compare(part("emojiSearch").text, "");
        compare(button.picker.model.searching, false);
    }

    function test_searchAndPickWithEnter() {
        const picker = openPicker();
        typeText("rocket");
        compare(picker.model.title, "Search results");
        compare(picker.model.emojiAt(0), "🚀");
        compare(part("emojiPreviewName").text, "Rocket");
        keyClick(Qt.Key_Return);
        compare(chosen, ["🚀"]);
        tryVerify(() => !button.open);
        // The button leaves storing to its owner.
        compare(button.emoji, "🏷️");
    }

    function test_searchByKeywordAndPickWithTheMouse() {
        const picker = openPicker();
        typeText("coffee");
        compare(picker.model.emojiAt(0), "☕");
        picker.Window.window.update();
        waitForRendering(picker);
        mouseClick(part("emojiCell0"));
        compare(chosen, ["☕"]);
        tryVerify(() => !button.open);
    }

    function test_nothingFound() {
        const picker = openPicker();
        typeText("zzzq");
        compare(picker.model.count, 0);
        verify(part("emojiNothingFound").visible);
        keyClick(Qt.Key_Return);
        compare(chosen, []);
        verify(button.open);
    }

    function test_arrowKeysMoveInTheGrid() {
        const picker = openPicker();
        const grid = part("emojiGrid");
        keyClick(Qt.Key_Down);
        verify(grid.activeFocus);
        compare(grid.currentIndex, 0);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Down);
        compare(grid.currentIndex, 2 + 9);
        compare(part("emojiPreviewName").text.toLowerCase(), picker.model.nameAt(11));
        keyClick(Qt.Key_Left);
        keyClick(Qt.Key_Up);
        compare(grid.currentIndex, 1);
        // Up from the first row goes back to the search field.
        keyClick(Qt.Key_Up);
        verify(part("emojiSearch").activeFocus);
        // Back in the grid where it was left.
        keyClick(Qt.Key_Down);
        compare(grid.currentIndex, 1);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Enter);
        compare(chosen, [picker.model.emojiAt(2)]);
        compare(chosen, ["😄"]);
    }

    function test_categoryAndSkinTone() {
        const picker = openPicker();
        mouseClick(part("emojiCategory1"));
        compare(picker.model.title, "People & Body");
        compare(picker.model.emojiAt(0), "👋");
        compare(part("emojiTone3").Accessible.name, "Medium skin tone");
        mouseClick(part("emojiTone3"));
        compare(picker.model.emojiAt(0), "👋🏽");
        compare(part("emojiPreviewName").text, "Waving hand: medium skin tone");
        picker.Window.window.update();
        waitForRendering(picker);
        mouseClick(part("emojiCell0"));
        compare(chosen, ["👋🏽"]);
        tryVerify(() => !button.open);

        // The tone stays for the next opening, and applies to search results.
        openPicker();
        typeText("thumbs up");
        compare(button.picker.model.emojiAt(0), "👍🏽");
        // A category button ends the search.
        mouseClick(part("emojiCategory4"));
        compare(part("emojiSearch").text, "");
        compare(button.picker.model.title, "Travel & Places");
    }

    // Escape closes the picker from wherever the focus is in it, and gives
    // the focus back to the button.
    function test_escapeClosesFromEveryPart_data() {
        return [
            { tag: "grid", keys: [Qt.Key_Down, Qt.Key_Right], focused: "emojiGrid" },
            { tag: "skin tone", keys: [Qt.Key_Tab, Qt.Key_Tab, Qt.Key_Tab], focused: "emojiTone1" },
            { tag: "skin tone by Shift+Tab", keys: ["backtab", "backtab"], focused: "emojiTone4" },
        ];
    }

    function test_escapeClosesFromEveryPart(data) {
        openPicker();
        for (const key of data.keys)
            pressKey(key);
        verify(part(data.focused).activeFocus, data.focused);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !button.open);
        compare(chosen, []);
        verify(button.activeFocus);
    }

    // Tab goes round the picker: the search field, the grid, each skin
    // tone, and back to the search field; Shift+Tab goes the other way.
    // With nothing found the grid is passed over.
    function test_tabGoesRoundThePicker_data() {
        return [
            { tag: "category shown", query: "", order: ["emojiGrid"] },
            { tag: "nothing found", query: "zzzq", order: [] },
        ];
    }

    function test_tabGoesRoundThePicker(data) {
        const picker = openPicker();
        typeText(data.query);
        // The grid takes the search's answer when it lays itself out: wait
        // for it, a busy machine may draw later than the keys arrive.
        tryCompare(part("emojiGrid"), "activeFocusOnTab", data.order.length > 0);
        const order = data.order.slice();
        for (let i = 0; i < picker.model.skinTones.length; ++i)
            order.push("emojiTone" + i);
        order.push("emojiSearch");
        for (const name of order) {
            keyClick(Qt.Key_Tab);
            verify(part(name).activeFocus, name);
        }
        order.reverse();
        for (const name of order.slice(1).concat(["emojiSearch"])) {
            pressKey("backtab");
            verify(part(name).activeFocus, name);
        }
        verify(button.open);
        compare(chosen, []);
    }

    // A focused skin tone button takes its tone with Return, Enter or
    // Space, and keeps the focus; the grid then shows that tone.
    function test_skinToneFromTheKeyboard_data() {
        return [
            { tag: "Return", key: Qt.Key_Return },
            { tag: "Enter", key: Qt.Key_Enter },
            { tag: "Space", key: Qt.Key_Space },
        ];
    }

    function test_skinToneFromTheKeyboard(data) {
        const picker = openPicker();
        mouseClick(part("emojiCategory1"));
        compare(picker.model.emojiAt(0), "👋");
        part("emojiSearch").forceActiveFocus();
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Tab);
        verify(part("emojiTone2").activeFocus);
        keyClick(data.key);
        compare(picker.model.skinTone, 2);
        verify(part("emojiTone2").activeFocus);
        verify(button.open);
        compare(picker.model.emojiAt(0), "👋🏼");
        compare(chosen, []);
    }

    function test_sizesFollowTheLook_data() {
        return [
            { tag: "default look", platform: "linux", radius: 20, searchRadius: 16, nav: 30 },
            { tag: "Windows look", platform: "windows", radius: 6, searchRadius: 4, nav: 28 },
        ];
    }

    function test_sizesFollowTheLook(data) {
        Style.platform = data.platform;
        const picker = openPicker();
        compare(picker.radius, data.radius);
        compare(part("emojiSearch").background.radius, data.searchRadius);
        compare(part("emojiCategory0").width, data.nav);
        compare(part("emojiCategory0").height, data.nav);
        // The look may change while the picker is shown.
        Style.platform = data.platform === "windows" ? "linux" : "windows";
        compare(picker.radius, data.radius === 20 ? 6 : 20);
    }

    function test_followsTheTheme() {
        const picker = openPicker();
        compare(Style.dark, false);
        const light = String(picker.color); // a copy, not a live reference
        verify(Qt.colorEqual(light, Style.popover));
        Fixture.setPrefersDark(true);
        tryVerify(() => Style.dark);
        verify(Qt.colorEqual(picker.color, Style.popover));
        verify(!Qt.colorEqual(picker.color, light));
        Fixture.setPrefersDark(false);
        tryVerify(() => !Style.dark);
        verify(Qt.colorEqual(picker.color, light));
    }

    // The grid and the footer draw an emoji without U+FE0F, so a sequence
    // shows as one picture; the pick hands on the emoji as it is.
    function test_sequencesDrawnWithoutVariationSelector() {
        const picker = openPicker();
        typeText("heart on fire");
        const heartOnFire = "\u2764\uFE0F\u200D\u{1F525}";
        compare(picker.model.emojiAt(0), heartOnFire);
        // The grid makes its cells for the new rows at the next frame.
        tryVerify(() => findChild(picker, "emojiCell0") !== null);
        const cell = part("emojiCell0");
        compare(findChild(cell, "emojiCellText").text, "\u2764\u200D\u{1F525}");
        compare(part("emojiPreview").text, "\u2764\u200D\u{1F525}");
        keyClick(Qt.Key_Return);
        compare(chosen, [heartOnFire]);
    }
}
