import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Reports screen under the attendance policy, on the real store: the
// same month counted as specified and over working days, the quarters'
// rows, the weekly target's column and line, and the formulas behind the
// figures in tooltips and in what a screen reader is told.
//
// The month is January 2025 with targets of 40 % and 60 %: ten recorded
// days, six of them in the office (five weekdays and Saturday the 4th), the
// 13th a sick day; the 1st and the 20th are public holidays.
TestCase {
    id: testCase
    name: "ReportsPolicy"
    width: 1100
    height: 800
    visible: true
    when: windowShown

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
        id: holidayList
        UseHolidays {}
    }

    readonly property var office: ["2025-01-02", "2025-01-03", "2025-01-04", "2025-01-06", "2025-01-07", "2025-01-08"]
    readonly property var remote: ["2025-01-09", "2025-01-10", "2025-01-14"]

    function settle() {
        tryVerify(() => Fixture.storeIdle);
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
        seedMonth();
    }

    function dayFile(dateId, inOffice, dayType) {
        Fixture.writeRecordFile("days", dateId, JSON.stringify({
            blockers: [], dayType: dayType || "work", inOffice: inOffice, questions: [], tasks: []
        }));
    }

    function seedMonth() {
        for (const dateId of office)
            dayFile(dateId, true);
        for (const dateId of remote)
            dayFile(dateId, false);
        dayFile("2025-01-13", false, "sick");
        Fixture.writeRecordFile("holidays", "2025-01-01", JSON.stringify({ name: "New Year's Day" }));
        Fixture.writeRecordFile("holidays", "2025-01-20", JSON.stringify({ name: "Civic Day" }));
    }

    function usePolicy(basis, perWeek) {
        Fixture.writeRecordFile("policy", "attendance", JSON.stringify({ basis: basis, officeDaysPerWeek: perWeek }));
    }

    // The page with "today" on Wednesday 15 January 2025.
    function makePage() {
        const page = createTemporaryObject(reportsPage, testCase);
        verify(page);
        page.report.today = "2025-01-15";
        tryVerify(() => !page.loading, 5000, "the list arrives");
        tryVerify(() => page.report.shownYear === "2025");
        page.Window.window.update();
        waitForRendering(page);
        return page;
    }

    function child(root, name) {
        const item = findChild(root, name);
        verify(item, "no item " + name);
        return item;
    }

    function headerTexts(page) {
        const header = child(page, "reportHeader");
        const texts = [];
        for (let i = 0; i < header.children.length; ++i)
            if (header.children[i].text !== undefined)
                texts.push(header.children[i].text);
        return texts;
    }

    function cellTexts(row) {
        const texts = [];
        for (let i = 0; findChild(row, "cell" + i); ++i)
            texts.push(findChild(row, "cell" + i).text);
        return texts;
    }

    function nodesOf(node, role) {
        let found = node.role === role ? [node] : [];
        for (const child of node.children)
            found = found.concat(nodesOf(child, role));
        return found;
    }

    // --- tests -------------------------------------------------------------

    function test_basis_data() {
        const columns = ["Month", "Office Days", "% of Days", "Target Days", "Days Due",
                         "% of Weekdays", "Target Weekdays", "Weekdays Due"];
        return [
            // As specified the holidays change nothing and the sick day is a
            // recorded day away from the office.
            { tag: "as specified, no record", basis: null, columns: columns,
              cells: ["January 2025", "6/10", "60.0%", "13", "7", "21.7%", "14", "9"],
              targetDays: "40 % of 31 calendar days = 12.4, rounded up to 13",
              share: "6 office days as a share of the 10 recorded days" },
            { tag: "as specified, chosen", basis: "specified", columns: columns,
              cells: ["January 2025", "6/10", "60.0%", "13", "7", "21.7%", "14", "9"],
              targetDays: "40 % of 31 calendar days = 12.4, rounded up to 13",
              share: "6 office days as a share of the 10 recorded days" },
            // Over working days: 31 − 2 holidays − 1 absence day = 28 days,
            // 23 − 3 = 20 weekdays; the sick day is not a recorded day.
            { tag: "working days", basis: "workingDays", columns: columns,
              cells: ["January 2025", "6/9", "66.7%", "12", "6", "25.0%", "12", "7"],
              targetDays: "40 % of 28 days (31 calendar days \u2212 2 holidays \u2212 1 absence day) = 11.2, rounded up to 12",
              share: "6 office days as a share of the 9 recorded days (1 absence day left out)" }
        ];
    }

    // The month's cells as the policy counts them, each figure's formula
    // as its tooltip and, after its state, its accessible description.
    function test_basis(data) {
        if (data.basis)
            usePolicy(data.basis, 0);
        const page = makePage();
        compare(headerTexts(page), data.columns);
        const row = child(page, "monthRow2025-01");
        compare(cellTexts(row), data.cells);
        const model = Fixture.modelRows(page.report)[0];
        compare(model.cells, data.cells);
        compare(model.descriptions[3], data.targetDays);
        compare(model.descriptions[2], data.share);
        verify(!child(page, "policyNotice").visible);

        // Under the pointer the target's formula shows.
        const target = child(row, "cell3");
        const tip = child(target, "formulaTooltip");
        compare(tip.text, data.targetDays);
        verify(!tip.opened);
        mouseMove(target, target.width / 2, target.height / 2);
        tryVerify(() => tip.opened, 3000, "the tooltip opens");
        tryVerify(() => tip.box.opacity === 1, 3000);
        const tipText = findChild(tip.box, "tooltipText");
        compare(tipText.text, data.targetDays);
        mouseMove(page, 5, page.height - 5);
        tryVerify(() => !tip.opened);

        // A screen reader is told the same; a due cell first says "due".
        const tree = Fixture.accessibleTree(child(page, "reportTable"));
        const january = nodesOf(tree, "Row").find(node => node.name === "January 2025");
        verify(january, "January's row");
        const cells = nodesOf(january, "Cell");
        compare(cells.map(cell => cell.name), data.cells);
        compare(cells[3].description, data.targetDays);
        compare(cells[2].description, data.share);
        compare(cells[4].description, "due, " + model.descriptions[4]);
        verify(model.descriptions[4] !== "", "the due figure has a formula");
        compare(cells[0].description, "");
    }

    // Each quarter with records, newest first, between the months and the
    // year, with the same columns; the year is their sum.
    function test_quarters() {
        dayFile("2025-02-03", true);
        dayFile("2025-04-01", true);
        dayFile("2025-04-02", false);
        const page = makePage();
        const second = child(page, "quarterRow2025-Q2");
        const first = child(page, "quarterRow2025-Q1");
        const year = child(page, "yearRow");
        const april = child(page, "monthRow2025-04");
        const y = item => item.mapToItem(null, 0, 0).y;
        verify(y(april) < y(second), "under the months");
        verify(y(second) < y(first), "newest first");
        verify(y(first) < y(year), "above the year");
        compare(cellTexts(first)[0], "Q1 2025");
        compare(cellTexts(second)[0], "Q2 2025");
        compare(cellTexts(first)[1], "7/11");
        compare(cellTexts(second)[1], "1/2");
        compare(cellTexts(year)[1], "8/13");
        compare(cellTexts(first).length, headerTexts(page).length);
        compare(cellTexts(first), page.report.quarterRows[1].cells);
        // A due cell of a quarter is coloured as a month's is.
        compare(child(first, "cell4").color, Number(cellTexts(first)[4]) > 0 ? Style.amber600 : Style.green600);
        // Sums in medium weight.
        compare(child(first, "cell1").font.weight, Font.Medium);

        const tree = Fixture.accessibleTree(child(page, "reportTable"));
        const rows = nodesOf(tree, "Row").filter(node => nodesOf(node, "Cell").length > 0);
        compare(rows.map(node => node.name),
                ["April 2025", "February 2025", "January 2025", "Q2 2025", "Q1 2025", "Year to date"]);
        const quarterCells = nodesOf(rows[4], "Cell");
        compare(quarterCells[3].description, page.report.quarterRows[1].descriptions[3]);
        verify(quarterCells[3].description !== "");
    }

    // A weekly target adds "Weeks Met" and this week's line under the
    // table, once, with its formula; also without monthly targets.
    function test_weeklyTarget_data() {
        const label = "Forecast \u00b7 " + DayFormat.monthYear("2025-01-15");
        return [
            { tag: "with the monthly targets", days: 40, weekdays: 60, label: label },
            { tag: "alone", days: 0, weekdays: 0, label: label }
        ];
    }

    function test_weeklyTarget(data) {
        Fixture.writeSettings({ database: { url: Fixture.database }, inOfficeTargetDays: data.days,
                                inOfficeTargetWeekdays: data.weekdays });
        Settings.refreshSettings();
        settle();
        usePolicy("workingDays", 3);
        const page = makePage();
        const columns = headerTexts(page);
        compare(columns[columns.length - 1], "Weeks Met");
        const row = child(page, "monthRow2025-01");
        compare(cellTexts(row)[columns.length - 1], page.report.data(page.report.index(0, 0), ReportsModel.WeeksMetRole)
                + "/" + page.report.data(page.report.index(0, 0), ReportsModel.WeeksRole));

        // This week: Monday the 13th is a sick day, so the week asks for
        // 3 − 1 = 2 office days, none of them there yet.
        verify(page.report.weekDue !== null);
        compare(page.report.weekDue.text, "2 more office days this week");
        const forecast = child(page, "forecastRow");
        verify(forecast.visible);
        compare(child(forecast, "forecastLabel").text, data.label);
        compare(forecast.Accessible.name, data.label);
        const lines = [];
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const line = item.children[i];
                if (line.objectName === "weekDueLine" || line.objectName === "forecastLine") {
                    if (line.visible)
                        lines.push(line);
                } else {
                    walk(line);
                }
            }
        };
        walk(forecast);
        const week = lines.filter(line => line.line === "2 more office days this week");
        compare(week.length, 1, "the week's line once");
        compare(week[0].color, Style.amber600);
        compare(week[0].Accessible.description, page.report.weekDue.description);
        verify(week[0].Accessible.description !== "", "the week's due figure has a formula");
        const tip = child(week[0], "forecastTooltip");
        mouseMove(week[0], 5, week[0].height / 2);
        tryVerify(() => tip.opened, 3000);
        compare(tip.text, page.report.weekDue.description);
        mouseMove(page, 5, page.height - 5);
    }

    // A policy record that cannot be followed: the figures as specified,
    // and a notice that says why.
    function test_notice() {
        Fixture.writeRecordFile("policy", "attendance", "{\"basis\": \"quarterly\"}");
        const page = makePage();
        const notice = child(page, "policyNotice");
        verify(notice.visible);
        compare(notice.text, page.report.notice);
        verify(notice.text.indexOf("quarterly") >= 0, notice.text);
        compare(notice.Accessible.role, Accessible.AlertMessage);
        compare(cellTexts(child(page, "monthRow2025-01")), ["January 2025", "6/10", "60.0%", "13", "7", "21.7%", "14", "9"]);
    }
}
