import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The History screen on the real store: paging, the delete question, the
// range filter with its panel, and the empty states.
TestCase {
    id: testCase
    name: "HistoryPage"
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
        Router.navigate("/history");
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function pad(n) {
        return (n < 10 ? "0" : "") + n;
    }

    function idOf(date) {
        return date.getFullYear() + "-" + pad(date.getMonth() + 1) + "-" + pad(date.getDate());
    }

    // The Date id `offset` days from today (negative: in the past).
    function dayFromToday(offset) {
        const now = new Date();
        return idOf(new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset));
    }

    // The Date ids of the stored days, newest first, as a fresh list reads them.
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

    // Stores a day through the day access: the new record, then the changes.
    function seedDay(dateId, changes) {
        const day = createTemporaryObject(dayAccess, testCase, { dateId: dateId });
        tryVerify(() => day.hasDay, 5000, "day " + dateId + " stored");
        const c = changes || {};
        if (c.inOffice)
            day.setInOffice(true);
        for (let i = 0; i < (c.tasks || 0); ++i)
            day.add(UseDay.Tasks, "Task " + i);
        for (let i = 0; i < (c.blockers || 0); ++i)
            day.add(UseDay.Blockers, "Blocker " + i);
        if (c.notes !== undefined)
            day.setNotes(c.notes);
        settle();
        day.destroy();
    }

    // `count` consecutive days, the newest `newestOffset` days from today.
    function seedDays(count, newestOffset) {
        const ids = [];
        for (let i = 0; i < count; ++i) {
            const id = dayFromToday(newestOffset - i);
            seedDay(id, { inOffice: i % 2 === 0 });
            ids.push(id);
        }
        return ids;
    }

    function makePage() {
        const page = createTemporaryObject(historyPage, testCase);
        verify(page);
        tryVerify(() => page.view !== "loading", 5000, "the list arrives");
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    function shownRows(page) {
        const model = page.history;
        const ids = [];
        for (let row = 0; row < model.rowCount(); ++row)
            ids.push(model.data(model.index(row, 0), HistoryModel.DateIdRole));
        return ids;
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

    // --- states and paging -------------------------------------------------

    function test_noDays() {
        const page = makePage();
        compare(page.view, "empty");
        compare(child(page, "emptyText").text, "No days recorded yet.");
        verify(child(page, "emptyText").visible);
        verify(!child(page, "clearFilterButton").visible);
        verify(!child(page, "dayList").visible);
        // The "Add day" button always shows caption and icon and opens the form.
        const add = child(child(page, "emptyState"), "addDayButton");
        compare(findChild(add, "captionText").text, "Add day");
        verify(findChild(add, "captionIcon").visible);
        click(add);
        compare(Router.path, "/history/new");
    }

    function test_paging_data() {
        return [
            { tag: "10 days, one page", count: 10, pages: 1 },
            { tag: "11 days, two pages", count: 11, pages: 2 }
        ];
    }

    function test_paging(data) {
        const ids = seedDays(data.count, -3);
        const page = makePage();
        compare(page.view, "list");
        compare(shownRows(page), ids.slice(0, 10));
        verify(findChild(page, "historyRow" + ids[0]).visible);

        const newer = child(page, "newerButton");
        const older = child(page, "olderButton");
        const pageText = child(page, "pageText");
        if (data.pages === 1) {
            verify(!newer.visible && !older.visible, "no paging buttons");
            verify(!pageText.visible, "no page line");
            return;
        }
        verify(newer.visible && older.visible);
        verify(!newer.enabled, "Newer is disabled on the first page");
        verify(older.enabled);
        compare(pageText.text, "Page 1 of 2");
        verify(pageText.visible);

        click(older);
        compare(shownRows(page), [ids[10]]);
        verify(newer.enabled);
        verify(!older.enabled, "Older is disabled on the last page");
        compare(pageText.text, "Page 2 of 2");
        // A disabled button takes no clicks.
        click(older);
        compare(page.history.pageIndex, 1);

        click(newer);
        compare(page.history.pageIndex, 0);
        compare(shownRows(page), ids.slice(0, 10));
    }

    // Cells of a row: counts, dashes and the notes icon.
    function test_rowCells() {
        const id = dayFromToday(-2);
        seedDay(id, { inOffice: true, tasks: 5, blockers: 2, notes: "   " });
        const other = dayFromToday(-3);
        seedDay(other, { notes: "a note" });
        // Two of the five tasks done.
        const day = createTemporaryObject(dayAccess, testCase, { dateId: id });
        tryVerify(() => day.hasDay);
        day.update(UseDay.Tasks, day.tasks.get(0).id, { completed: true });
        day.update(UseDay.Tasks, day.tasks.get(3).id, { completed: true });
        settle();

        const page = makePage();
        const row = child(page, "historyRow" + id);
        compare(child(row, "tasksCell").text, "2/5");
        compare(child(row, "blockersCell").text, "2");
        compare(child(row, "questionsCell").text, "\u2014");
        verify(!child(row, "notesIcon").visible, "notes of spaces only show no icon");
        compare(child(row, "locationBadge").text, "Office");
        compare(child(row, "locationBadge").icon, "building");

        const second = child(page, "historyRow" + other);
        compare(child(second, "tasksCell").text, "\u2014");
        verify(child(second, "notesIcon").visible);
        compare(child(second, "locationBadge").text, "Remote");
        compare(child(second, "locationBadge").variant, "outline");
        verify(child(second, "dateCell").text.startsWith("\u{1F325}"));

        // A click on the row opens its day page.
        const area = child(second, "rowArea");
        mouseClick(area, 20, area.height / 2);
        compare(Router.path, "/history/" + other);
    }

    // --- deleting ----------------------------------------------------------

    function test_deleteAsksFirst() {
        const ids = seedDays(3, -2);
        const page = makePage();
        const target = ids[1];
        const asked = Fixture.questionTitles().length;

        // No: the day stays, and the row's page does not open.
        click(child(child(page, "historyRow" + target), "deleteDayButton"));
        tryCompare(Fixture.questionTitles(), "length", asked + 1);
        compare(Fixture.questionTitles()[asked], "Delete day");
        compare(Router.path, "/history");
        verify(Fixture.answerQuestion(false));
        settle();
        compare(shownRows(page), ids);
        compare(storedIds(), ids);

        // Yes: the day goes from the store and from the table.
        click(child(child(page, "historyRow" + target), "deleteDayButton"));
        tryCompare(Fixture.questionTitles(), "length", asked + 2);
        verify(Fixture.answerQuestion(true));
        settle();
        tryCompare(page.history, "shownCount", 2);
        compare(shownRows(page), [ids[0], ids[2]]);
        compare(storedIds(), [ids[0], ids[2]]);
        compare(Router.path, "/history");
    }

    // An answer that arrives after the screen has gone deletes nothing.
    function test_lateAnswer() {
        const ids = seedDays(2, -2);
        const page = makePage();
        const asked = Fixture.questionTitles().length;
        click(child(child(page, "historyRow" + ids[0]), "deleteDayButton"));
        tryCompare(Fixture.questionTitles(), "length", asked + 1);
        page.destroy();
        tryVerify(() => !findChild(testCase, "historyPage"));
        verify(Fixture.answerQuestion(true));
        settle();
        compare(storedIds(), ids);
    }

    function test_deleteReturnsToFirstPage() {
        const ids = seedDays(12, -2);
        const page = makePage();
        click(child(page, "olderButton"));
        compare(page.history.pageIndex, 1);
        const asked = Fixture.questionTitles().length;
        // The rows of the new page are laid out before they are clicked.
        page.Window.window.update();
        waitForRendering(page);
        click(child(child(page, "historyRow" + ids[11]), "deleteDayButton"));
        tryCompare(Fixture.questionTitles(), "length", asked + 1);
        verify(Fixture.answerQuestion(true));
        settle();
        tryCompare(page.history, "shownCount", 11);
        compare(page.history.pageIndex, 0);
        compare(child(page, "pageText").text, "Page 1 of 2");
    }

    // --- the range filter --------------------------------------------------

    // The calendar's day cells are made on the first opening, and kept.
    function test_calendarMadeOnFirstOpening() {
        seedDays(3, -1);
        const page = makePage();
        const picker = child(page, "dateRangePicker");
        compare(picker.calendar, null);

        click(child(picker, "rangeButton"));
        tryCompare(picker, "panelOpen", true);
        verify(picker.calendar !== null);
        verify(child(picker.calendar, "day" + dayFromToday(0)).visible);
        click(child(picker, "rangeButton"));
        tryCompare(picker, "panelOpen", false);
        const made = picker.calendar;
        click(child(picker, "rangeButton"));
        tryCompare(picker, "panelOpen", true);
        compare(picker.calendar, made, "the same calendar opens again");
        click(child(picker, "rangeButton"));
        tryCompare(picker, "panelOpen", false);
    }

    function test_rangeAfterNewestRecord() {
        const ids = seedDays(11, -3);
        const page = makePage();
        click(child(page, "olderButton"));
        const picker = child(page, "dateRangePicker");
        const rangeButton = child(picker, "rangeButton");
        compare(findChild(rangeButton, "captionText").text, "Pick a date range");

        click(rangeButton);
        tryCompare(picker, "panelOpen", true);
        // Today is after the newest record: nothing is left to show.
        const today = child(picker.calendar, "day" + dayFromToday(0));
        click(today);
        compare(page.history.rangeFrom, dayFromToday(0));
        compare(page.view, "noMatch");
        compare(child(page, "emptyText").text, "No days match the selected date range.");
        verify(child(page, "emptyText").visible);
        verify(!picker.visible, "the picker is gone");
        tryCompare(picker, "panelOpen", false);
        verify(child(child(page, "emptyState"), "addDayButton").visible);

        click(child(page, "clearFilterButton"));
        compare(page.view, "list");
        verify(!page.history.hasRange);
        compare(page.history.pageIndex, 0);
        compare(child(page, "pageText").text, "Page 1 of 2");
        compare(shownRows(page), ids.slice(0, 10));
        verify(picker.visible);
        compare(findChild(rangeButton, "captionText").text, "Pick a date range");
    }

    function test_rangeClicks() {
        // Five days up to two days ago.
        const ids = seedDays(5, -2);
        const page = makePage();
        const picker = child(page, "dateRangePicker");
        click(child(picker, "rangeButton"));
        tryCompare(picker, "panelOpen", true);

        // The days may lie in the month before the current one.
        const calendar = picker.calendar;
        function cell(id) {
            let found = findChild(calendar, "day" + id);
            if (!found) {
                click(child(calendar, "previousMonth"));
                calendar.Window.window.update();
                waitForRendering(calendar);
                found = findChild(calendar, "day" + id);
            }
            verify(found, "a cell for " + id);
            return found;
        }

        // One click: that day and every later day; the caption names it twice.
        click(cell(ids[2]));
        compare(shownRows(page), ids.slice(0, 3));
        const caption = findChild(child(picker, "rangeButton"), "captionText").text;
        const parts = caption.split(" \u2013 ");
        compare(parts.length, 2);
        compare(parts[0], parts[1]);
        verify(child(picker, "clearRangeButton").visible);
        verify(picker.panelOpen, "picking keeps the panel open");

        // A second click on an earlier day closes the range, both ends included.
        click(cell(ids[4]));
        compare(page.history.rangeFrom, ids[4]);
        compare(page.history.rangeTo, ids[2]);
        compare(shownRows(page), ids.slice(2, 5));
        verify(cell(ids[3]).visible);

        // "Clear" removes the filter and leaves the panel open.
        click(child(picker, "clearRangeButton"));
        verify(!page.history.hasRange);
        compare(shownRows(page), ids);
        verify(picker.panelOpen);
        compare(findChild(child(picker, "rangeButton"), "captionText").text, "Pick a date range");

        // One click and a second on the same day: no filter again.
        click(cell(ids[1]));
        verify(page.history.hasRange);
        click(cell(ids[1]));
        verify(!page.history.hasRange);
        compare(shownRows(page), ids);
    }

    function test_panel() {
        seedDays(2, -1);
        const page = makePage();
        const picker = child(page, "dateRangePicker");
        const rangeButton = child(picker, "rangeButton");

        // Opens below the button, aligned to its left edge.
        click(rangeButton);
        tryCompare(picker, "panelOpen", true);
        const calendar = picker.calendar;
        const buttonPos = rangeButton.mapToItem(null, 0, rangeButton.height);
        const panelPos = picker.panel.background.mapToItem(null, 0, 0);
        compare(panelPos.x, buttonPos.x);
        verify(panelPos.y > buttonPos.y && panelPos.y <= buttonPos.y + 8, "just below the button");

        // Two grids, the month before and the current month, where the
        // recorded days are; weeks from Sunday.
        const model = calendar.model;
        const now = new Date();
        const before = new Date(now.getFullYear(), now.getMonth() - 1, 1);
        compare(model.leftYear, before.getFullYear());
        compare(model.leftMonth, before.getMonth() + 1);
        compare(model.rightYear, now.getFullYear());
        compare(model.rightMonth, now.getMonth() + 1);
        compare(model.weekdayHeadings, ["Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"]);
        const blanks = new Date(now.getFullYear(), now.getMonth(), 1).getDay();
        const rightDay = i => model.rightDays.data(model.rightDays.index(i, 0), CalendarDaysModel.DayRole);
        for (let i = 0; i < blanks; ++i)
            compare(rightDay(i), 0);
        compare(rightDay(blanks), 1);
        // One month on: the current month and the next, and no further.
        verify(child(calendar, "nextMonth").enabled);
        click(child(calendar, "nextMonth"));
        compare(model.leftMonth, now.getMonth() + 1);
        verify(!child(calendar, "nextMonth").enabled, "no month after the current one");

        // Today has the accent background; a future day is dimmed and takes no click.
        const todayCell = child(calendar, "day" + dayFromToday(0));
        verify(todayCell.today);
        const future = child(calendar, "day" + idOf(new Date(now.getFullYear(), now.getMonth() + 1, 1)));
        verify(future.future);
        click(future);
        verify(!page.history.hasRange);

        // Back a month and forward again.
        click(child(calendar, "previousMonth"));
        verify(child(calendar, "nextMonth").enabled);
        click(child(calendar, "nextMonth"));
        compare(model.leftMonth, now.getMonth() + 1);

        // The range button closes it again; a press elsewhere closes it too.
        click(rangeButton);
        tryCompare(picker, "panelOpen", false);
        click(rangeButton);
        tryCompare(picker, "panelOpen", true);
        mousePress(page, page.width - 20, page.height - 20);
        mouseRelease(page, page.width - 20, page.height - 20);
        tryCompare(picker, "panelOpen", false);
        compare(Router.path, "/history");
    }

    // In mode "icon" the badges show their icon alone, the caption as tooltip.
    function test_iconMode() {
        Fixture.writeSettings({ database: { url: Fixture.database }, labelDisplay: "icon" });
        Settings.refreshSettings();
        tryCompare(Settings, "labelDisplay", "icon");
        const id = dayFromToday(-1);
        seedDay(id, { inOffice: true });
        const page = makePage();
        const badge = child(child(page, "historyRow" + id), "locationBadge");
        verify(!findChild(badge, "captionText").visible);
        verify(findChild(badge, "captionIcon").visible);
        mouseMove(badge, badge.width / 2, badge.height / 2);
        const tip = child(badge, "captionTooltip");
        tryCompare(tip, "visible", true);
        compare(tip.text, "Office");
        // "Add day" keeps its caption.
        verify(findChild(child(child(page, "toolBar"), "addDayButton"), "captionText").visible);
        mouseMove(page, 5, page.height - 5);

        Fixture.writeSettings({ database: { url: Fixture.database } });
        Settings.refreshSettings();
        tryCompare(Settings, "labelDisplay", "icon-text");
    }
}
