import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// What a screen reader is given of the figures: the History and Reports
// tables as tables of rows, column headers and cells with their texts, and
// the office panel's lines as texts whose colour is also said in words.
// Read through the accessibility interfaces, as the desktop's bridge reads
// them.
TestCase {
    id: testCase
    name: "Accessible"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: historyTable
        HistoryTable {
            width: 900
            mode: "both"
            rows: HistoryModel {
                days: [
                    { id: "2025-01-14", inOffice: true, taskCount: 5, completedTaskCount: 2,
                      blockerCount: 3, questionCount: 0, hasNotes: true },
                    { id: "2025-01-13", taskCount: 0, completedTaskCount: 0,
                      blockerCount: 0, questionCount: 1, hasNotes: false }
                ]
            }
        }
    }
    Component {
        id: reportTable
        ReportTable {
            id: table
            width: 900
            property ReportsModel report: ReportsModel {
                selectedYear: "2025"
                daysTarget: 7
                weekdaysTarget: 0
                days: [
                    { id: "2025-02-03", inOffice: true },
                    { id: "2025-02-04", inOffice: true },
                    { id: "2025-01-06", inOffice: true }
                ]
            }
            columns: report.columns
            rows: report
            yearRow: report.yearRow
        }
    }
    Component {
        id: officePanel
        OfficePanel {
            figures: ({
                title: "In Office \u00b7 January 2025",
                rows: [
                    { name: "Office days", value: "3", tone: "", divider: false },
                    { name: "", value: "", tone: "", divider: true },
                    { name: "Days due", value: "2", tone: "due", divider: false },
                    { name: "Weekdays due", value: "0", tone: "met", divider: false }
                ],
                forecast: []
            })
        }
    }

    function initTestCase() {
        // Turns accessibility on before any item below is made.
        Fixture.accessibleTree(testCase);
    }

    // The shown nodes under `node` (itself included) with the role, in tree
    // order.
    function nodesOf(node, role) {
        if (node.invisible)
            return [];
        let found = node.role === role ? [node] : [];
        for (const child of node.children)
            found = found.concat(nodesOf(child, role));
        return found;
    }

    function names(nodes) {
        return nodes.map(node => node.name);
    }

    function test_historyTableHasHeadersRowsAndCells() {
        const table = createTemporaryObject(historyTable, testCase);
        waitForRendering(table);
        const tree = Fixture.accessibleTree(table);
        compare(tree.role, "Table");
        compare(tree.name, "Days");
        const rows = nodesOf(tree, "Row");
        compare(rows.length, 3);
        compare(names(nodesOf(rows[0], "ColumnHeader")),
                ["Date", "Location", "Tasks", "Blockers", "Questions", "Notes"]);
        // The rows are named by the whole date, no emoji, with the figures
        // in words as the description.
        compare(rows[1].name, "Tuesday, January 14, 2025");
        compare(rows[1].description, "Office, 2 of 5 tasks completed, 3 blockers, no questions, notes");
        compare(names(nodesOf(rows[1], "Cell")),
                ["Tuesday, January 14, 2025", "Office", "2/5", "3", "none", "Notes"]);
        compare(rows[2].name, "Monday, January 13, 2025");
        compare(names(nodesOf(rows[2], "Cell")),
                ["Monday, January 13, 2025", "Remote", "none", "none", "1", "No notes"]);
        // The delete button of each row is a named button inside it.
        compare(names(nodesOf(rows[1], "Button")), ["Delete day"]);
    }

    function test_reportTableSaysWhatItsColoursSay() {
        const table = createTemporaryObject(reportTable, testCase);
        waitForRendering(table);
        const tree = Fixture.accessibleTree(table);
        compare(tree.role, "Table");
        const rows = nodesOf(tree, "Row");
        // Header, February, January, the year.
        compare(rows.length, 4);
        const headers = names(nodesOf(rows[0], "ColumnHeader"));
        compare(headers, table.columns);
        const due = headers.indexOf("Days Due");
        verify(due > 0);
        const february = nodesOf(rows[1], "Cell");
        const februaryRow = findChild(table, "monthRow2025-02");
        compare(names(february), februaryRow.cells);
        compare(february[0].name, "February 2025");
        compare(february[due].name, "0");
        // A due cell says its state, as its colour does, then its formula.
        compare(february[due].description, "met, 2 target days − 2 office days = 0");
        const january = nodesOf(rows[2], "Cell");
        const januaryRow = findChild(table, "monthRow2025-01");
        compare(january[0].name, "January 2025");
        compare(names(january), januaryRow.cells);
        verify(january[due].name !== "0");
        compare(january[due].description, "due, 3 target days − 1 office day = 2");
        // The other figures carry their formula alone, the month's name
        // nothing.
        compare(january[0].description, "");
        compare(january[headers.indexOf("Target Days")].description, "7 % of 31 calendar days = 2.17, rounded up to 3");
        compare(january.map(cell => cell.description).slice(1, due),
                januaryRow.descriptions.slice(1, due));
        compare(names(nodesOf(rows[3], "Cell")), table.yearRow.cells);
        compare(rows[3].name, table.yearRow.label);
    }

    function test_officePanelLinesAreReadable() {
        const panel = createTemporaryObject(officePanel, testCase);
        panel.open();
        tryVerify(() => panel.opened);
        const tree = Fixture.accessibleTree(panel.contentItem);
        compare(tree.role, "Grouping");
        compare(tree.name, "In Office \u00b7 January 2025");
        compare(names(nodesOf(tree, "Heading")), ["In Office \u00b7 January 2025"]);
        const lines = nodesOf(tree, "StaticText");
        compare(names(lines), ["Office days: 3", "Days due: 2", "Weekdays due: 0"]);
        compare(lines.map(line => line.description), ["", "due", "met"]);
        compare(nodesOf(tree, "Separator").length, 1);
    }
}
