import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The add-day page on the real store: its first state, the refusal of a
// day that has a record, adding a day and opening its page in place of the
// form, and the date field's calendar.
TestCase {
    id: testCase
    name: "AddDayPage"
    width: 900
    height: 700
    visible: true
    when: windowShown

    Component {
        id: addDayPage
        AddDayPage {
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
        Router.navigate("/history/new");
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

    function dayFromToday(offset) {
        const now = new Date();
        return idOf(new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset));
    }

    function storedDays() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        return Fixture.modelRows(list.days);
    }

    function clearDays() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        for (const day of Fixture.modelRows(list.days))
            list.deleteDay(day.dateId);
        settle();
        compare(storedDays().length, 0);
    }

    // The stored record of a day as the day access reads it. Only for days
    // that have one: the day access stores a new record otherwise.
    function storedRecord(dateId) {
        verify(storedDays().some(day => day.dateId === dateId), dateId + " is stored");
        const day = createTemporaryObject(dayAccess, testCase, { dateId: dateId });
        tryVerify(() => day.hasDay);
        return day.day;
    }

    function makePage() {
        const page = createTemporaryObject(addDayPage, testCase);
        verify(page);
        tryVerify(() => child(page, "addDayForm").visible, 5000, "the settings are read");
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
        mouseClick(item, item.width / 2, item.height / 2);
    }

    // Replaces the date field's text by typing.
    function typeDate(page, text) {
        const input = child(page, "dateInput");
        click(input);
        tryVerify(() => input.activeFocus);
        keyClick(Qt.Key_A, Qt.ControlModifier);
        keyClick(Qt.Key_Backspace);
        for (const ch of text)
            keyClick(ch);
        compare(input.text, text);
    }

    function chooseDayType(page, key) {
        const select = child(page, "dayTypeSelect");
        click(select);
        tryVerify(() => select.popup.opened);
        const option = findChild(select.popup.contentItem, "dayTypeOption" + key);
        verify(option, "option " + key);
        click(option);
        tryVerify(() => !select.popup.visible);
    }

    // --- tests -------------------------------------------------------------

    function test_firstState() {
        const page = makePage();
        compare(child(page, "heading").text, "Add day");
        compare(child(page, "dateInput").text, DayInfo.todayDateId());
        compare(child(page, "dayTypeText").text, "Work");
        verify(!child(page, "errorText").visible);
        const submit = child(page, "submitButton");
        compare(findChild(submit, "captionText").text, "Add Day");
        verify(submit.enabled);
        const select = child(page, "dayTypeSelect");
        compare(select.count, 3);
        compare([0, 1, 2].map(i => select.textAt(i)), ["Work", "Absence - sick day", "Absence - annual leave"]);

        // "Back to History" goes back to the list.
        click(child(page, "backButton"));
        compare(Router.path, "/history");
    }

    function test_clearedDateDisablesSubmit() {
        const page = makePage();
        typeDate(page, "2025-03-1");
        verify(!child(page, "submitButton").enabled, "an incomplete date");
        typeDate(page, "");
        verify(!child(page, "submitButton").enabled, "no date");
        keyClick(Qt.Key_Return);
        settle();
        compare(storedDays().length, 0);
        typeDate(page, "2025-02-28");
        verify(child(page, "submitButton").enabled);
    }

    function test_impossibleDateIsNamed_data() {
        return [
            { tag: "30 February", date: "2026-02-30" },
            { tag: "29 February of a common year", date: "2026-02-29" },
            { tag: "month 13", date: "2025-13-01" }
        ];
    }

    // A date written in full that names no day: a message under the fields,
    // announced as an alert, and the button drawn and announced alike (not
    // dimmed while a screen reader calls it enabled); a press, or Enter,
    // writes nothing. A real date takes the message away.
    function test_impossibleDateIsNamed(data) {
        Fixture.accessibleTree(testCase);
        const page = makePage();
        const error = child(page, "errorText");
        const submit = child(page, "submitButton");
        verify(!error.visible);
        typeDate(page, data.date);
        verify(error.visible, "a message");
        compare(error.text, "This date does not exist.");
        compare(error.Accessible.role, Accessible.AlertMessage);
        const node = Fixture.accessibleTree(submit);
        compare(node.name, "Add Day");
        compare(node.disabled, !submit.enabled, "the screen reader is told what is drawn");
        compare(submit.opacity, 1, "not dimmed");
        click(submit);
        keyClick(Qt.Key_Return);
        settle();
        compare(storedDays().length, 0);
        compare(Router.path, "/history/new");
        typeDate(page, "2026-02-28");
        verify(!error.visible);
        verify(submit.enabled);
    }

    function test_duplicateIsRefused() {
        const id = dayFromToday(0);
        const seeded = createTemporaryObject(dayAccess, testCase, { dateId: id });
        tryVerify(() => seeded.hasDay);
        seeded.add(UseDay.Tasks, "Keep me");
        settle();
        const before = storedRecord(id);

        const page = makePage();
        chooseDayType(page, "annual-leave");
        click(child(page, "submitButton"));
        settle();
        const error = child(page, "errorText");
        tryCompare(error, "visible", true);
        compare(error.text, "This day already exists. You cannot add a duplicate day.");
        compare(error.color, Style.destructive);
        compare(error.Accessible.role, Accessible.AlertMessage);
        // Nothing written, the form kept and still on the form.
        compare(JSON.stringify(storedRecord(id)), JSON.stringify(before));
        compare(Router.path, "/history/new");
        compare(child(page, "dateInput").text, id);
        compare(child(page, "dayTypeText").text, "Absence - annual leave");

        // Changing the day type keeps the message; changing the date removes it.
        chooseDayType(page, "work");
        verify(error.visible);
        typeDate(page, dayFromToday(-1));
        verify(!error.visible);
    }

    function test_addSickDay() {
        const id = new Date().getFullYear() + "-03-10";
        const page = makePage();
        typeDate(page, id);
        chooseDayType(page, "sick");
        click(child(page, "submitButton"));
        settle();
        tryCompare(Router, "path", "/history/" + id);

        const record = storedRecord(id);
        compare(record.inOffice, true);
        compare(record.dayType, "sick");
        compare(record.tasks, []);
        compare(record.blockers, []);
        compare(record.questions, []);
        verify(!record.notes, "no notes");

        // The form was replaced: going back leads to the list, not to the form.
        Router.back();
        compare(Router.path, "/history");
    }

    function test_enterSubmits() {
        const id = dayFromToday(30); // future days can be added
        const page = makePage();
        typeDate(page, id);
        keyClick(Qt.Key_Return);
        settle();
        tryCompare(Router, "path", "/history/" + id);
        compare(storedDays()[0].dateId, id);
        compare(storedRecord(id).dayType, "work");
    }

    function test_calendar() {
        const page = makePage();
        const field = child(page, "dateField");
        click(child(field, "calendarButton"));
        tryCompare(field, "calendarOpen", true);
        // Opens on the month of the date in the field, the day selected.
        const model = field.calendar;
        const now = new Date();
        compare(model.year, now.getFullYear());
        compare(model.month, now.getMonth() + 1);
        compare(model.selected, DayInfo.todayDateId());
        // Any month, future ones too, and any day of them.
        const panel = field.panel.contentItem;
        click(child(panel, "nextMonth"));
        click(child(panel, "nextMonth"));
        // A month with another number of weeks lays out its new places first.
        panel.Window.window.update();
        waitForRendering(panel);
        const later = idOf(new Date(now.getFullYear(), now.getMonth() + 2, 15));
        const cell = findChild(panel, "day" + later);
        verify(cell, "a cell for " + later);
        click(cell);
        tryCompare(field, "calendarOpen", false);
        compare(child(page, "dateInput").text, later);
        compare(page.form.date, later);
        verify(child(page, "submitButton").enabled);
    }
}
