import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// History's calendar on the real store: the switch from the table, the
// grid by the locale's first day of the week (leap years, a month that
// starts on Sunday, the days on which the clocks change at midnight, run
// in those time zones too), every kind of day with its letter and what a
// screen reader hears of it, the tooltip, the keys, opening a day or the
// add-day page, the planning hook and the month's figures against Reports.
//
// March 2026: office on the 2nd (2 tasks, 1 blocker) and 3rd, remote on the
// 4th, a sick day on the 5th, annual leave on the 6th, a public holiday on
// the 9th; January 2027: planned office on the 7th, planned remote on the
// 8th. Today is 2026-12-20.
TestCase {
    id: testCase
    name: "HistoryCalendar"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: Style.background
    }

    Component {
        id: historyPage
        HistoryPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: addDayPage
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
    Component {
        id: reportsModel
        ReportsModel {}
    }

    readonly property string today: "2026-12-20"

    function initTestCase() {
        // Turns accessibility on before any item below is made.
        Fixture.accessibleTree(testCase);
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function dayFile(dateId, fields) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify(Object.assign({
            blockers: [], dayType: "work", inOffice: false, questions: [], tasks: []
        }, fields)));
    }

    function items(prefix, count) {
        const out = [];
        for (let i = 0; i < count; ++i)
            out.push({ id: prefix + i, title: "Item " + i, completed: false });
        return out;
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
        dayFile("2026-03-02", { inOffice: true, tasks: items("t", 2), blockers: items("b", 1) });
        dayFile("2026-03-03", { inOffice: true });
        dayFile("2026-03-04", { inOffice: false, tasks: items("t", 1) });
        dayFile("2026-03-05", { dayType: "sick" });
        dayFile("2026-03-06", { dayType: "annual-leave" });
        dayFile("2027-01-07", { inOffice: true, planned: true });
        dayFile("2027-01-08", { inOffice: false, planned: true });
        Fixture.writeRecordFile("holidays", "2026-03-09", JSON.stringify({ name: "Spring Day" }));
        Router.navigate("/history");
    }

    function cleanup() {
        Theme.setTheme("light");
        Style.platform = "linux";
        settle();
    }

    // History switched to the calendar by its button, on `dateId`.
    function openCalendar(dateId, localeName) {
        const page = createTemporaryObject(historyPage, testCase);
        tryVerify(() => page.view === "list", 5000, "the list arrives");
        const button = findChild(findChild(page, "dayList"), "calendarViewButton");
        verify(button && button.visible);
        mouseClick(button);
        compare(page.view, "calendar");
        tryVerify(() => page.calendar !== null);
        const view = page.calendar;
        tryVerify(() => view.holidays && !view.holidays.loading);
        const model = view.calendar;
        if (localeName !== undefined)
            model.localeName = localeName;
        model.today = testCase.today;
        if (dateId)
            model.selected = dateId;
        view.focusSelected();
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    function cell(page, dateId) {
        const item = findChild(page, "calendarDay" + dateId);
        verify(item, "no place for " + dateId);
        return item;
    }

    function focusedDate(page) {
        const focused = page.Window.activeFocusItem;
        return focused && focused.objectName.startsWith("calendarDay") ? focused.dateId : "";
    }

    // --- the switch ---------------------------------------------------------

    function test_switch() {
        const page = createTemporaryObject(historyPage, testCase);
        tryVerify(() => page.view === "list", 5000);
        // The table is the default, and the calendar is made only when asked for.
        verify(findChild(page, "dayList").visible);
        compare(page.calendar, null);
        const calendarButton = findChild(findChild(page, "dayList"), "calendarViewButton");
        calendarButton.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        compare(page.view, "calendar");
        tryVerify(() => page.calendar !== null);
        // The focus is on the selected day: today.
        tryVerify(() => focusedDate(page) === page.calendar.calendar.selected);
        verify(!findChild(page, "dayList").visible);

        const back = findChild(page.calendar, "listViewButton");
        back.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        compare(page.view, "list");
        tryVerify(() => findChild(page, "dayList").visible);
        tryVerify(() => page.Window.activeFocusItem && page.Window.activeFocusItem.objectName === "listViewButton"
                  && page.Window.activeFocusItem.visible, 2000, "the focus is on the table's switch");
    }

    // --- the grid -------------------------------------------------------------

    // March 2026 starts on a Sunday: the first place of the week in the US,
    // the last in Germany.
    function test_firstDayOfWeek_data() {
        return [
            { tag: "en_US", locale: "en_US", firstDay: 7, heading: "Sun", column: 0 },
            { tag: "de_DE", locale: "de_DE", firstDay: 1, heading: "Mo", column: 6 },
            { tag: "the program's locale", locale: "", firstDay: Qt.locale().firstDayOfWeek || 7,
              heading: "", column: -1 }
        ];
    }

    function test_firstDayOfWeek(data) {
        const page = openCalendar("2026-03-10", data.locale);
        const model = page.calendar.calendar;
        compare(model.firstDayOfWeek, data.firstDay);
        const first = findChild(page, "weekdayHeading0");
        if (data.heading !== "")
            compare(first.text, data.heading);
        const column = data.column >= 0 ? data.column : (7 - data.firstDay) % 7;
        const sunday = cell(page, "2026-03-01");
        const heading = findChild(page, "weekdayHeading" + column);
        compare(sunday.mapToItem(page, 0, 0).x, heading.mapToItem(page, 0, 0).x);
        // The first week row holds the 1st.
        compare(sunday.y, 0);
        compare(Fixture.modelRows(model.month).filter(r => r.day > 0).length, 31);
    }

    function test_leapYear_data() {
        return [
            { tag: "February 2028", month: "2028-02-10", days: 29 },
            { tag: "February 2027", month: "2027-02-10", days: 28 },
            { tag: "February 2100", month: "2100-02-10", days: 28 },
            { tag: "February 2000", month: "2000-02-10", days: 29 }
        ];
    }

    function test_leapYear(data) {
        const page = openCalendar(data.month, "en_US");
        const days = Fixture.modelRows(page.calendar.calendar.month).filter(r => r.day > 0).map(r => r.day);
        compare(days.length, data.days);
        compare(days[days.length - 1], data.days);
        // Right from the 28th goes to the 29th when there is one, else to March.
        const month = data.month.slice(0, 8);
        page.calendar.calendar.selected = month + "28";
        page.calendar.focusSelected();
        keyClick(Qt.Key_Right);
        compare(page.calendar.calendar.selected,
                data.days === 29 ? month + "29" : data.month.slice(0, 5) + "03-01");
        compare(focusedDate(page), page.calendar.calendar.selected);
    }

    // Days on which the clocks went forward at midnight in the zones the test
    // also runs in: each is in its month once, and the keys step over it.
    function test_dstDates_data() {
        return [
            { tag: "São Paulo 2018-11-04", date: "2018-11-04", spoken: "Sunday, November 4, 2018" },
            { tag: "Beirut 2026-03-29", date: "2026-03-29", spoken: "Sunday, March 29, 2026" },
            { tag: "Santiago 2026-09-06", date: "2026-09-06", spoken: "Sunday, September 6, 2026" },
            { tag: "Santiago 2018-08-12", date: "2018-08-12", spoken: "Sunday, August 12, 2018" }
        ];
    }

    function test_dstDates(data) {
        const page = openCalendar(data.date, "en_US");
        const model = page.calendar.calendar;
        const days = Fixture.modelRows(model.month).filter(r => r.day > 0).map(r => r.day);
        for (let i = 0; i < days.length; ++i)
            compare(days[i], i + 1);
        // The day is in the Sunday column (US weeks), as the 1st's place says.
        const place = Fixture.modelRows(model.month).findIndex(r => r.dateId === data.date);
        compare(place % 7, 0);
        verify(cell(page, data.date).Accessible.name.startsWith(data.spoken + ", "));

        const day = Number(data.date.slice(8));
        const before = data.date.slice(0, 8) + (day - 1 < 10 ? "0" : "") + (day - 1);
        model.selected = before;
        page.calendar.focusSelected();
        keyClick(Qt.Key_Right);
        compare(model.selected, data.date);
        compare(focusedDate(page), data.date);
        keyClick(Qt.Key_Right);
        keyClick(Qt.Key_Left);
        compare(model.selected, data.date);
        keyClick(Qt.Key_Up);
        keyClick(Qt.Key_Down);
        compare(model.selected, data.date);
    }

    // --- what a day shows -----------------------------------------------------

    function test_kinds_data() {
        return [
            { tag: "office", date: "2026-03-02", letter: "O", filled: true, color: Style.orange,
              name: "Monday, March 2, 2026, office, 2 tasks, 1 blocker" },
            { tag: "office without tasks", date: "2026-03-03", letter: "O", filled: true, color: Style.orange,
              name: "Tuesday, March 3, 2026, office, no tasks" },
            { tag: "remote", date: "2026-03-04", letter: "R", filled: true, color: Style.blue,
              name: "Wednesday, March 4, 2026, remote, 1 task" },
            { tag: "sick", date: "2026-03-05", letter: "S", filled: true, color: Style.red,
              name: "Thursday, March 5, 2026, sick day, no tasks" },
            { tag: "annual leave", date: "2026-03-06", letter: "L", filled: true, color: Style.teal,
              name: "Friday, March 6, 2026, annual leave, no tasks" },
            { tag: "weekend", date: "2026-03-07", letter: "W", filled: true,
              name: "Saturday, March 7, 2026, weekend, no record" },
            { tag: "holiday", date: "2026-03-09", letter: "H", filled: true, color: Style.purple,
              name: "Monday, March 9, 2026, public holiday: Spring Day, no record" },
            { tag: "no record", date: "2026-03-10", letter: "", filled: false,
              name: "Tuesday, March 10, 2026, no record" },
            { tag: "planned office", date: "2027-01-07", letter: "o", filled: false, color: Style.orange,
              name: "Thursday, January 7, 2027, planned, office" },
            { tag: "planned remote", date: "2027-01-08", letter: "r", filled: false, color: Style.blue,
              name: "Friday, January 8, 2027, planned, remote" }
        ];
    }

    function test_kinds(data) {
        for (const look of [["linux", "light"], ["windows", "dark"]]) {
            Style.platform = look[0];
            Theme.setTheme(look[1]);
            const page = openCalendar(data.date, "en_US");
            const day = cell(page, data.date);
            tryCompare(day.Accessible, "name", data.name);
            compare(findChild(day, "dayLetter").text, data.letter);
            compare(findChild(day, "dayLetter").visible, data.letter !== "");
            const face = findChild(day, "dayFace");
            compare(face.color.a > 0, data.filled, "filled");
            if (data.color !== undefined)
                compare(Qt.colorEqual(data.filled ? Qt.rgba(face.color.r, face.color.g, face.color.b, 1)
                                                  : face.border.color, data.color), true,
                        "coloured as its kind");
            // The same letter in the year's small months.
            mouseClick(findChild(page, "yearModeButton"));
            tryVerify(() => findChild(page, "yearMonth" + data.date.slice(0, 7)) !== null);
            const small = findChild(findChild(page, "yearMonth" + data.date.slice(0, 7)), "calendarDay" + data.date);
            compare(findChild(small, "dayLetter").text, data.letter);
            compare(small.Accessible.name, data.name);
            page.destroy();
        }
    }

    // The accessible tree: each day is a button named by its whole day.
    function test_accessibleTree() {
        const page = openCalendar("2026-03-02", "en_US");
        const tree = Fixture.accessibleTree(findChild(page, "monthDays"));
        compare(tree.role, "Grouping");
        compare(tree.name, "March 2026");
        const names = [];
        const walk = node => {
            if (node.role === "Button" && node.name !== "")
                names.push(node.name);
            for (const child of node.children || [])
                walk(child);
        };
        walk(tree);
        compare(names.length, 31);
        verify(names.includes("Monday, March 2, 2026, office, 2 tasks, 1 blocker"));
    }

    function test_tooltip() {
        const page = openCalendar("2026-03-02", "en_US");
        const day = cell(page, "2026-03-02");
        const tip = findChild(day, "dayTooltip");
        mouseMove(day, day.width / 2, day.height / 2);
        tryVerify(() => tip.opened);
        compare(tip.text, "Monday, March 2, 2026, office, 2 tasks, 1 blocker");
        verify(tip.text.includes("2 tasks"));
    }

    // --- the keys -------------------------------------------------------------

    function test_keys_data() {
        return [
            { tag: "right", from: "2026-03-10", key: Qt.Key_Right, to: "2026-03-11" },
            { tag: "left", from: "2026-03-10", key: Qt.Key_Left, to: "2026-03-09" },
            { tag: "down", from: "2026-03-10", key: Qt.Key_Down, to: "2026-03-17" },
            { tag: "up over a month", from: "2026-03-03", key: Qt.Key_Up, to: "2026-02-24" },
            { tag: "page down over the year", from: "2026-12-15", key: Qt.Key_PageDown, to: "2027-01-15" },
            { tag: "page up over the year", from: "2027-01-31", key: Qt.Key_PageUp, to: "2026-12-31" },
            { tag: "page down to a shorter month", from: "2028-01-31", key: Qt.Key_PageDown, to: "2028-02-29" },
            { tag: "home", from: "2025-05-05", key: Qt.Key_Home, to: "2026-12-20" }
        ];
    }

    function test_keys(data) {
        for (const year of [false, true]) {
            const page = openCalendar(data.from, "en_US");
            const view = page.calendar;
            view.yearShown = year;
            view.focusSelected();
            compare(focusedDate(page), data.from);
            keyClick(data.key);
            compare(view.calendar.selected, data.to);
            compare(focusedDate(page), data.to, "the focus follows");
            const caption = findChild(page, "calendarCaption").text;
            compare(caption, year ? data.to.slice(0, 4) : DayFormat.monthYear(data.to));
            page.destroy();
        }
    }

    function test_open_data() {
        return [
            { tag: "a recorded day", date: "2026-03-02", key: Qt.Key_Return, path: "/history/2026-03-02" },
            { tag: "a planned day", date: "2027-01-07", key: Qt.Key_Enter, path: "/history/2027-01-07" },
            { tag: "a day without a record", date: "2026-03-10", key: Qt.Key_Return,
              path: "/history/new?date=2026-03-10" },
            { tag: "a click", date: "2026-03-04", key: 0, path: "/history/2026-03-04" }
        ];
    }

    function test_open(data) {
        const page = openCalendar(data.date, "en_US");
        if (data.key)
            keyClick(data.key);
        else
            mouseClick(cell(page, data.date));
        compare(Router.path, data.path);
        if (data.path.startsWith("/history/new")) {
            compare(Router.routeName, "addDay");
            const form = createTemporaryObject(addDayPage, testCase);
            compare(form.form.date, data.date);
        } else {
            compare(Router.routeName, "day");
            compare(Router.dateId, data.date);
        }
    }

    // The planning hook: P and the button, for days after today only.
    function test_plan() {
        const page = openCalendar("2026-12-22", "en_US");
        const view = page.calendar;
        const asked = [];
        view.planRequested.connect(dateId => asked.push(dateId));
        const button = findChild(page, "calendarPlanButton");
        verify(button.enabled);
        keyClick(Qt.Key_P);
        compare(asked, ["2026-12-22"]);
        // The page answers with its plan form; Escape closes it.
        tryVerify(() => page.planPopup.opened);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !page.planPopup.visible);
        mouseClick(button);
        compare(asked, ["2026-12-22", "2026-12-22"]);
        tryVerify(() => page.planPopup.opened);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !page.planPopup.visible);
        view.focusSelected();
        // Today and the days before cannot be planned.
        keyClick(Qt.Key_Home);
        verify(!button.enabled);
        keyClick(Qt.Key_P);
        keyClick(Qt.Key_Left);
        keyClick(Qt.Key_P);
        compare(asked, ["2026-12-22", "2026-12-22"]);
        compare(Router.path, "/history");
    }

    // P on a day ahead opens the plan form for it; the plan written shows in
    // the grid as planned, and is on disk.
    function test_planFromTheCalendar() {
        const now = new Date();
        const ahead = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 40);
        const id = Qt.formatDate(ahead, "yyyy-MM-dd");
        const page = openCalendar(id, "en_US");
        page.calendar.calendar.today = Qt.formatDate(now, "yyyy-MM-dd");
        page.calendar.focusSelected();
        keyClick(Qt.Key_P);
        const popup = page.planPopup;
        tryVerify(() => popup.opened);
        compare(popup.form.dateId, id);
        tryCompare(popup.form.plans, "state", "free");
        const plan = findChild(popup.contentItem, "planButton");
        plan.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryVerify(() => !popup.visible);
        settle();
        const stored = JSON.parse(Fixture.recordFile("days", id));
        compare(stored.planned, true);
        compare(stored.inOffice, true);
        tryVerify(() => cell(page, id).Accessible.name.indexOf("planned") >= 0, 5000,
                  "the grid shows the plan: " + cell(page, id).Accessible.name);
        Fixture.removeRecordFile("days", id);
    }

    // --- the figures ------------------------------------------------------------

    function test_figures() {
        const page = openCalendar("2026-03-15", "en_US");
        const view = page.calendar;
        const report = createTemporaryObject(reportsModel, testCase, {
            dayList: page.days, holidays: page.holidays, daysTarget: 40, weekdaysTarget: 60,
            selectedYear: "2026", today: testCase.today
        });
        const rows = Fixture.modelRows(report);
        const march = rows.find(row => row.monthId === "2026-03");
        verify(march);
        tryVerify(() => view.calendar.figures.length === report.columns.length - 1);
        for (let i = 1; i < report.columns.length; ++i) {
            const figure = findChild(page, "figure" + (i - 1));
            compare(figure.Accessible.name, report.columns[i] + ": " + march.cells[i]);
        }
        // Under the specified policy an absence is a recorded day too.
        compare(findChild(page, "figure0").Accessible.name, "Office Days: 2/5");
        // Another month, another row.
        keyClick(Qt.Key_PageUp);
        compare(findChild(page, "figure0").Accessible.name, "Office Days: 0/0");
        compare(findChild(page, "figuresHeading").text, "February 2026");
    }
}
