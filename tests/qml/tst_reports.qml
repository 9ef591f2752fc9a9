import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Reports screen on the real store: the year shown first, the year menu,
// the columns the targets call for and the colours of the due figures.
TestCase {
    id: testCase
    name: "ReportsPage"
    width: 1100
    height: 700
    visible: true
    when: windowShown

    readonly property int thisYear: new Date().getFullYear()
    readonly property string newer: String(thisYear)
    readonly property string older: String(thisYear - 1)

    Component {
        id: reportsPage
        ReportsPage {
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
        useTargets(40, 60);
    }

    function cleanupTestCase() {
        useTargets(undefined, undefined);
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function clearDays() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        for (const day of Fixture.modelRows(list.days))
            list.deleteDay(day.dateId);
        settle();
    }

    // The two targets in the settings record; undefined leaves one out.
    function useTargets(days, weekdays) {
        const record = { database: { url: Fixture.database } };
        if (days !== undefined)
            record.inOfficeTargetDays = days;
        if (weekdays !== undefined)
            record.inOfficeTargetWeekdays = weekdays;
        Fixture.writeSettings(record);
        Settings.refreshSettings();
        settle();
        tryVerify(() => !Settings.loading);
    }

    function seedDay(dateId, inOffice) {
        const day = createTemporaryObject(dayAccess, testCase, { dateId: dateId });
        tryVerify(() => day.hasDay);
        if (inOffice)
            day.setInOffice(true);
        settle();
        day.destroy();
    }

    // Days in two years: January of this year, March and November of the last.
    function seedTwoYears() {
        seedDay(newer + "-01-05", true);
        seedDay(newer + "-01-06", false);
        seedDay(older + "-03-03", true);
        seedDay(older + "-11-20", false);
        seedDay(older + "-11-21", true);
    }

    function makePage() {
        const page = createTemporaryObject(reportsPage, testCase);
        verify(page);
        tryVerify(() => !page.loading, 5000, "the list arrives");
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

    function headerTexts(page) {
        const header = child(page, "reportHeader");
        const texts = [];
        for (let i = 0; i < header.children.length; ++i)
            if (header.children[i].text !== undefined)
                texts.push(header.children[i].text);
        return texts;
    }

    function cellText(row, column) {
        return child(row, "cell" + column).text;
    }

    // A role of a month row of the page's ReportsModel.
    function reportValue(page, row, role) {
        return page.report.data(page.report.index(row, 0), role);
    }

    // --- tests -------------------------------------------------------------

    function test_noDays() {
        const page = makePage();
        compare(child(page, "heading").text, "In Office");
        verify(!child(page, "yearMenu").visible, "no year menu");
        const empty = child(page, "emptyText");
        verify(empty.visible);
        compare(empty.text, "No days recorded yet.");
        verify(!child(page, "reportTable").visible);
    }

    function test_twoYears() {
        seedTwoYears();
        const page = makePage();
        const menu = child(page, "yearMenu");
        const button = child(menu, "yearButton");
        verify(menu.visible);
        compare(findChild(button, "captionText").text, newer);
        compare(page.report.shownYear, newer);

        verify(child(page, "monthRow" + newer + "-01").visible);
        verify(!findChild(page, "monthRow" + older + "-03"));
        const yearRow = child(page, "yearRow");
        compare(cellText(yearRow, 0), "Year to date");
        compare(cellText(yearRow, 1), "1/2");
        compare(cellText(child(page, "monthRow" + newer + "-01"), 1), "1/2");

        // The year items are made when the menu first opens.
        compare(findChild(menu.panel.contentItem, "yearItem" + newer), null);

        // The menu: the years newest first, right-aligned just below the button.
        click(button);
        tryCompare(menu, "menuOpen", true);
        menu.panel.contentItem.Window.window.update();
        waitForRendering(menu.panel.contentItem);
        const first = child(menu.panel.contentItem, "yearItem" + newer);
        const second = child(menu.panel.contentItem, "yearItem" + older);
        verify(first.mapToItem(null, 0, 0).y < second.mapToItem(null, 0, 0).y);
        const buttonCorner = button.mapToItem(null, button.width, button.height);
        const panel = menu.panel.background;
        const panelRight = panel.mapToItem(null, panel.width, 0);
        verify(Math.abs(panelRight.x - buttonCorner.x) <= 1, "right edges meet");
        verify(panelRight.y > buttonCorner.y && panelRight.y <= buttonCorner.y + 12, "just below");

        click(second);
        tryCompare(menu, "menuOpen", false);
        compare(page.report.shownYear, older);
        compare(findChild(button, "captionText").text, older);
        page.Window.window.update();
        waitForRendering(page);
        const november = child(page, "monthRow" + older + "-11");
        const march = child(page, "monthRow" + older + "-03");
        verify(november.mapToItem(null, 0, 0).y < march.mapToItem(null, 0, 0).y, "newest month first");
        verify(!findChild(page, "monthRow" + newer + "-01"));
        compare(cellText(november, 0), reportValue(page, 0, ReportsModel.LabelRole));
        compare(cellText(november, 1), "1/2");
        compare(cellText(child(page, "yearRow"), 0), "Total");
        compare(cellText(child(page, "yearRow"), 1), "2/3");
    }

    function test_onlyPastYear() {
        seedDay(older + "-03-03", true);
        const page = makePage();
        compare(page.report.shownYear, older);
        compare(cellText(child(page, "yearRow"), 0), "Total");
    }

    function test_columns_data() {
        const all = ["Month", "Office Days", "% of Days", "Target Days", "Days Due",
                     "% of Weekdays", "Target Weekdays", "Weekdays Due"];
        return [
            { tag: "both targets", days: 40, weekdays: 60, columns: all },
            { tag: "no targets", days: undefined, weekdays: undefined, columns: all.slice(0, 2) },
            { tag: "both 0", days: 0, weekdays: 0, columns: all.slice(0, 2) },
            { tag: "weekdays only", days: 0, weekdays: 60, columns: all.slice(0, 2).concat(all.slice(5)) },
            { tag: "days only", days: 25, weekdays: undefined, columns: all.slice(0, 5) }
        ];
    }

    function test_columns(data) {
        useTargets(data.days, data.weekdays);
        seedDay(newer + "-01-05", true);
        const page = makePage();
        compare(headerTexts(page), data.columns);
        const row = child(page, "monthRow" + newer + "-01");
        compare(cellText(row, data.columns.length - 1), reportValue(page, 0, ReportsModel.CellsRole)[data.columns.length - 1]);
        verify(!findChild(row, "cell" + data.columns.length));
    }

    // Every text of the table is whole: no cell is cut off or elided, no
    // header runs over its column, the forecast lines end inside the table,
    // and the table ends inside the visible part of its scroller.
    function verifyAllShown(page) {
        const scroller = child(page, "reportTableScroller");
        const table = child(page, "reportTable");
        const visibleRight = scroller.contentX + scroller.width;
        const texts = [];
        const collect = item => {
            if (!item.visible)
                return;
            if (item.text !== undefined && item.contentWidth !== undefined)
                texts.push(item);
            for (let i = 0; i < item.children.length; ++i)
                collect(item.children[i]);
        };
        collect(table);
        verify(texts.length > 20, "the table's texts are found");
        for (const text of texts) {
            verify(!text.truncated, "\"" + text.text + "\" is not cut off");
            verify(text.contentWidth <= text.width - text.leftPadding - text.rightPadding + 0.5,
                   "\"" + text.text + "\" fits its width");
            const right = text.mapToItem(table, text.leftPadding + text.contentWidth, 0).x;
            verify(right <= table.width - 1, "\"" + text.text + "\" ends inside the table");
            verify(right <= visibleRight, "\"" + text.text + "\" ends inside the window");
        }
    }

    // The window's default width (700 px, also its minimum) shows every
    // column and the forecast without scrolling sideways: headers wrap onto
    // a second line, the columns are as wide as their longest word or
    // figure, the month column takes the rest.
    function test_defaultWidthShowsEveryFigure() {
        useTargets(40, 60);
        const today = DayInfo.todayDateId();
        seedDay(today, true);
        seedDay(newer + "-09-14", true); // the longest month name
        seedDay(newer + "-09-15", false);
        const page = createTemporaryObject(reportsPage, testCase);
        page.width = 700;
        tryVerify(() => !page.loading, 5000, "the list arrives");
        page.Window.window.update();
        waitForRendering(page);
        const scroller = child(page, "reportTableScroller");
        const table = child(page, "reportTable");
        compare(scroller.width, 700 - 2 * 16);
        compare(headerTexts(page).length, 8);
        compare(table.width, scroller.width);
        verify(table.neededWidth <= scroller.width, "the columns fit");
        verify(!child(page, "reportTableScrollBar").visible);
        verify(child(page, "forecastRow").visible, "a forecast for this month");
        compare(child(page, "forecastRow").children[1].children[1].children.length >= 2, true);
        verifyAllShown(page);
        // A wrapped header makes the header row taller, never overlapping.
        const header = child(page, "reportHeader");
        for (let i = 0; i < header.children.length; ++i) {
            const cell = header.children[i];
            if (cell.text !== undefined)
                verify(cell.contentHeight <= header.height, cell.text + " stays in its row");
        }
        const september = child(page, "monthRow" + newer + "-09");
        verify(september.mapToItem(header, 0, 0).y >= header.height, "the rows start below the header");
    }

    // Narrower than the columns need (here a large font does the same): the
    // table scrolls sideways under its own scroll bar, the page keeps its
    // width, and Shift with the wheel scrolls it from anywhere over it.
    function test_narrowWindowScrollsTheTable() {
        useTargets(40, 60);
        seedDay(newer + "-01-05", true);
        const page = createTemporaryObject(reportsPage, testCase);
        page.width = 420;
        tryVerify(() => !page.loading, 5000, "the list arrives");
        page.Window.window.update();
        waitForRendering(page);
        const scroller = child(page, "reportTableScroller");
        const table = child(page, "reportTable");
        const bar = child(page, "reportTableScrollBar");
        compare(scroller.width, 420 - 2 * 16);
        verify(table.width > scroller.width, "the table is wider than the page");
        compare(table.width, table.neededWidth);
        verify(bar.visible);
        const row = child(page, "monthRow" + newer + "-01");
        const last = child(row, "cell7");
        fuzzyCompare(last.mapToItem(table, last.width, 0).x, table.width - 1, 1, "the last column is whole");

        // The wheel alone leaves the table where it is; with Shift, a turn
        // towards the person scrolls right, away from them left, no further
        // than the ends.
        const end = scroller.contentWidth - scroller.width;
        const rowY = row.mapToItem(scroller, 0, row.height / 2).y;
        const wheel = (y, delta, modifiers) => mouseWheel(scroller, scroller.width / 2, y, 0, delta, Qt.NoButton, modifiers);
        compare(scroller.contentX, 0);
        wheel(rowY, -120, Qt.NoModifier);
        compare(scroller.contentX, 0);
        wheel(rowY, -120, Qt.ShiftModifier);
        tryVerify(() => scroller.contentX > 0, 2000, "Shift+wheel down scrolls right");
        const once = scroller.contentX;
        wheel(10, -120, Qt.ShiftModifier);
        tryVerify(() => scroller.contentX > once, 2000, "also over the header");
        for (let i = 0; i < 40; ++i)
            wheel(rowY, -120, Qt.ShiftModifier);
        tryCompare(scroller, "contentX", end);
        fuzzyCompare(last.mapToItem(scroller, last.width, 0).x, scroller.width - 1, 1, "scrolled to its end");
        for (let i = 0; i < 40; ++i)
            wheel(rowY, 120, Qt.ShiftModifier);
        tryCompare(scroller, "contentX", 0);

        // Wide enough: no scroll bar, the table fills the page.
        page.width = table.neededWidth + 2 * 16 + 100;
        tryCompare(table, "width", scroller.width);
        verify(!bar.visible);
    }

    // Due figures in amber while days are due, in green at 0; the targets
    // follow the settings record when it changes.
    function test_dueColours() {
        useTargets(5, 5);
        seedDay(newer + "-01-05", true);
        seedDay(newer + "-01-06", true);
        const page = makePage();
        const row = child(page, "monthRow" + newer + "-01");
        // January: 31 days, 5% → 2 days, both there; weekdays: 5% of 21–23 → 2.
        compare(cellText(row, 4), "0");
        compare(child(row, "cell4").color, Style.green600);

        useTargets(50, 50);
        tryCompare(page.report, "daysTarget", 50);
        const again = child(page, "monthRow" + newer + "-01");
        compare(cellText(again, 3), "16");
        compare(cellText(again, 4), "14");
        compare(child(again, "cell4").color, Style.amber600);
        compare(child(again, "cell7").color, Style.amber600);
        compare(child(again, "cell1").color, Style.foreground);
    }
}
