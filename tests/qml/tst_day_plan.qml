import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// Days planned ahead on the real store: the plan form by keyboard (one day,
// weekly, removal, what cannot be planned), the add-day and day pages that
// hold it, and Today on a planned day: the plan to confirm, ended by the
// confirmation or by the first change.
TestCase {
    id: testCase
    name: "DayPlan"
    width: 900
    height: 1000
    visible: true
    when: windowShown

    Component {
        id: formComponent
        PlanForm {
            width: 400
        }
    }
    Component {
        id: todayComponent
        TodayPage {
            width: testCase.width
        }
    }
    Component {
        id: addDayComponent
        AddDayPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: reportsComponent
        ReportsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: dayPageComponent
        DayPage {
            width: testCase.width
            height: testCase.height
        }
    }

    function initTestCase() {
        settle();
        tryVerify(() => !Settings.loading);
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function pad(n) {
        return (n < 10 ? "0" : "") + n;
    }

    function dayFromToday(offset) {
        const now = new Date();
        const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
        return d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate());
    }

    function isoWeekday(dateId) {
        const day = new Date(dateId + "T12:00:00").getDay();
        return day === 0 ? 7 : day;
    }

    function stored(dateId) {
        const text = Fixture.recordFile("days", dateId);
        return text === null ? null : JSON.parse(text);
    }

    function putDay(dateId, record) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify(record));
    }

    function removeDays(ids) {
        for (const id of ids) {
            if (Fixture.recordFile("days", id) !== null)
                Fixture.removeRecordFile("days", id);
        }
    }

    function plannedRecord(inOffice) {
        return { inOffice: inOffice, dayType: "work", planned: true, tasks: [], blockers: [], questions: [] };
    }

    // Space on a control that has the keyboard focus.
    function press(item) {
        item.forceActiveFocus(Qt.TabFocusReason);
        verify(item.activeFocus, item.objectName + " takes the focus");
        keyClick(Qt.Key_Space);
    }

    function makeForm(dateId) {
        const form = createTemporaryObject(formComponent, testCase);
        verify(form);
        form.open(dateId);
        tryVerify(() => form.plans.state !== "");
        return form;
    }

    function test_planOneDayByKeyboardThenRemoveIt() {
        const id = dayFromToday(2);
        removeDays([id]);
        const form = makeForm(id);
        compare(form.plans.state, "free");
        compare(findChild(form, "planState").text, "Not planned");
        // The form opens with the focus on its first choice; Tab reaches
        // the office, Space takes it.
        verify(findChild(form, "planRemoteButton").activeFocus);
        keyClick(Qt.Key_Space);
        verify(!form.inOffice);
        keyClick(Qt.Key_Tab);
        verify(findChild(form, "planOfficeButton").activeFocus);
        keyClick(Qt.Key_Space);
        verify(form.inOffice);
        verify(!findChild(form, "removePlanButton").enabled);

        press(findChild(form, "planButton"));
        settle();
        tryCompare(form.plans, "state", "office");
        compare(stored(id), plannedRecord(true));
        compare(findChild(form, "planState").text, "Planned: in the office");
        compare(findChild(form, "planMessage").text, "Planned 1 day");

        // Planned again as remote: the same record, the other office.
        press(findChild(form, "planRemoteButton"));
        press(findChild(form, "planButton"));
        settle();
        tryCompare(form.plans, "state", "remote");
        compare(stored(id), plannedRecord(false));
        compare(findChild(form, "planState").Accessible.name, "Planned: remote");

        const remove = findChild(form, "removePlanButton");
        verify(remove.enabled);
        press(remove);
        settle();
        tryCompare(form.plans, "state", "free");
        compare(stored(id), null);
    }

    function test_weeklyPlanLeavesARecordedDayAsItIs() {
        const from = dayFromToday(1);
        const ids = [];
        for (let i = 1; i <= 15; ++i)
            ids.push(dayFromToday(i));
        removeDays(ids);
        const recorded = { inOffice: false, dayType: "sick", tasks: [], blockers: [], questions: [] };
        putDay(dayFromToday(8), recorded);

        const form = makeForm(from);
        press(findChild(form, "planWeeklyBox"));
        verify(form.weekly);
        verify(findChild(form, "planWeekly").visible);
        // The date's own weekday is chosen; the day after next is added.
        compare(form.weekdays, [isoWeekday(from)]);
        const second = isoWeekday(dayFromToday(3));
        press(findChild(form, "planWeekday" + second));
        compare(form.weekdays.length, 2);
        form.untilId = dayFromToday(14);
        // Days 1, 3, 8, 10: four dates, the 8th recorded already.
        compare(form.planDates, [dayFromToday(1), dayFromToday(3), dayFromToday(8), dayFromToday(10)]);
        compare(findChild(form, "planCount").text, "4 days will be planned");

        press(findChild(form, "planButton"));
        settle();
        tryCompare(findChild(form, "planMessage"), "text", "Planned 3 days; 1 day with a record was left as it is");
        for (const offset of [1, 3, 10])
            compare(stored(dayFromToday(offset)), plannedRecord(true), "day " + offset);
        compare(stored(dayFromToday(8)), recorded);
        for (const offset of [2, 4, 9, 14])
            compare(stored(dayFromToday(offset)), null, "day " + offset);
        removeDays(ids);
    }

    Component {
        id: popupHost
        Item {
            width: 400
            height: 600
            readonly property alias popup: popup_
            PlanPopup {
                id: popup_
            }
        }
    }

    // As a calendar opens it for a day: focused, closed by Escape, and
    // closed by a plan written.
    function test_popupOpensForADate() {
        const id = dayFromToday(9);
        removeDays([id]);
        const host = createTemporaryObject(popupHost, testCase);
        const popup = host.popup;
        popup.openFor(id);
        tryVerify(() => popup.opened);
        compare(popup.form.dateId, id);
        verify(findChild(popup.contentItem, "planRemoteButton").activeFocus);
        keyClick(Qt.Key_Escape);
        tryVerify(() => !popup.visible);
        compare(stored(id), null);

        popup.openFor(id);
        tryVerify(() => popup.opened);
        tryCompare(popup.form.plans, "state", "free");
        press(findChild(popup.contentItem, "planButton"));
        settle();
        tryVerify(() => !popup.visible);
        compare(stored(id), plannedRecord(true));
        removeDays([id]);
    }

    function test_whatCannotBePlanned_data() {
        return [
            { tag: "today", offset: 0, record: false, text: "Only days after today can be planned." },
            { tag: "yesterday", offset: -1, record: false, text: "Only days after today can be planned." },
            { tag: "a recorded day ahead", offset: 5, record: true,
              text: "This day has a record of its own; it is not planned." },
        ];
    }

    function test_whatCannotBePlanned(data) {
        const id = dayFromToday(data.offset);
        removeDays([id]);
        if (data.record)
            putDay(id, { inOffice: true, tasks: [], blockers: [], questions: [] });
        const form = createTemporaryObject(formComponent, testCase);
        form.open(id);
        tryCompare(findChild(form, "planState"), "text", data.text);
        verify(!findChild(form, "planButton").enabled);
        verify(!findChild(form, "removePlanButton").enabled);
        removeDays([id]);
    }

    function test_addDayPageOffersThePlanForFutureDates() {
        Router.navigate("/history/new");
        const page = createTemporaryObject(addDayComponent, testCase);
        tryVerify(() => page.form && page.implicitHeight > 0);
        const form = findChild(page, "planForm");
        verify(form);
        page.form.date = dayFromToday(0);
        verify(findChild(page, "submitButton").visible);
        verify(!form.visible);
        const id = dayFromToday(6);
        removeDays([id]);
        page.form.date = id;
        verify(form.visible);
        compare(form.dateId, id);
        tryCompare(form.plans, "state", "free");
        press(findChild(form, "planButton"));
        settle();
        tryCompare(form.plans, "state", "office");
        compare(stored(id), plannedRecord(true));
        // Adding the day itself takes the plan's place.
        page.form.dayType = "annual-leave";
        press(findChild(page, "submitButton"));
        settle();
        tryCompare(Router, "path", "/history/" + id);
        compare(stored(id), { inOffice: true, dayType: "annual-leave", tasks: [], blockers: [], questions: [] });
        compare(page.form.error, "");
        removeDays([id]);
    }

    function test_dayPageOfAPlannedDay() {
        const id = dayFromToday(4);
        removeDays([id]);
        putDay(id, plannedRecord(false));
        Router.navigate("/history/" + id);
        const page = createTemporaryObject(dayPageComponent, testCase);
        tryVerify(() => page.editor.ready);
        settle();
        const form = findChild(page, "planForm");
        verify(form.visible);
        tryCompare(form.plans, "state", "remote");
        // Not Today: nothing to confirm here.
        verify(!findChild(page, "planConfirm").visible);
        press(findChild(form, "removePlanButton"));
        settle();
        tryCompare(Router, "path", "/history");
        compare(stored(id), null);
    }

    function useDaysTarget(days) {
        const record = { database: { url: Fixture.database } };
        if (days !== undefined)
            record.inOfficeTargetDays = days;
        Fixture.writeSettings(record);
        Settings.refreshSettings();
        tryVerify(() => Settings.settings && Settings.settings.inOfficeTargetDays === days);
        settle();
    }

    function forecastTexts(root) {
        const out = [];
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.objectName === "forecastLine" && child.visible)
                    out.push(child.Accessible.name);
                walk(child);
            }
        };
        walk(root);
        return out;
    }

    // Reports with days planned: every row and the year menu as without
    // them, and the forecast's plan line under its target's line.
    function test_reportsWithPlannedDays() {
        const plans = ["2025-03-20", "2025-03-21", "2025-04-02", "2026-01-05"];
        removeDays(plans);
        putDay("2025-03-18", { inOffice: true, dayType: "work", tasks: [], blockers: [], questions: [] });
        putDay("2025-03-17", { inOffice: false, dayType: "work", tasks: [], blockers: [], questions: [] });
        useDaysTarget(40);
        const page = createTemporaryObject(reportsComponent, testCase);
        page.report.today = "2025-03-19";
        tryVerify(() => !page.loading && page.report.shownYear === "2025");
        const rows = () => Fixture.modelRows(page.report).map(row => row.cells.join(" | "));
        const before = rows();
        const yearBefore = page.report.yearRow.cells.join(" | ");
        const yearsBefore = page.report.years;
        const row = findChild(page, "forecastRow");
        // 40 % of 31 days is 13; one office day so far; the 19th to the
        // 31st open.
        compare(forecastTexts(row), ["Days target: 12 of 13 open days needed"]);

        for (const id of plans)
            putDay(id, plannedRecord(true));
        tryVerify(() => forecastTexts(row).length === 2, 5000, "the plan line comes with the plans");
        compare(forecastTexts(row), ["Days target: 12 of 13 open days needed",
                                     "Days target, on plan: 3 of 13 office days; 10 more needed"]);
        compare(rows(), before);
        compare(page.report.yearRow.cells.join(" | "), yearBefore);
        compare(page.report.years, yearsBefore);

        removeDays(plans.concat(["2025-03-18", "2025-03-17"]));
        useDaysTarget(undefined);
    }

    function makeToday() {
        const page = createTemporaryObject(todayComponent, testCase);
        verify(page);
        tryVerify(() => page.editor && page.editor.ready);
        tryVerify(() => !page.editor.dayList.loading);
        settle();
        return page;
    }

    function test_todayConfirmsThePlan_data() {
        return [
            { tag: "office, confirmed", inOffice: true, text: "Planned: in the office", change: "confirm" },
            { tag: "remote, confirmed", inOffice: false, text: "Planned: remote", change: "confirm" },
            { tag: "office, a task added", inOffice: true, text: "Planned: in the office", change: "task" },
            { tag: "remote, to the office", inOffice: false, text: "Planned: remote", change: "office" },
        ];
    }

    function test_todayConfirmsThePlan(data) {
        const today = DayInfo.todayDateId();
        removeDays([today]);
        putDay(today, plannedRecord(data.inOffice));
        const page = makeToday();
        const editor = page.editor;
        const confirm = findChild(editor, "planConfirm");
        verify(confirm.visible);
        compare(findChild(confirm, "planText").text, data.text);
        compare(confirm.Accessible.name, data.text);
        // Not counted while planned: the office panel's days of the month
        // hold no office day of today's.
        verify(editor.figures.planned);
        verify(!editor.figures.entries.some(entry => entry.id === today));

        if (data.change === "confirm")
            press(findChild(confirm, "confirmPlanButton"));
        else if (data.change === "task")
            editor.day.add(UseDay.Tasks, "Planned work");
        else
            press(editor.officeToggle.officeButton);
        verify(!confirm.visible);
        settle();
        const record = stored(today);
        verify(!("planned" in record));
        compare(record.inOffice, data.change === "office" ? true : data.inOffice);
        compare(record.tasks.length, data.change === "task" ? 1 : 0);
        verify(!editor.figures.planned);
        verify(editor.figures.entries.some(entry => entry.id === today));
        removeDays([today]);
    }
}
