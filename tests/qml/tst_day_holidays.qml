import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// Public holidays and the attendance policy where a day is shown, on the
// real store: the holiday's name beside the date in the day editor (Today
// and the day page), in History's rows and in the calendar of a date, and
// the office panel's formulas and weekly lines.
//
// January 2025 as in tst_reports_policy: six office days (2–4, 6–8), remote
// on the 9th, 10th and 14th, the 13th a sick day; holidays on the 1st and
// the 20th.
TestCase {
    id: testCase
    name: "DayHolidays"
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
        }
    }
    Component {
        id: historyComponent
        HistoryPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: addDayComponent
        AddDayPage {
            width: testCase.width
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
        tryVerify(() => Fixture.storeIdle);
    }

    function dayFile(dateId, inOffice, dayType) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify({
            blockers: [], dayType: dayType || "work", inOffice: inOffice, questions: [], tasks: []
        }));
    }

    function init() {
        Fixture.writeSettings({ database: { url: Fixture.database }, inOfficeTargetDays: 40, inOfficeTargetWeekdays: 60 });
        Settings.refreshSettings();
        settle();
        tryVerify(() => !Settings.loading);
        const days = createTemporaryObject(dayList, testCase);
        tryVerify(() => !days.loading);
        for (const day of Fixture.modelRows(days.days))
            days.deleteDay(day.dateId);
        const holidays = createTemporaryObject(holidayList, testCase);
        tryVerify(() => !holidays.loading);
        for (const row of Fixture.modelRows(holidays))
            holidays.remove(row.dateId);
        settle();
        if (Fixture.recordFile("policy", "attendance") !== null)
            Fixture.removeRecordFile("policy", "attendance");
        for (const dateId of ["2025-01-02", "2025-01-03", "2025-01-04", "2025-01-06", "2025-01-07", "2025-01-08"])
            dayFile(dateId, true);
        for (const dateId of ["2025-01-09", "2025-01-10", "2025-01-14"])
            dayFile(dateId, false);
        dayFile("2025-01-13", false, "sick");
        Fixture.writeRecordFile("holidays", "2025-01-01", JSON.stringify({ name: "New Year's Day" }));
        Fixture.writeRecordFile("holidays", "2025-01-20", JSON.stringify({ name: "Civic Day" }));
    }

    function cleanup() {
        Theme.setTheme("light");
        Style.platform = "linux";
        settle();
    }

    function makeEditor(dateId) {
        const editor = createTemporaryObject(editorComponent, testCase, { dateId: dateId });
        tryVerify(() => editor.ready);
        tryVerify(() => !editor.dayList.loading && !editor.holidays.loading && !editor.policy.loading);
        editor.figures.today = "2025-01-15";
        settle();
        editor.Window.window.update();
        waitForRendering(editor);
        return editor;
    }

    function openPanel(editor) {
        const panel = editor.officeToggle.panel;
        mouseMove(editor.officeToggle.officeButton, 5, 5);
        tryVerify(() => panel.opened);
        editor.Window.window.update();
        waitForRendering(editor);
        return panel;
    }

    // The panel's lines as shown, by name.
    function shownLines(panel) {
        const lines = {};
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.objectName.startsWith("officeLine_") && child.visible)
                    lines[findChild(child, "lineName").text] = child;
                walk(child);
            }
        };
        walk(panel.contentItem);
        return lines;
    }

    function forecastTexts(panel) {
        const found = [];
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.objectName === "forecastLine" && child.visible)
                    found.push(child);
                walk(child);
            }
        };
        walk(panel.contentItem);
        return found;
    }

    // --- tests -------------------------------------------------------------

    function test_holidayBesideTheDate_data() {
        return [
            { tag: "light, default look", theme: "light", platform: "linux" },
            { tag: "dark, default look", theme: "dark", platform: "linux" },
            { tag: "light, Windows look", theme: "light", platform: "windows" },
            { tag: "dark, Windows look", theme: "dark", platform: "windows" }
        ];
    }

    // A holiday's name stands beside its date, on the heading's line, in
    // the badge colours of the theme; another day has none.
    function test_holidayBesideTheDate(data) {
        Theme.setTheme(data.theme);
        Style.platform = data.platform;
        settle();
        const editor = makeEditor("2025-01-01");
        const badge = findChild(editor, "holidayBadge");
        verify(badge);
        tryVerify(() => badge.visible);
        compare(badge.text, "New Year's Day");
        compare(editor.holidayName, "New Year's Day");
        compare(badge.Accessible.name, "New Year's Day");
        compare(badge.Accessible.description, "Public holiday");
        const heading = findChild(editor, "dayHeading");
        const headingBox = heading.mapToItem(null, 0, 0);
        const badgeBox = badge.mapToItem(null, 0, 0);
        verify(badgeBox.x >= headingBox.x + heading.width, "after the date");
        verify(badgeBox.y < headingBox.y + heading.height && badgeBox.y + badge.height > headingBox.y,
               "on the heading's line");
        const face = findChild(badge, "badgeFace");
        verify(Qt.colorEqual(face.color, Style.secondary));
        verify(!Qt.colorEqual(Style.secondary, Style.background), "the badge stands out");
        const caption = findChild(badge, "badgeCaption");
        verify(caption.width >= caption.implicitWidth - 0.5, "the name is whole");

        const other = makeEditor("2025-01-02");
        verify(!findChild(other, "holidayBadge").visible);
        compare(other.holidayName, "");
    }

    // Every target and due line of the panel has its formula as a tooltip
    // and in its description, after the line's state; as specified the
    // holidays change nothing.
    function test_panelFormulas_data() {
        return [
            { tag: "as specified", basis: null, target: "13",
              formula: "40 % of 31 calendar days = 12.4, rounded up to 13" },
            { tag: "working days", basis: "workingDays", target: "12",
              formula: "40 % of 28 days (31 calendar days \u2212 2 holidays \u2212 1 absence day) = 11.2, rounded up to 12" }
        ];
    }

    function test_panelFormulas(data) {
        if (data.basis)
            Fixture.writeRecordFile("policy", "attendance", JSON.stringify({ basis: data.basis, officeDaysPerWeek: 0 }));
        const editor = makeEditor("2025-01-15");
        const panel = openPanel(editor);
        const lines = shownLines(panel);
        const target = lines["Target days"];
        verify(target, "a Target days line");
        compare(findChild(target, "lineValue").text, data.target);
        compare(target.formula, data.formula);
        compare(target.Accessible.description, data.formula);
        const due = lines["Days due"];
        verify(due.formula !== "", "the due line has a formula");
        compare(due.Accessible.description, "due, " + due.formula);
        // Every line of a target or a due has one.
        for (const name of ["Target days", "Days due", "Target weekdays", "Weekdays due", "% of days", "% of weekdays"])
            verify(lines[name] && lines[name].formula !== "", name + " has a formula");

        const tip = findChild(target, "formulaTooltip");
        mouseMove(target, 5, target.height / 2);
        tryVerify(() => tip.opened, 3000, "the tooltip opens");
        compare(tip.text, data.formula);
        mouseMove(editor.officeToggle.officeButton, 5, 5);
        tryVerify(() => !tip.opened);
        verify(panel.opened, "the panel stays");

        const tree = Fixture.accessibleTree(panel.contentItem);
        const spoken = [];
        const walk = node => {
            if (node.role === "StaticText" && node.name === "Target days: " + data.target)
                spoken.push(node.description);
            for (const child of node.children)
                walk(child);
        };
        walk(tree);
        compare(spoken, [data.formula]);
    }

    // A weekly target adds the week's lines and, in the forecast, what
    // this week still needs: the 13th is a sick day, so 3 − 1 = 2.
    function test_weeklyLines() {
        Fixture.writeRecordFile("policy", "attendance", JSON.stringify({ basis: "workingDays", officeDaysPerWeek: 3 }));
        const editor = makeEditor("2025-01-15");
        const panel = openPanel(editor);
        const lines = shownLines(panel);
        verify(lines["Weeks met"], "a Weeks met line");
        const due = lines["Due this week"];
        verify(due, "a Due this week line");
        compare(findChild(due, "lineValue").text, "2");
        compare(findChild(due, "lineValue").color, Style.amber600);
        verify(due.formula !== "");
        compare(due.Accessible.description, "due, " + due.formula);
        const week = forecastTexts(panel).filter(line => line.line === "2 more office days this week");
        compare(week.length, 1);

        // Going in today: one more is needed.
        mouseClick(editor.officeToggle.officeButton);
        tryVerify(() => forecastTexts(panel).some(line => line.line === "1 more office day this week"));
        compare(findChild(shownLines(panel)["Due this week"], "lineValue").text, "1");
        settle();
    }

    // History's row of a holiday says so beside its date and to a screen
    // reader; the other rows do not.
    function test_historyNamesTheHoliday() {
        dayFile("2025-01-01", false);
        const page = createTemporaryObject(historyComponent, testCase);
        tryVerify(() => page.view === "list" && !page.holidays.loading);
        page.Window.window.update();
        waitForRendering(page);
        const plain = findChild(page, "historyRow2025-01-02");
        verify(plain, "the 2nd on the first page");
        verify(!findChild(plain, "holidayBadge").visible);
        compare(findChild(plain, "dateCellBox").Accessible.description, "");
        // The 1st is on the second page (ten rows a page, newest first).
        const older = findChild(page, "olderButton");
        verify(older);
        mouseClick(older);
        let row = null;
        tryVerify(() => (row = findChild(page, "historyRow2025-01-01")) !== null);
        page.Window.window.update();
        waitForRendering(page);
        const badge = findChild(row, "holidayBadge");
        verify(badge.visible);
        compare(badge.text, "New Year's Day");
        const box = findChild(row, "dateCellBox");
        compare(box.Accessible.description, "Public holiday: New Year's Day");
        compare(box.Accessible.name, row.spokenDate);
        const date = findChild(row, "dateCell");
        verify(!date.truncated, "the date stays whole");
        verify(badge.mapToItem(row, 0, 0).x >= date.mapToItem(row, 0, 0).x + date.implicitWidth - 1, "after the date");
        verify(badge.mapToItem(row, badge.width, 0).x <= box.mapToItem(row, box.width, 0).x, "inside the date column");
    }

    // The add-day page's calendar marks the holidays with a dot and names
    // them in a tooltip and to a screen reader.
    function test_calendarMarksTheHolidays() {
        const page = createTemporaryObject(addDayComponent, testCase);
        tryVerify(() => page.implicitHeight > 0);
        const field = findChild(page, "dateField");
        field.text = "2025-01-15";
        tryVerify(() => Object.keys(findChild(page, "dateField").holidayNames).length === 2, 5000, "the holidays are listed");
        mouseClick(findChild(field, "calendarButton"));
        tryVerify(() => field.panel.opened);
        const grid = field.panel.contentItem;
        let day = null;
        tryVerify(() => (day = findChild(grid, "day2025-01-01")) !== null);
        const dot = findChild(day, "holidayDot");
        verify(dot.visible);
        compare(dot.color, Style.red);
        verify(day.Accessible.description.indexOf("public holiday: New Year's Day") >= 0, day.Accessible.description);
        const plain = findChild(grid, "day2025-01-02");
        verify(!findChild(plain, "holidayDot").visible);
        verify(plain.Accessible.description.indexOf("holiday") < 0);
        const tip = findChild(day, "holidayTooltip");
        mouseMove(day, day.width / 2, day.height / 2);
        tryVerify(() => tip.opened, 3000);
        compare(tip.text, "New Year's Day");
        keyClick(Qt.Key_Escape);
    }
}
