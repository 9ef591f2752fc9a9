import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Holidays section of the Settings screen on the real store: the list of
// a year in date order, adding and removing one, and the import from a
// calendar file (data/holidays.ics, written with python3-icalendar: a yearly
// New Year's Day from 2020, Christmas and Boxing Day 2024, and a meeting at
// a time of day), through the open-file dialog's test double.
TestCase {
    id: testCase
    name: "SettingsHolidays"
    width: 800
    height: 1400
    visible: true
    when: windowShown

    readonly property string thisYear: DayInfo.todayDateId().slice(0, 4)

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
    Component {
        id: holidayList
        UseHolidays {}
    }
    Component {
        id: dayList
        UseDays {}
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function initTestCase() {
        Fixture.writeSettings({ database: { url: Fixture.database } });
        Settings.refreshSettings();
        settle();
    }

    // No holidays and no days: the import's yearly rules then cover this
    // year alone.
    function init() {
        const holidays = createTemporaryObject(holidayList, testCase);
        tryVerify(() => !holidays.loading);
        for (const row of Fixture.modelRows(holidays))
            holidays.remove(row.dateId);
        const days = createTemporaryObject(dayList, testCase);
        tryVerify(() => !days.loading);
        for (const day of Fixture.modelRows(days.days))
            days.deleteDay(day.dateId);
        settle();
        while (Fixture.openFileRequests().length > 0 && Fixture.chooseOpenFile(""))
            ;
    }

    function holidayFile(dateId, name) {
        Fixture.writeRecordFile("holidays", dateId, JSON.stringify({ name: name }));
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase);
        verify(page);
        tryCompare(page, "ready", true);
        tryVerify(() => !page.holidays.loading);
        settle();
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    function child(root, name) {
        const item = findChild(root, name);
        verify(item, "no item " + name);
        return item;
    }

    function click(item) {
        verify(item.visible, item.objectName + " is visible");
        mouseClick(item, item.width / 2, item.height / 2);
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    // The visible holiday rows from top to bottom: "dateId name".
    function shownRows(page) {
        const rows = child(page, "holidayRows");
        const found = [];
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i];
            if (row.visible && row.objectName.startsWith("holidayRow_"))
                found.push({ y: row.mapToItem(null, 0, 0).y, text: row.dateId + " " + child(row, "holidayName").text });
        }
        return found.sort((a, b) => a.y - b.y).map(row => row.text);
    }

    // A path of the test's data folder.
    function dataPath(name) {
        return decodeURIComponent(Qt.resolvedUrl("data/" + name).toString().replace(/^file:\/\//, ""));
    }

    // The rows of the import's preview: "dateId name" and " (already added)".
    function previewRows(page) {
        const rows = child(page, "importRows");
        const found = [];
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i];
            if (row.objectName.startsWith("importRow_"))
                found.push(row.modelData.dateId + " " + child(row, "importName").text
                           + (child(row, "duplicateBadge").visible ? " (already added)" : ""));
        }
        return found;
    }

    // --- tests -------------------------------------------------------------

    // The current year's holidays first, in date order whatever order the
    // files are listed in; the year list newest first; another year chosen
    // shows its own.
    function test_listByYear() {
        const last = String(Number(thisYear) - 1);
        holidayFile(thisYear + "-12-25", "Christmas Day");
        holidayFile(thisYear + "-01-01", "New Year's Day");
        holidayFile(thisYear + "-05-01", "Labour Day");
        holidayFile(last + "-12-26", "Boxing Day");
        const page = makePage();
        tryCompare(page.holidays, "count", 4);
        const section = child(page, "holidaysSection");
        compare(child(section, "holidaysHeading").text, "Holidays");
        compare(child(section, "holidayYearTitle").text, "Holidays in " + thisYear);
        tryCompare(section.shownHolidays, "count", 3);
        page.Window.window.update();
        waitForRendering(page);
        compare(shownRows(page), [thisYear + "-01-01 New Year's Day", thisYear + "-05-01 Labour Day",
                                  thisYear + "-12-25 Christmas Day"]);
        const first = child(page, "holidayRow_" + thisYear + "-01-01");
        verify(first.dateLabel !== "");
        compare(child(first, "holidayDate").text, first.dateLabel);
        verify(!child(first, "holidayDate").truncated, "the date is whole");
        compare(first.Accessible.name, "New Year's Day");
        compare(first.Accessible.description, DayFormat.spokenDate(thisYear + "-01-01"));

        const select = child(section, "holidayYearSelect");
        verify(select.visible);
        compare(select.entries.map(entry => entry.value), [thisYear, last]);
        verify(!findChild(select, "captionText") || !findChild(select, "captionText").truncated);
        select.picked(last);
        compare(child(section, "holidayYearTitle").text, "Holidays in " + last);
        tryCompare(section.shownHolidays, "count", 1);
        compare(shownRows(page), [last + "-12-26 Boxing Day"]);
    }

    // Without holidays: the current year with a line that says so, and no
    // year list.
    function test_noHolidays() {
        const page = makePage();
        const section = child(page, "holidaysSection");
        compare(child(section, "holidayYearTitle").text, "Holidays in " + thisYear);
        verify(child(section, "noHolidaysText").visible);
        compare(child(section, "noHolidaysText").text, "No holidays in " + thisYear + ".");
        verify(!child(section, "holidayYearSelect").visible);
        verify(!child(section, "holidayImportPreview").visible);
    }

    function test_add_data() {
        const other = String(Number(thisYear) + 1);
        return [
            { tag: "by the button", date: thisYear + "-10-03", name: "Unity Day", enter: false,
              stored: "Unity Day" },
            { tag: "by Enter in the name", date: thisYear + "-10-03", name: "Unity Day", enter: true,
              stored: "Unity Day" },
            { tag: "without a name", date: thisYear + "-10-03", name: "", enter: true, stored: "Holiday" },
            { tag: "another year is shown", date: other + "-01-01", name: "New Year's Day", enter: false,
              stored: "New Year's Day" }
        ];
    }

    // A holiday added is stored as its record, listed at once in its year,
    // and the form is emptied.
    function test_add(data) {
        const page = makePage();
        const section = child(page, "holidaysSection");
        const button = child(section, "addHolidayButton");
        verify(!button.enabled, "nothing to add yet");
        mouseClick(child(section, "newHolidayDate"));
        typeText(data.date);
        verify(button.enabled);
        mouseClick(child(section, "newHolidayName"));
        typeText(data.name);
        if (data.enter)
            keyClick(Qt.Key_Return);
        else
            click(button);
        settle();
        tryVerify(() => Fixture.recordFile("holidays", data.date) !== null);
        compare(JSON.parse(Fixture.recordFile("holidays", data.date)), { name: data.stored });
        compare(child(section, "newHolidayDate").text, "");
        compare(child(section, "newHolidayName").text, "");
        compare(child(section, "holidayYearTitle").text, "Holidays in " + data.date.slice(0, 4));
        tryCompare(section.shownHolidays, "count", 1);
        page.Window.window.update();
        waitForRendering(page);
        compare(shownRows(page), [data.date + " " + data.stored]);
        verify(!child(section, "addHolidayProblem").visible);
    }

    // A date that is not a Date id is not added: Enter says how to write
    // it, and typing again takes the note away.
    function test_addRefusesWhatIsNoDate() {
        const page = makePage();
        const section = child(page, "holidaysSection");
        const date = child(section, "newHolidayDate");
        mouseClick(date);
        typeText("2025-02-30");
        verify(!child(section, "addHolidayButton").enabled);
        keyClick(Qt.Key_Return);
        const problem = child(section, "addHolidayProblem");
        verify(problem.visible);
        verify(problem.text.startsWith("Write the date as YYYY-MM-DD"), problem.text);
        compare(problem.Accessible.role, Accessible.AlertMessage);
        compare(date.text, "2025-02-30", "the text stays to be corrected");
        settle();
        compare(Fixture.pendingWrites(), []);
        compare(Fixture.recordFile("holidays", "2025-02-30"), null);
        keyClick(Qt.Key_Backspace);
        verify(!problem.visible);
    }

    // Remove takes the holiday's record away and its row off the list.
    function test_remove() {
        holidayFile(thisYear + "-01-01", "New Year's Day");
        holidayFile(thisYear + "-12-25", "Christmas Day");
        const page = makePage();
        const section = child(page, "holidaysSection");
        tryCompare(section.shownHolidays, "count", 2);
        page.Window.window.update();
        waitForRendering(page);
        const row = child(page, "holidayRow_" + thisYear + "-12-25");
        const remove = child(row, "removeHolidayButton");
        compare(remove.Accessible.name, "Remove holiday");
        click(remove);
        settle();
        tryCompare(section.shownHolidays, "count", 1);
        compare(Fixture.recordFile("holidays", thisYear + "-12-25"), null);
        verify(Fixture.recordFile("holidays", thisYear + "-01-01") !== null);
        compare(shownRows(page), [thisYear + "-01-01 New Year's Day"]);
    }

    // "Import from a calendar file…" asks for a file; a cancelled dialog
    // changes nothing.
    function test_importAsksForAFile() {
        const page = makePage();
        const section = child(page, "holidaysSection");
        const button = child(section, "importHolidaysButton");
        compare(button.text, "Import from a calendar file…");
        click(button);
        compare(Fixture.openFileRequests().length, 1);
        const request = Fixture.openFileRequests()[0];
        compare(request.title, "Import holidays from a calendar file");
        verify(request.filters[0].indexOf("*.ics") >= 0, request.filters[0]);
        verify(Fixture.chooseOpenFile(""));
        wait(0);
        verify(!child(section, "holidayImportPreview").visible);
        settle();
        compare(Fixture.pendingWrites(), []);
    }

    // The preview shows what the file would add (its all-day events, the
    // yearly one in this year), marks what is a holiday already, adds the
    // rest on "Add", and a second import of the same file adds nothing.
    function test_importPreviewsAndAdds() {
        holidayFile("2024-12-25", "Christmas");
        const page = makePage();
        const section = child(page, "holidaysSection");
        click(child(section, "importHolidaysButton"));
        verify(Fixture.chooseOpenFile(dataPath("holidays.ics")));
        const preview = child(section, "holidayImportPreview");
        tryVerify(() => preview.visible && !page.holidays.previewing && page.holidays.preview.length > 0, 5000);
        page.Window.window.update();
        waitForRendering(page);
        compare(previewRows(page), ["2024-12-25 Christmas Day (already added)", "2024-12-26 Boxing Day",
                                    thisYear + "-01-01 New Year's Day"]);
        const message = child(section, "importMessage");
        verify(message.text.startsWith("2 new holidays, 1 already there."), message.text);
        compare(message.color, Style.foreground);
        const apply = child(section, "applyImportButton");
        compare(apply.text, "Add 2 holidays");
        verify(apply.enabled);
        // Nothing is written before "Add".
        settle();
        compare(Fixture.recordFile("holidays", "2024-12-26"), null);
        const duplicate = child(page, "importRow_2024-12-25");
        compare(duplicate.Accessible.description, DayFormat.spokenDate("2024-12-25") + ", already added");

        click(apply);
        tryVerify(() => message.text === "Added 2 holidays.", 5000, message.text);
        settle();
        compare(JSON.parse(Fixture.recordFile("holidays", "2024-12-26")), { name: "Boxing Day" });
        compare(JSON.parse(Fixture.recordFile("holidays", thisYear + "-01-01")), { name: "New Year's Day" });
        compare(JSON.parse(Fixture.recordFile("holidays", "2024-12-25")), { name: "Christmas" }, "kept as it was");
        tryCompare(page.holidays, "count", 3);
        click(child(section, "closeImportButton"));
        verify(!preview.visible);

        // The same file again: everything is there already.
        click(child(section, "importHolidaysButton"));
        verify(Fixture.chooseOpenFile(dataPath("holidays.ics")));
        tryVerify(() => preview.visible && !page.holidays.previewing && page.holidays.preview.length > 0, 5000);
        page.Window.window.update();
        waitForRendering(page);
        compare(previewRows(page), ["2024-12-25 Christmas Day (already added)", "2024-12-26 Boxing Day (already added)",
                                    thisYear + "-01-01 New Year's Day (already added)"]);
        verify(message.text.startsWith("0 new holidays, 3 already there."), message.text);
        verify(!apply.visible, "nothing to add");
        click(child(section, "closeImportButton"));
        verify(!preview.visible);
        settle();
        compare(Fixture.pendingWrites(), []);
        compare(page.holidays.count, 3);
    }

    // A file that is no calendar: the reason in the error colour, no rows,
    // nothing to add, nothing written.
    function test_importOfAFileThatIsNoCalendar() {
        const page = makePage();
        const section = child(page, "holidaysSection");
        click(child(section, "importHolidaysButton"));
        verify(Fixture.chooseOpenFile(dataPath("not-a-calendar.txt")));
        const preview = child(section, "holidayImportPreview");
        tryVerify(() => preview.visible && !page.holidays.previewing && page.holidays.failed, 5000);
        const message = child(section, "importMessage");
        compare(message.text, page.holidays.message);
        verify(message.text !== "");
        compare(message.color, Style.destructive);
        compare(message.Accessible.role, Accessible.AlertMessage);
        verify(!child(section, "importRows").visible);
        verify(!child(section, "applyImportButton").visible);
        click(child(section, "closeImportButton"));
        verify(!preview.visible);
        settle();
        compare(Fixture.pendingWrites(), []);
        compare(page.holidays.count, 0);
    }
}
