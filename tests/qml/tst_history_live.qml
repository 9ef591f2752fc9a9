import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// History and Reports follow the days folder on disk: records that a sync
// client adds, replaces, rewrites or deletes behind the screens' back show
// by themselves, without a reload, without the loading state, and on the
// page the person is on.
TestCase {
    id: testCase
    name: "HistoryLive"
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
    Component {
        id: reportsPage
        ReportsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: dayList
        UseDays {}
    }
    Component {
        id: spy
        SignalSpy {}
    }

    function initTestCase() {
        settle();
    }

    function init() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        for (const day of Fixture.modelRows(list.days))
            list.deleteDay(day.dateId);
        settle();
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function record(inOffice, tasks) {
        return JSON.stringify({ blockers: [], dayType: "work", inOffice: inOffice, questions: [],
                                tasks: tasks || [] });
    }

    function task(id, done) {
        return { id: id, title: "Task " + id, completed: done };
    }

    // The page once its list is on show.
    function make(component) {
        const page = createTemporaryObject(component, testCase);
        verify(page);
        tryVerify(() => !page.days.loading, 5000, "the list arrives");
        settle();
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    // Counts the changes of the page's `loading` from now on.
    function loadingSpy(page) {
        return createTemporaryObject(spy, testCase, { target: page.days, signalName: "loadingChanged" });
    }

    function shownRows(page) {
        const model = page.history;
        const ids = [];
        for (let row = 0; row < model.rowCount(); ++row)
            ids.push(model.data(model.index(row, 0), HistoryModel.DateIdRole));
        return ids;
    }

    function rowValue(page, dateId, role) {
        const model = page.history;
        for (let row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, 0), HistoryModel.DateIdRole) === dateId)
                return model.data(model.index(row, 0), role);
        return undefined;
    }

    function child(root, name) {
        const item = findChild(root, name);
        verify(item, "no item " + name);
        return item;
    }

    // --- tests -------------------------------------------------------------

    function test_historyFollowsTheFolder() {
        Fixture.writeRecordFile("days", "2024-03-04", record(true));
        const page = make(historyPage);
        const loads = loadingSpy(page);
        compare(shownRows(page), ["2024-03-04"]);

        // A new day, renamed into place as sync clients write.
        Fixture.replaceRecordFile("days", "2024-03-05", record(false));
        tryCompare(page.history, "shownCount", 2, 2000);
        compare(shownRows(page), ["2024-03-05", "2024-03-04"]);
        page.Window.window.update();
        waitForRendering(page);
        verify(child(page, "historyRow2024-03-05").visible);

        // The day rewritten in place: its row's figures follow.
        Fixture.writeRecordFile("days", "2024-03-05", record(false, [task("a", true), task("b", false)]));
        tryVerify(() => rowValue(page, "2024-03-05", HistoryModel.TasksTextRole) === "1/2", 2000,
                  "the tasks of the rewritten day");

        // A day deleted on the other computer.
        Fixture.removeRecordFile("days", "2024-03-04");
        tryCompare(page.history, "shownCount", 1, 2000);
        compare(shownRows(page), ["2024-03-05"]);

        compare(loads.count, 0, "the list never went back to loading");
        compare(page.view, "list");
    }

    function test_historyKeepsThePage() {
        for (let d = 1; d <= 12; ++d)
            Fixture.writeRecordFile("days", "2024-03-" + (d < 10 ? "0" : "") + d, record(d % 2 === 0));
        const page = make(historyPage);
        const loads = loadingSpy(page);
        page.history.older();
        compare(page.history.pageIndex, 1);
        compare(shownRows(page), ["2024-03-02", "2024-03-01"]);

        // A newer day arrives: the person stays on the second page.
        Fixture.replaceRecordFile("days", "2024-03-13", record(true));
        tryCompare(page.history, "shownCount", 13, 2000);
        compare(page.history.pageIndex, 1);
        compare(shownRows(page), ["2024-03-03", "2024-03-02", "2024-03-01"]);
        compare(child(page, "pageText").text, "Page 2 of 2");

        // Days go until one page is left: it is the page shown.
        for (const id of ["2024-03-13", "2024-03-12", "2024-03-11"])
            Fixture.removeRecordFile("days", id);
        tryCompare(page.history, "shownCount", 10, 2000);
        compare(page.history.pageIndex, 0);
        compare(shownRows(page)[0], "2024-03-10");
        compare(loads.count, 0);
    }

    function test_reportsFollowTheFolder() {
        Fixture.writeRecordFile("days", "2024-03-04", record(true));
        const page = make(reportsPage);
        const loads = loadingSpy(page);
        const cells = () => page.report.data(page.report.index(0, 0), ReportsModel.CellsRole);
        compare(cells()[1], "1/1");

        Fixture.replaceRecordFile("days", "2024-03-05", record(false));
        tryVerify(() => cells()[1] === "1/2", 2000, "March counts the new day");
        page.Window.window.update();
        waitForRendering(page);
        compare(child(child(page, "monthRow2024-03"), "cell1").text, "1/2");
        compare(loads.count, 0);
    }
}
