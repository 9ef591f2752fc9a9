import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Settings screen on the real store: the target fields, the label
// display selector, the theme toggle, the folder section and writes made
// in quick succession.
TestCase {
    id: testCase
    name: "SettingsPage"
    width: 800
    height: 1100
    visible: true
    when: windowShown

    // The window's background, as the program's window has it.
    Rectangle {
        anchors.fill: parent
        color: Style.background
    }

    Component {
        id: pageComponent
        SettingsPage {
            width: testCase.width
            height: testCase.height
        }
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    // A settings record (database added) as the stored and shared record.
    function useRecord(extra) {
        const record = Object.assign({ database: { url: Fixture.database } }, extra);
        Fixture.writeSettings(record);
        Settings.refreshSettings();
        settle();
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

    function cleanup() {
        Theme.setTheme("light");
        settle();
    }

    function test_sections() {
        useRecord({});
        const page = makePage();
        compare(findChild(page, "themeTitle").text, "Theme");
        compare(findChild(page, "labelDisplayTitle").text, "Label Display");
        compare(findChild(page, "inOfficeTitle").text, "In Office");
        verify(findChild(page, "themeToggle"));
        verify(findChild(page, "labelDisplaySelector"));
        compare(findChild(page, "databaseHeading").text, "Database Location");
        compare(findChild(page, "trackersHeading").text, "Issue Trackers");
        // The folder section starts with the stored folder.
        compare(findChild(page, "databaseFolderField").text, Fixture.database);

        const days = findChild(page, "inOfficeTargetDaysRow");
        compare(findChild(days, "caption").text, "Days target");
        compare(findChild(days, "trailing").text, "of days in office per month");
        const weekdays = findChild(page, "inOfficeTargetWeekdaysRow");
        compare(findChild(weekdays, "caption").text, "Weekdays target");
        compare(findChild(weekdays, "trailing").text, "of weekdays in office per month");
        // The captions' column is 112 px, or wider where a caption needs it:
        // each caption stays on one line, both fields start at one x, and
        // the rows do not overlap.
        for (const row of [days, weekdays]) {
            const caption = findChild(row, "caption");
            verify(caption.width >= 112, caption.text);
            compare(caption.lineCount, 1, caption.text + " stays on one line");
            verify(!caption.truncated);
            verify(caption.height <= row.height, caption.text + " inside its row");
            const trailing = findChild(row, "trailing");
            compare(trailing.lineCount, 1, trailing.text + " on one line at this width");
        }
        compare(findChild(days, "caption").width, findChild(weekdays, "caption").width);
        compare(findChild(page, "inOfficeTargetDays").mapToItem(null, 0, 0).x,
                findChild(page, "inOfficeTargetWeekdays").mapToItem(null, 0, 0).x);
        verify(days.mapToItem(null, 0, days.height).y <= weekdays.mapToItem(null, 0, 0).y, "no overlap");
        const field = findChild(page, "inOfficeTargetDays");
        compare(field.width, 96);
        compare(field.height, 36);
        const percent = findChild(field, "percentSign");
        compare(percent.text, "%");
        compare(field.width - (percent.x + percent.width), 12);
        verify(field.rightPadding > 12 + percent.width, "the text keeps clear of the % sign");

        // A click on the caption or the trailing text focuses the field.
        mouseClick(findChild(weekdays, "caption"));
        verify(findChild(page, "inOfficeTargetWeekdays").activeFocus);
        mouseClick(findChild(days, "trailing"));
        verify(field.activeFocus);
        settle();
    }

    function test_initialTexts() {
        useRecord({ inOfficeTargetDays: 60, inOfficeTargetWeekdays: 12.5 });
        let page = makePage();
        compare(findChild(page, "inOfficeTargetDays").text, "60");
        compare(findChild(page, "inOfficeTargetWeekdays").text, "12.5");
        page.destroy();
        settle();

        // Absent: "0", and leaving the field unchanged stores 0.
        useRecord({});
        page = makePage();
        const days = findChild(page, "inOfficeTargetDays");
        compare(days.text, "0");
        days.forceActiveFocus();
        findChild(page, "inOfficeTargetWeekdays").forceActiveFocus();
        settle();
        compare(Fixture.readSettings().inOfficeTargetDays, 0);
        compare(Fixture.readSettings().inOfficeTargetWeekdays, undefined);
    }

    function test_targetRules_data() {
        const fit = "Changed to %1 to fit 0 to 100 %";
        return [
            { tag: "150 by focus loss", typed: "150", shown: "100", value: 100, enter: false, note: fit.arg("100") },
            { tag: "-3 by Enter", typed: "-3", shown: "0", value: 0, enter: true, note: fit.arg("0") },
            { tag: "-5", typed: "-5", shown: "0", value: 0, enter: false, note: fit.arg("0") },
            { tag: "cleared", typed: "", shown: "0", value: 0, enter: false, note: "" },
            { tag: "12.5 by Enter", typed: "12.5", shown: "12.5", value: 12.5, enter: true, note: "" },
            { tag: "12.345 rounded", typed: "12.345", shown: "12.3", value: 12.3, enter: false, note: "" },
            { tag: "33.333 rounded", typed: "33.333", shown: "33.3", value: 33.3, enter: false, note: "" },
            { tag: "trailing zeros", typed: "40.50", shown: "40.5", value: 40.5, enter: true, note: "" },
            { tag: "letters are not taken", typed: "7a5", shown: "75", value: 75, enter: false, note: "" },
            { tag: "decimal comma, German", typed: "55,5", shown: "55.5", value: 55.5, enter: true, note: "",
              locale: "de_DE" },
            { tag: "point, German", typed: "55.5", shown: "55.5", value: 55.5, enter: false, note: "",
              locale: "de_DE" },
            { tag: "comma, English: not a number", typed: "55,5", shown: "0", value: 0, enter: true,
              note: "Not a number; changed to 0", locale: "en_US" },
            { tag: "decimal comma above 100", typed: "150,5", shown: "100", value: 100, enter: false,
              note: fit.arg("100"), locale: "fr_FR" }
        ];
    }

    // What the field shows and what the record holds after the field loses
    // the focus (Enter takes it away too), and the note beside it when the
    // value had to be changed to fit.
    function test_targetRules(data) {
        useRecord({ inOfficeTargetDays: 55, theme: "light" });
        const page = makePage();
        const field = findChild(page, "inOfficeTargetDays");
        if (data.locale)
            field.locale = Qt.locale(data.locale);
        const note = findChild(page, "inOfficeTargetDaysNote");
        verify(!note.visible);
        mouseClick(field);
        verify(field.activeFocus);
        field.selectAll();
        keyClick(Qt.Key_Delete);
        typeText(data.typed);
        if (data.enter)
            keyClick(Qt.Key_Return);
        else
            mouseClick(findChild(page, "inOfficeTargetWeekdays"));
        verify(!field.activeFocus);
        compare(field.text, data.shown);
        compare(note.visible, data.note !== "");
        compare(note.text, data.note);
        settle();
        const stored = Fixture.readSettings();
        compare(stored.inOfficeTargetDays, data.value);
        compare(stored.theme, "light");
        // The page's copy was read again; the text stays as shown.
        compare(page.guard.settings.inOfficeTargetDays, data.value);
        compare(field.text, data.shown);

        if (data.note === "")
            return;
        // The note sits under the field and is announced; typing again
        // takes it away.
        verify(note.mapToItem(null, 0, 0).y >= field.mapToItem(null, 0, field.height).y);
        compare(note.mapToItem(null, 0, 0).x, field.mapToItem(null, 0, 0).x);
        compare(note.Accessible.role, Accessible.AlertMessage);
        mouseClick(field);
        keyClick(Qt.Key_End);
        keyClick(Qt.Key_Backspace);
        verify(!note.visible);
        keyClick(Qt.Key_Return);
        settle();
    }

    // Arrow keys step by 0.1 and store nothing until the field is left.
    function test_arrowKeys() {
        useRecord({ inOfficeTargetWeekdays: 12.5 });
        const page = makePage();
        const field = findChild(page, "inOfficeTargetWeekdays");
        mouseClick(field);
        keyClick(Qt.Key_Up);
        compare(field.text, "12.6");
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Down);
        compare(field.text, "12.4");
        settle();
        compare(Fixture.readSettings().inOfficeTargetWeekdays, 12.5);
        keyClick(Qt.Key_Return);
        settle();
        compare(Fixture.readSettings().inOfficeTargetWeekdays, 12.4);
    }

    function test_labelDisplay_data() {
        return [
            { tag: "none stored", stored: undefined, highlighted: "icon" },
            { tag: "text stored", stored: "text", highlighted: "text" },
            { tag: "unknown mode", stored: "fancy", highlighted: "fancy" }
        ];
    }

    function test_labelDisplay(data) {
        useRecord(data.stored === undefined ? {} : { labelDisplay: data.stored });
        const page = makePage();
        const selector = findChild(page, "labelDisplaySelector");
        compare(selector.highlighted, data.highlighted);
        const buttons = { "icon": "Icon", "icon-text": "Icon + Text", "text": "Text" };
        for (const mode of Object.keys(buttons)) {
            const button = findChild(selector, "labelDisplay_" + mode);
            compare(button.text, buttons[mode]);
            compare(button.highlighted, mode === data.highlighted, mode);
        }

        // A click highlights at once, stores the mode and refreshes the
        // shared record, from which the "Add" buttons take it. (The two
        // lines of the diagnostic log are checked in tst_settingswrites.)
        mouseClick(findChild(selector, "labelDisplay_icon-text"));
        compare(selector.highlighted, "icon-text");
        settle();
        compare(Fixture.readSettings().labelDisplay, "icon-text");
        tryCompare(Settings, "labelDisplay", "icon-text");

        mouseClick(findChild(selector, "labelDisplay_icon"));
        settle();
        tryCompare(Settings, "labelDisplay", "icon");
        const add = findChild(page, "addTrackerButton");
        verify(!findChild(add, "captionText").visible, "the Add button shows its icon alone");
        useRecord({});
    }

    function test_themeToggle() {
        useRecord({ inOfficeTargetDays: 20 });
        const page = makePage();
        mouseClick(findChild(page, "theme_dark"));
        compare(Theme.theme, "dark");
        verify(findChild(page, "theme_dark").highlighted);
        verify(!findChild(page, "theme_system").highlighted);
        settle();
        compare(Fixture.readSettings().theme, "dark");
        compare(Fixture.readSettings().inOfficeTargetDays, 20);
    }

    // WCAG's contrast ratio of two opaque colours.
    function contrast(a, b) {
        const channel = c => c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
        const la = luminance(a);
        const lb = luminance(b);
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }

    function test_selectionStandsOut_data() {
        return [
            { tag: "light, default look", theme: "light", platform: "linux" },
            { tag: "dark, default look", theme: "dark", platform: "linux" },
            { tag: "light, Windows look", theme: "light", platform: "windows" },
            { tag: "dark, Windows look", theme: "dark", platform: "windows" }
        ];
    }

    // The highlighted button of the theme toggle and of the label display
    // selector stands out from its neighbours by at least 3:1 (WCAG's
    // figure for the parts of a control), as drawn, in both themes and
    // looks; its caption reads well on it.
    function test_selectionStandsOut(data) {
        useRecord({ labelDisplay: "icon-text" });
        const platform = Style.platform;
        Style.platform = data.platform;
        Theme.setTheme(data.theme);
        settle();
        const page = makePage();
        const groups = [
            { group: "themeToggle", chosen: "theme_" + data.theme,
              others: ["theme_light", "theme_dark", "theme_system"].filter(n => n !== "theme_" + data.theme) },
            { group: "labelDisplaySelector", chosen: "labelDisplay_icon-text",
              others: ["labelDisplay_icon", "labelDisplay_text"] }
        ];
        mouseMove(page, page.width - 2, page.height - 2); // no button under the pointer
        for (const entry of groups) {
            const group = findChild(page, entry.group);
            const chosen = findChild(group, entry.chosen);
            verify(chosen.highlighted, entry.chosen);
            const image = grabImage(page);
            // A point of each button's fill, left of its caption, as drawn
            // over the window's background.
            const fillOf = button => {
                const at = button.mapToItem(page, 5, button.height / 2);
                return image.pixel(Math.round(at.x), Math.round(at.y));
            };
            const fill = fillOf(chosen);
            for (const name of entry.others) {
                const ratio = contrast(fill, fillOf(findChild(group, name)));
                verify(ratio >= 3, entry.chosen + " against " + name + ": " + ratio.toFixed(2) + ":1");
            }
            verify(contrast(fill, Style.background) >= 3, "against the page: " + contrast(fill, Style.background));
            const caption = findChild(chosen, "segmentCaption");
            verify(contrast(Style.selectedForeground, Style.selected) >= 4.5, "the caption reads on it");
            compare(caption.color, Style.selectedForeground);
        }
        Style.platform = platform;
    }

    // Theme, then a target, then the label display, without waiting for
    // the store in between: all three land in the stored record.
    function test_quickSuccession() {
        useRecord({ inOfficeTargetWeekdays: 40 });
        const page = makePage();
        mouseClick(findChild(page, "theme_dark"));
        const field = findChild(page, "inOfficeTargetDays");
        mouseClick(field);
        field.selectAll();
        typeText("42");
        // The press on "Text" takes the focus from the field first.
        mouseClick(findChild(page, "labelDisplay_text"));
        verify(!field.activeFocus);
        settle();
        const stored = Fixture.readSettings();
        compare(stored.theme, "dark");
        compare(stored.inOfficeTargetDays, 42);
        compare(stored.inOfficeTargetWeekdays, 40);
        compare(stored.labelDisplay, "text");
        compare(stored.database.url, Fixture.database);
        useRecord({});
    }

    // Save builds on the stored record: only `database` changes. The
    // trackers on the screen stay as listed from the old folder.
    function test_databaseFolder() {
        useRecord({ theme: "light", inOfficeTargetDays: 30 });
        const trackersBefore = makePage();
        trackersBefore.trackerList.addTracker("Jira", "https://jira.example.com/browse/");
        settle();
        trackersBefore.destroy();

        const page = makePage();
        tryCompare(page.trackerList, "count", 1);
        const field = findChild(page, "databaseFolderField");
        const save = findChild(page, "saveDatabaseButton");
        compare(field.text, Fixture.database);
        verify(save.enabled);

        // A folder that is not an absolute path is refused, and says so.
        const problem = findChild(page, "databaseFolderProblem");
        verify(!problem.visible);
        ignoreWarning(/Refused the database folder: /);
        mouseClick(findChild(page, "chooseFolderButton"));
        verify(Fixture.chooseFolder("reldb"));
        settle();
        tryCompare(problem, "visible", true);
        compare(problem.text, "Database folder must be an absolute path: \"reldb\"");
        compare(problem.Accessible.role, Accessible.AlertMessage);
        compare(field.text, Fixture.database);

        const other = Fixture.database + "-other";
        mouseClick(findChild(page, "chooseFolderButton"));
        verify(Fixture.chooseFolder(other));
        settle();
        tryCompare(field, "text", other);
        verify(!problem.visible);
        compare(Fixture.readSettings().database.url, Fixture.database);
        mouseClick(save);
        settle();
        tryCompare(findChild(page, "databaseLocation"), "saved", true);
        compare(save.Accessible.name, "Saved");
        const stored = Fixture.readSettings();
        compare(stored.database.url, other);
        compare(stored.theme, "light");
        compare(stored.inOfficeTargetDays, 30);
        compare(page.trackerList.count, 1);

        // Shown again, the screen lists the new folder's trackers.
        page.destroy();
        const again = makePage();
        compare(again.trackerList.count, 0);
        compare(findChild(again, "databaseFolderField").text, other);
        useRecord({});
    }
}
