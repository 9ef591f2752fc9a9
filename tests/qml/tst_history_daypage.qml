import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The day page on the real store, and the way between History, the add-day
// page and the day page through the route table's entries for them.
TestCase {
    id: testCase
    name: "DayPage"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    // The route table's entries for the history screens.
    readonly property var screens: ({
        "history": historyScreen,
        "addDay": addDayScreen,
        "day": dayScreen,
        "reports": reportsScreen
    })
    Component { id: historyScreen; HistoryPage {} }
    Component { id: addDayScreen; AddDayPage {} }
    Component { id: dayScreen; DayPage {} }
    Component { id: reportsScreen; ReportsPage {} }

    Component {
        id: routeHost
        // The screen of the current route, as the main scene's loader shows it.
        Loader {
            width: testCase.width
            height: testCase.height
            sourceComponent: testCase.screens[Router.routeName] ?? null
        }
    }
    Component {
        id: dayPage
        DayPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: dayAccess
        UseDay {}
    }
    Component {
        id: dayList
        UseDays {}
    }

    function initTestCase() {
        settle();
    }

    function init() {
        clearDays();
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function storedIds() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        return Fixture.modelRows(list.days).map(day => day.dateId);
    }

    function clearDays() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        for (const day of Fixture.modelRows(list.days))
            list.deleteDay(day.dateId);
        settle();
        compare(storedIds(), []);
    }

    function seedDay(dateId) {
        const day = createTemporaryObject(dayAccess, testCase, { dateId: dateId });
        tryVerify(() => day.hasDay);
        day.setInOffice(true);
        day.add(UseDay.Tasks, "Write the report");
        settle();
        day.destroy();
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

    // The page of a day, reached from Reports (a distinct entry before it).
    function openDayPage(dateId) {
        Router.navigate("/reports");
        Router.navigate("/history/" + dateId);
        const page = createTemporaryObject(dayPage, testCase);
        verify(page);
        tryVerify(() => page.editor.ready, 5000, "the day is shown");
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    // --- tests -------------------------------------------------------------

    function test_showsTheDay() {
        seedDay("2025-03-14");
        const page = openDayPage("2025-03-14");
        compare(page.dateId, "2025-03-14");
        compare(page.editor.dateId, "2025-03-14");
        compare(page.editor.day.inOffice, true);
        compare(page.editor.day.tasks.count, 1);
        // Without Today's actions.
        verify(!page.editor.todayActions);
        const refresh = findChild(page, "refreshButton");
        verify(!refresh || !refresh.visible, "no Refresh");
        const importButton = findChild(page, "importButton");
        verify(!importButton || !importButton.visible, "no Import");
        // Both buttons of the bar show icon and caption.
        for (const name of ["backButton", "deleteDayButton"]) {
            const button = child(child(page, "dayPageBar"), name);
            verify(findChild(button, "captionIcon").visible, name + " icon");
            verify(findChild(button, "captionText").visible, name + " caption");
        }
        compare(findChild(child(page, "dayPageBar"), "deleteDayButton").textColor, Style.destructive);
    }

    function test_deleteDay() {
        seedDay("2025-03-14");
        seedDay("2025-03-13");
        const page = openDayPage("2025-03-14");
        const asked = Fixture.questionTitles().length;
        const button = child(child(page, "dayPageBar"), "deleteDayButton");

        click(button);
        tryCompare(Fixture.questionTitles(), "length", asked + 1);
        compare(Fixture.questionTitles()[asked], "Delete day");
        verify(Fixture.answerQuestion(false));
        settle();
        compare(storedIds(), ["2025-03-14", "2025-03-13"]);
        compare(Router.path, "/history/2025-03-14");

        click(button);
        tryCompare(Fixture.questionTitles(), "length", asked + 2);
        verify(Fixture.answerQuestion(true));
        settle();
        tryCompare(Router, "path", "/history");
        compare(storedIds(), ["2025-03-13"]);
        // The page keeps its day while it goes; nothing was stored again.
        compare(page.dateId, "2025-03-14");
        settle();
        compare(storedIds(), ["2025-03-13"]);
        // The day page was replaced: back leads to what came before it.
        Router.back();
        compare(Router.path, "/reports");
    }

    // An answer that arrives after the page has gone deletes nothing.
    function test_lateAnswer() {
        seedDay("2025-03-14");
        const page = openDayPage("2025-03-14");
        const asked = Fixture.questionTitles().length;
        click(child(child(page, "dayPageBar"), "deleteDayButton"));
        tryCompare(Fixture.questionTitles(), "length", asked + 1);
        page.destroy();
        tryVerify(() => !findChild(testCase, "dayPage"));
        verify(Fixture.answerQuestion(true));
        settle();
        compare(storedIds(), ["2025-03-14"]);
        compare(Router.path, "/history/2025-03-14");
    }

    // A day without a record gets the new record when its page opens.
    function test_dayWithoutRecord() {
        const page = openDayPage("2025-03-12");
        compare(page.editor.day.inOffice, false);
        compare(page.editor.day.dayType, "work");
        compare(storedIds(), ["2025-03-12"]);
    }

    // History → add-day page → the new day's page → back to History, through
    // the route entries; History starts again without its filter.
    function test_routes() {
        seedDay("2025-03-14");
        Router.navigate("/history");
        const host = createTemporaryObject(routeHost, testCase);
        tryVerify(() => host.item && host.item.objectName === "historyPage");
        const history = host.item;
        tryCompare(history, "view", "list");

        history.history.pickDay("2025-03-14");
        verify(history.history.hasRange);
        click(child(child(history, "toolBar"), "addDayButton"));
        tryVerify(() => host.item && host.item.objectName === "addDayPage");
        const form = host.item;
        tryVerify(() => child(form, "addDayForm").visible);
        form.form.date = "2025-03-10";
        click(child(form, "submitButton"));
        tryVerify(() => host.item && host.item.objectName === "dayPage", 5000, "the new day's page");
        compare(Router.path, "/history/2025-03-10");
        const day = host.item;
        tryVerify(() => day.editor.ready);
        compare(day.editor.dateId, "2025-03-10");
        compare(day.editor.day.inOffice, true);

        click(child(child(day, "dayPageBar"), "backButton"));
        tryVerify(() => host.item && host.item.objectName === "historyPage");
        tryCompare(host.item, "view", "list");
        verify(!host.item.history.hasRange, "no filter on return");
        compare(host.item.history.pageIndex, 0);
        compare(host.item.history.shownCount, 2);

        Router.navigate("/reports");
        tryVerify(() => host.item && host.item.objectName === "reportsPage");
        settle();
    }
}
