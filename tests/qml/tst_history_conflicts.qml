import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// Copies left by a sync client and a half-synced file in the days folder:
// History says so above its table and counts each date once, and the
// review settles a day on disk.
TestCase {
    id: testCase
    name: "HistoryConflicts"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    readonly property string copyId: "2025-01-09.sync-conflict-20250110-101010-ABCDEFG"

    Component {
        id: historyPage
        HistoryPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: conflictsPage
        ConflictsPage {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: dayList
        UseDays {}
    }
    Component {
        id: reportsPage
        ReportsPage {
            width: testCase.width
            height: testCase.height
        }
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function findChild(parent, name) {
        if (!parent)
            return null;
        if (parent.objectName === name)
            return parent;
        const kids = parent.children || [];
        for (let i = 0; i < kids.length; ++i) {
            const found = findChild(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    function record(office, notes) {
        return JSON.stringify({ blockers: [], dayType: "work", inOffice: office, notes: notes,
                                questions: [], tasks: [] }, null, 2);
    }

    // Empties the days folder, copies and damaged files included.
    function clearDays() {
        const list = createTemporaryObject(dayList, testCase);
        tryVerify(() => !list.loading);
        for (const day of Fixture.modelRows(list.days))
            list.deleteDay(day.dateId);
        for (const day of list.conflictDays) {
            for (const copy of day.copyIds)
                list.deleteDay(copy);
        }
        for (const file of list.unreadableFiles)
            list.deleteDay(file.file.replace(/\.json$/, ""));
        settle();
    }

    function init() {
        settle();
        clearDays();
        Fixture.writeRecordFile("days", "2025-01-09", record(true, "From the desk"));
        Fixture.writeRecordFile("days", copyId, record(false, "From the laptop"));
        Fixture.writeRecordFile("days", "2025-01-08", record(true, ""));
        Fixture.writeRecordFile("days", "2025-01-31", "{\"blockers\": [], \"dayType\": \"wo");
    }

    function cleanup() {
        clearDays();
    }

    function test_historyNamesWhatItLeavesOut() {
        const page = createTemporaryObject(historyPage, testCase);
        tryVerify(() => page.view === "list");
        // One row per date: the copy and the damaged file are not rows.
        compare(page.history.shownCount, 2);
        const notice = page.syncNotice;
        tryVerify(() => notice.shown);
        compare(findChild(notice, "syncConflictText").text, "1 day has conflicting copies");
        compare(findChild(notice, "syncUnreadableText").text, "1 record file could not be read");
        verify(findChild(notice, "syncUnreadableFile") === null);
        mouseClick(findChild(notice, "syncDetailsButton"));
        tryVerify(() => findChild(notice, "syncUnreadableFile") !== null);
        compare(findChild(notice, "syncUnreadableFile").text, "2025-01-31.json");
        verify(findChild(notice, "syncUnreadableReason").text.startsWith("Failed to parse JSON: "));
        const review = findChild(notice, "syncReviewButton");
        verify(review.visible && review.enabled);
        // Not a double click with the Details click before it.
        wait(Qt.styleHints.mouseDoubleClickInterval + 50);
        mouseClick(review, review.width / 2, review.height / 2);
        compare(Router.path, "/history/conflicts");
    }

    // Each day's versions are a table for a screen reader: a row per
    // version named by its file, cells that say what they hold.
    function test_versionsAreReadAsATable() {
        Fixture.accessibleTree(testCase);  // accessibility on before the page is made
        const page = createTemporaryObject(conflictsPage, testCase);
        tryVerify(() => !page.review.loading && page.review.days.length === 1);
        const day = findChild(page, "conflictDay_2025-01-09");
        const versions = findChild(day, "version_" + page.review.days[0].versions[0].id).parent;
        const tree = Fixture.accessibleTree(versions);
        compare(tree.role, "Table");
        verify(tree.name.startsWith("Versions of "));
        const rows = tree.children.filter(node => node.role === "Row");
        compare(rows.map(row => row.name).sort(), ["2025-01-09.json", copyId + ".json"].sort());
        for (const row of rows) {
            const cells = row.children.filter(node => node.role === "Cell").map(node => node.name);
            const notes = row.name === "2025-01-09.json" ? "From the desk" : "From the laptop";
            verify(cells.indexOf(row.name) === 0, cells);
            verify(cells.indexOf("Notes: " + notes) > 0, cells);
            verify(cells.indexOf("Tasks: \u2014") > 0, cells);
            compare(row.children.filter(node => node.role === "Button").map(node => node.name), ["Keep this version"]);
        }
    }

    function test_mergeSettlesTheDayOnDisk() {
        const page = createTemporaryObject(conflictsPage, testCase);
        tryVerify(() => !page.review.loading && page.review.days.length === 1);
        const day = findChild(page, "conflictDay_2025-01-09");
        verify(day !== null);
        const asked = Fixture.questionTitles().length;
        mouseClick(findChild(day, "mergeButton"));
        tryVerify(() => Fixture.questionTitles().length === asked + 1);
        compare(Fixture.questionTitles()[asked], "Merge");
        // Nothing happens before the answer.
        verify(Fixture.recordFile("days", copyId) !== null);
        verify(Fixture.answerQuestion(true));
        tryVerify(() => Fixture.recordFile("days", copyId) === null);
        settle();
        const merged = JSON.parse(Fixture.recordFile("days", "2025-01-09"));
        compare(merged.notes, "From the desk\n\nFrom the laptop");
        compare(merged.inOffice, true);
        tryVerify(() => page.review.days.length === 0);
        tryVerify(() => findChild(page, "conflictsEmptyText").visible);
    }

    function test_questionsCountTheVersions_data() {
        return [
            { tag: "one copy", copies: 1,
              merge: "Put the tasks, blockers, questions and notes of both versions into the day's record and delete the copy?",
              keepOwn: "Keep the day's own record and delete its other version?",
              keepCopy: "Make " + copyId + ".json the record of this day and delete the other version?" },
            { tag: "two copies", copies: 2,
              merge: "Put the tasks, blockers, questions and notes of all 3 versions into the day's record and delete the copies?",
              keepOwn: "Keep the day's own record and delete its 2 other versions?",
              keepCopy: "Make " + copyId + ".json the record of this day and delete the other versions?" }
        ];
    }

    // Each question names the versions as they are counted: "both" for
    // two, one "other version" beside the one kept.
    function test_questionsCountTheVersions(data) {
        if (data.copies > 1)
            Fixture.writeRecordFile("days", "2025-01-09 (conflicted copy 2025-01-10 101010)", record(false, "Third"));
        const page = createTemporaryObject(conflictsPage, testCase);
        tryVerify(() => !page.review.loading && page.review.days.length === 1);
        const versions = page.review.days[0].versions;
        compare(versions.length, data.copies + 1);
        const day = findChild(page, "conflictDay_2025-01-09");
        const asked = Fixture.questionMessages().length;
        mouseClick(findChild(day, "mergeButton"));
        tryVerify(() => Fixture.questionMessages().length === asked + 1);
        verify(Fixture.answerQuestion(false));
        const own = versions.find(version => version.isDayRecord);
        const copy = versions.find(version => version.file === copyId + ".json");
        for (const version of [own, copy]) {
            const keep = findChild(findChild(day, "version_" + version.id), "keepButton");
            mouseClick(keep);
            tryVerify(() => Fixture.questionMessages().length === asked + 1 + (version === own ? 1 : 2));
            verify(Fixture.answerQuestion(false));
        }
        compare(Fixture.questionMessages().slice(asked), [data.merge, data.keepOwn, data.keepCopy]);
        verify(Fixture.recordFile("days", copyId) !== null, "a No deletes nothing");
    }

    // January 2025: ten days, six in the office, with copies of three days
    // (one of a day without its own record) and a half-synced file: the
    // report counts each date once.
    function test_reportsCountEachDateOnce() {
        clearDays();
        const office = { "02": true, "03": true, "04": true, "06": true, "07": true, "08": true,
                         "09": false, "10": false, "13": false, "14": false };
        for (const day in office)
            Fixture.writeRecordFile("days", "2025-01-" + day, record(office[day], ""));
        Fixture.writeRecordFile("days", copyId, record(true, ""));
        Fixture.writeRecordFile("days", "2025-01-10 (conflicted copy 2025-01-11 101010)", record(true, ""));
        Fixture.writeRecordFile("days", "2025-01-16 (Laptop's conflicted copy 2025-01-17)", record(true, ""));
        Fixture.writeRecordFile("days", "2025-01-31", "{\"blockers\": [], \"dayType\": \"wo");
        const page = createTemporaryObject(reportsPage, testCase);
        tryVerify(() => !page.loading && page.report.shownYear === "2025");
        const january = findChild(page, "monthRow2025-01");
        verify(january !== null);
        compare(findChild(january, "cell1").text, "6/10");
    }
}
