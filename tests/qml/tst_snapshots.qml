import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// "Restore from a snapshot…" on the Settings screen, with the real store
// and snapshots in the fixture's state folder: the list, the preview of
// what would change, and a restore that writes the records back and keeps
// what it replaced in a snapshot of its own.
TestCase {
    id: testCase
    name: "Snapshots"
    width: 800
    height: 1500
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: Style.background
    }

    Component {
        id: pageComponent
        SettingsPage {
            width: testCase.width
            height: testCase.height
        }
    }

    readonly property string morning: '{"dayType": "work", "inOffice": true, "notes": "morning", "tasks": [], "blockers": [], "questions": []}'
    readonly property string evening: '{"dayType": "sick", "inOffice": false, "notes": "evening", "tasks": [], "blockers": [], "questions": []}'

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function openPanel() {
        const page = createTemporaryObject(pageComponent, testCase);
        verify(page);
        tryCompare(page, "ready", true);
        settle();
        const button = findChild(page, "restoreSnapshotButton");
        verify(button);
        mouseClick(button);
        const section = findChild(page, "snapshotSection");
        tryVerify(() => section.restore !== null && !section.restore.loading);
        return { page: page, restore: section.restore };
    }

    // Every test starts without snapshots and without day records.
    function init() {
        Fixture.clearSnapshots();
        for (const id of ["2025-03-13", "2025-03-14"])
            Fixture.removeRecordFile("days", id);
    }

    function reasons(restore) {
        return Fixture.modelRows(restore.snapshots).map(row => row.reasonText);
    }

    function test_noSnapshots() {
        const opened = openPanel();
        compare(opened.restore.snapshots.count, 0);
        verify(findChild(opened.page, "noSnapshots").visible);
        verify(!findChild(opened.page, "restoreButton").enabled);
    }

    function test_previewAndRestore() {
        Fixture.writeRecordFile("days", "2025-03-14", morning);
        Fixture.writeRecordFile("days", "2025-03-13", morning);
        verify(Fixture.takeSnapshot("import", ["2025-03-14", "2025-03-13"]) !== "");
        Fixture.writeRecordFile("days", "2025-03-14", evening);
        Fixture.removeRecordFile("days", "2025-03-13");

        const opened = openPanel();
        const restore = opened.restore;
        compare(reasons(restore), ["Before an import from the previous day"]);
        const row = findChild(opened.page, "snapshotRow0");
        verify(row);
        compare(row.contentText, "2 records");
        mouseClick(row);
        compare(restore.selected, Fixture.modelRows(restore.snapshots)[0].name);
        verify(row.Accessible.checked);
        tryCompare(restore, "previewing", false);
        // Both differ; what each row says, in the snapshot's order.
        compare(Fixture.modelRows(restore.changes).map(change => change.title + " " + change.statusText),
                ["Friday, March 14, 2025 Changed since", "Thursday, March 13, 2025 Deleted since"]);
        compare(findChild(opened.page, "previewHeading").text, "A restore would change:");
        verify(findChild(opened.page, "changeRow1").visible);

        const restoreButton = findChild(opened.page, "restoreButton");
        verify(restoreButton.enabled);
        mouseClick(restoreButton);
        tryCompare(restore, "busy", false);
        settle();

        compare(JSON.parse(Fixture.recordFile("days", "2025-03-14")), JSON.parse(morning));
        compare(JSON.parse(Fixture.recordFile("days", "2025-03-13")), JSON.parse(morning));
        tryCompare(restore, "restored", 2);
        compare(findChild(opened.page, "restoreResult").text,
                "2 records restored. The records as they were before are in a new snapshot.");
        // The restore kept what it replaced; the preview now finds nothing.
        tryVerify(() => reasons(restore).indexOf("Before a restore from a snapshot") >= 0);
        tryCompare(restore, "previewing", false);
        compare(restore.changes.count, 0);
        compare(findChild(opened.page, "previewHeading").text,
                "Nothing would change: the records are as in this snapshot.");
        verify(!restoreButton.enabled);
    }

    function test_restoreOfTheRestoreTakesTheChangeBack() {
        Fixture.writeRecordFile("days", "2025-03-14", morning);
        verify(Fixture.takeSnapshot("merge", ["2025-03-14"]) !== "");
        Fixture.writeRecordFile("days", "2025-03-14", evening);

        const opened = openPanel();
        const restore = opened.restore;
        mouseClick(findChild(opened.page, "snapshotRow0"));
        tryCompare(restore, "previewing", false);
        mouseClick(findChild(opened.page, "restoreButton"));
        tryCompare(restore, "busy", false);
        settle();
        compare(JSON.parse(Fixture.recordFile("days", "2025-03-14")), JSON.parse(morning));

        // The snapshot the restore took holds the evening's record.
        tryVerify(() => reasons(restore).indexOf("Before a restore from a snapshot") >= 0);
        const rows = Fixture.modelRows(restore.snapshots);
        const taken = rows.find(row => row.reasonText === "Before a restore from a snapshot");
        restore.select(taken.name);
        tryCompare(restore, "previewing", false);
        compare(restore.changes.count, 1);
        restore.restore();
        tryCompare(restore, "busy", false);
        settle();
        compare(JSON.parse(Fixture.recordFile("days", "2025-03-14")), JSON.parse(evening));
    }

    function test_keyboard() {
        Fixture.writeRecordFile("days", "2025-03-14", morning);
        verify(Fixture.takeSnapshot("import", ["2025-03-14"]) !== "");
        const opened = openPanel();
        const row = findChild(opened.page, "snapshotRow0");
        row.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Space);
        tryVerify(() => opened.restore.selected !== "");
        verify(row.chosen);
        mouseClick(findChild(opened.page, "closeSnapshotsButton"));
        tryCompare(findChild(opened.page, "snapshotSection"), "restore", null);
    }
}
