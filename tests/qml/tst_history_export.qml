import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// History's "Export…" on the real store: the save dialog (a double) with
// the file types, the days of the range on show written in the format of
// the file's suffix or chosen type, the message, cancelling and failing.
TestCase {
    id: testCase
    name: "HistoryExport"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: historyPage
        HistoryPage {
            width: testCase.width
            height: testCase.height
        }
    }

    readonly property string header: "Date,Weekday,Day type,Location,Tasks,Completed tasks,Blockers,Questions,Notes,Task titles\r\n"

    function initTestCase() {
        Fixture.writeRecordFile("days", "2025-03-14", '{"inOffice": false, "dayType": "work", "tasks": [], "blockers": [], "questions": []}');
        Fixture.writeRecordFile("days", "2025-03-17", '{"inOffice": true, "dayType": "work", "tasks": [{"id": "a", "title": "Plan, \\"then\\" ship", "completed": true, "labels": []}], "blockers": [], "questions": [], "notes": "Two\\nlines"}');
        Fixture.writeRecordFile("days", "2025-03-18", '{"inOffice": true, "dayType": "sick", "tasks": [], "blockers": [], "questions": []}');
        tryVerify(() => Fixture.storeIdle);
    }

    // A dialog a failed test left open is cancelled.
    function cleanup() {
        while (Fixture.chooseSaveFile("", 0)) {}
    }

    function makePage() {
        const page = createTemporaryObject(historyPage, testCase);
        verify(page);
        tryCompare(page, "view", "list", 5000);
        waitForRendering(page);
        return page;
    }

    function child(root, name) {
        const item = findChild(root, name);
        verify(item, "no item " + name);
        return item;
    }

    function clickExport(page) {
        const button = child(page, "exportButton");
        verify(button.visible && button.enabled);
        compare(button.Accessible.name, "Export…");
        const before = Fixture.saveFileRequests().length;
        mouseClick(button, button.width / 2, button.height / 2);
        tryVerify(() => Fixture.saveFileRequests().length === before + 1);
        verify(!button.enabled, "no second export while one runs");
        return Fixture.saveFileRequests()[before];
    }

    function test_allDaysAsCsv() {
        const page = makePage();
        const request = clickExport(page);
        compare(request.title, "Export days");
        compare(request.suggestedName, "morvanta-days.csv");
        compare(request.filters, ["CSV spreadsheet (*.csv)", "iCalendar (*.ics)"]);

        // A name typed without a suffix gets the chosen type's.
        verify(Fixture.chooseSaveFile(Fixture.database + "/all", 0));
        tryVerify(() => Fixture.fileText(Fixture.database + "/all.csv") !== null);
        compare(Fixture.fileText(Fixture.database + "/all.csv"),
                header
                + "2025-03-14,Friday,Work,Remote,0,0,0,0,,\r\n"
                + "2025-03-17,Monday,Work,In office,1,1,0,0,\"Two\nlines\",\"Plan, \"\"then\"\" ship\"\r\n"
                + "2025-03-18,Tuesday,Absence - sick day,In office,0,0,0,0,,\r\n");
        const message = child(page, "exportMessage");
        tryCompare(message, "text", "Exported 3 days to all.csv");
        verify(message.visible);
        compare(message.color, Style.mutedForeground);
        verify(child(page, "exportButton").enabled);
    }

    function test_rangeAsICalendar_data() {
        return [
            { tag: "chosen type", path: "/range-type", fileType: 1, file: "/range-type.ics" },
            { tag: "the suffix wins over the type", path: "/range-suffix.ics", fileType: 0, file: "/range-suffix.ics" },
        ];
    }

    function test_rangeAsICalendar(data) {
        const page = makePage();
        page.history.setRange("2025-03-17", "2025-03-18");
        tryCompare(page.history, "hasRange", true);
        const request = clickExport(page);
        compare(request.suggestedName, "morvanta-days-2025-03-17-to-2025-03-18.csv");
        Fixture.chooseSaveFile(Fixture.database + data.path, data.fileType);
        tryCompare(child(page, "exportMessage"), "text", "Exported 2 days to " + data.file.substring(1));
        const text = Fixture.fileText(Fixture.database + data.file);
        verify(text.startsWith("BEGIN:VCALENDAR\r\n"), text);
        compare(text.split("BEGIN:VEVENT").length - 1, 2);
        verify(text.includes("UID:day-2025-03-17@morvanta.com\r\n"));
        verify(text.includes("SUMMARY:Absence - sick day\r\n"));
        verify(!text.includes("20250314"), "a day outside the range");
    }

    function test_cancelled() {
        const page = makePage();
        clickExport(page);
        verify(Fixture.chooseSaveFile("", 0));
        tryVerify(() => child(page, "exportButton").enabled);
        compare(child(page, "exportMessage").text, "");
        verify(!child(page, "exportMessage").visible);
        compare(Fixture.pendingWrites(), []);
    }

    function test_failure() {
        const page = makePage();
        clickExport(page);
        const path = Fixture.database + "/no/such/folder/days.csv";
        ignoreWarning(new RegExp("^Failed to export days: "));
        Fixture.chooseSaveFile(path, 0);
        const message = child(page, "exportMessage");
        tryVerify(() => message.text !== "");
        verify(message.text.startsWith("Could not export: Could not write " + path + ": "), message.text);
        compare(message.color, Style.destructive);
        verify(child(page, "exportButton").enabled);
        compare(Fixture.fileText(path), null);
    }
}
