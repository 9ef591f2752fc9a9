import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// How the office targets are counted, in the Settings screen's In Office
// section, on the real store: the basis, the weekly target, their record
// (policy/attendance), the examples of each basis on the current month and
// a record that cannot be followed.
TestCase {
    id: testCase
    name: "SettingsPolicy"
    width: 800
    height: 1400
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

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function init() {
        Fixture.writeSettings({ database: { url: Fixture.database }, inOfficeTargetDays: 40, inOfficeTargetWeekdays: 60 });
        Settings.refreshSettings();
        settle();
        if (Fixture.recordFile("policy", "attendance") !== null)
            Fixture.removeRecordFile("policy", "attendance");
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase);
        verify(page);
        tryCompare(page, "ready", true);
        tryVerify(() => !page.policy.loading);
        settle();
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

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    function storedPolicy() {
        const text = Fixture.recordFile("policy", "attendance");
        return text === null ? null : JSON.parse(text);
    }

    // --- tests -------------------------------------------------------------

    // Nothing stored: "As specified" is the choice, no weekly target; both
    // bases show their example on the current month, the chosen one in the
    // text colour; captions line up with the targets' fields.
    function test_default() {
        const page = makePage();
        const section = child(page, "policySection");
        const specified = child(section, "basis_specified");
        const working = child(section, "basis_workingDays");
        compare(specified.text, "As specified");
        compare(working.text, "Working days");
        verify(specified.highlighted);
        verify(!working.highlighted);
        compare(child(section, "basisCaption").text, "Counted over");
        compare(child(section, "weeklyCaption").text, "Weekly target");
        compare(child(section, "weeklyTrailing").text, "office days a week");
        const weekly = child(section, "officeDaysPerWeek");
        compare(weekly.text, "");
        compare(weekly.placeholderText, "None");
        verify(!child(section, "policyProblem").visible);

        // The examples are the policy's own lines for this month.
        tryVerify(() => page.policyExamples.specified !== "" && page.policyExamples.workingDays !== "", 5000,
                  "the examples are worked out");
        const first = child(section, "example_specified");
        const second = child(section, "example_workingDays");
        compare(first.text, "As specified \u2014 " + page.policyExamples.specified);
        compare(second.text, "Working days \u2014 " + page.policyExamples.workingDays);
        compare(first.color, Style.foreground);
        compare(second.color, Style.mutedForeground);
        compare(specified.Accessible.description, page.policyExamples.specified);
        compare(working.Accessible.description, page.policyExamples.workingDays);

        // One column of captions: the fields of the targets, the basis and
        // the weekly target start at one x, every caption on one line.
        const x = item => item.mapToItem(null, 0, 0).x;
        compare(x(child(section, "basisChoice")), x(child(page, "inOfficeTargetDays")));
        compare(x(weekly), x(child(page, "inOfficeTargetDays")));
        for (const name of ["basisCaption", "weeklyCaption"])
            compare(child(section, name).lineCount, 1, name);
        compare(child(child(page, "inOfficeTargetWeekdaysRow"), "caption").lineCount, 1);
        settle();
        compare(storedPolicy(), null, "looking writes nothing");
    }

    // A click on a basis highlights it at once and stores it with the
    // weekly target as it is; the other basis back again the same way.
    function test_chooseBasis() {
        const page = makePage();
        const section = child(page, "policySection");
        const working = child(section, "basis_workingDays");
        click(working);
        verify(working.highlighted);
        verify(!child(section, "basis_specified").highlighted);
        settle();
        compare(storedPolicy(), { basis: "workingDays", officeDaysPerWeek: 0 });
        tryCompare(page.policy, "basis", "workingDays");
        compare(child(section, "example_workingDays").color, Style.foreground);
        compare(child(section, "example_specified").color, Style.mutedForeground);

        click(child(section, "basis_specified"));
        settle();
        compare(storedPolicy(), { basis: "specified", officeDaysPerWeek: 0 });
        verify(child(section, "basis_specified").highlighted);
    }

    function test_weeklyTarget_data() {
        return [
            { tag: "3 by Enter", typed: "3", enter: true, shown: "3", stored: 3 },
            { tag: "5 by focus loss", typed: "5", enter: false, shown: "5", stored: 5 },
            { tag: "7, the whole week", typed: "7", enter: true, shown: "7", stored: 7 },
            { tag: "0 is none", typed: "0", enter: true, shown: "", stored: 0, from: 2 },
            { tag: "emptied is none", typed: "", enter: false, shown: "", stored: 0, from: 4 },
            { tag: "8 is not taken", typed: "8", enter: true, shown: "", stored: null },
            { tag: "letters are not taken", typed: "x", enter: true, shown: "", stored: null },
            { tag: "one digit only", typed: "34", enter: true, shown: "3", stored: 3 }
        ];
    }

    // The weekly target: one digit from 0 to 7 or nothing, stored when the
    // field is left (also by Enter) with the basis as it is; 0 and nothing
    // are no weekly target and show as the empty field.
    function test_weeklyTarget(data) {
        if (data.from !== undefined)
            Fixture.writeRecordFile("policy", "attendance",
                                    JSON.stringify({ basis: "workingDays", officeDaysPerWeek: data.from }));
        const page = makePage();
        const section = child(page, "policySection");
        const field = child(section, "officeDaysPerWeek");
        compare(field.text, data.from !== undefined ? String(data.from) : "");
        mouseClick(field);
        verify(field.activeFocus);
        field.selectAll();
        keyClick(Qt.Key_Delete);
        typeText(data.typed);
        if (data.enter)
            keyClick(Qt.Key_Return);
        else
            mouseClick(child(page, "inOfficeTargetDays"));
        verify(!field.activeFocus);
        compare(field.text, data.shown);
        settle();
        const basis = data.from !== undefined ? "workingDays" : "specified";
        if (data.stored === null)
            compare(storedPolicy(), null, "nothing to store");
        else
            compare(storedPolicy(), { basis: basis, officeDaysPerWeek: data.stored });
        compare(page.policy.officeDaysPerWeek, data.stored ?? 0);
        compare(field.text, data.shown, "the text stays as shown once the policy is read again");
    }

    // The choice made in one place shows in another Settings screen made
    // afterwards, and the stored weekly target fills the field.
    function test_storedChoiceIsShown() {
        Fixture.writeRecordFile("policy", "attendance", JSON.stringify({ basis: "workingDays", officeDaysPerWeek: 3 }));
        const page = makePage();
        const section = child(page, "policySection");
        verify(child(section, "basis_workingDays").highlighted);
        compare(child(section, "officeDaysPerWeek").text, "3");
    }

    function test_unfollowedRecord_data() {
        return [
            { tag: "not an object", text: "[1, 2]" },
            { tag: "a basis of a newer version", text: "{\"basis\": \"quarterly\", \"officeDaysPerWeek\": 3}" },
            { tag: "a count beyond the week", text: "{\"basis\": \"workingDays\", \"officeDaysPerWeek\": 9}" },
            { tag: "not JSON", text: "{\"basis\": " }
        ];
    }

    // A record that cannot be followed: the notice says why, the targets
    // count as specified, and choosing again writes a record that can.
    function test_unfollowedRecord(data) {
        Fixture.writeRecordFile("policy", "attendance", data.text);
        const page = makePage();
        const section = child(page, "policySection");
        const problem = child(section, "policyProblem");
        tryVerify(() => problem.visible);
        compare(problem.text, page.policy.problem);
        verify(problem.text.endsWith("so the office figures are counted as specified."), problem.text);
        compare(problem.Accessible.role, Accessible.AlertMessage);
        compare(problem.color, Style.destructive);
        verify(child(section, "basis_specified").highlighted);
        compare(child(section, "officeDaysPerWeek").text, "");
        settle();
        compare(Fixture.recordFile("policy", "attendance"), data.text, "left as it is until a choice is made");

        click(child(section, "basis_workingDays"));
        settle();
        compare(storedPolicy().basis, "workingDays");
        tryVerify(() => !problem.visible);
    }

    // The basis buttons and the field are reached with Tab, and Space
    // chooses a basis.
    function test_keyboard() {
        const page = makePage();
        const section = child(page, "policySection");
        const working = child(section, "basis_workingDays");
        child(page, "inOfficeTargetWeekdays").forceActiveFocus();
        let steps = 0;
        while (!working.activeFocus && steps++ < 5)
            keyClick(Qt.Key_Tab);
        verify(working.activeFocus, "Tab reaches the basis");
        keyClick(Qt.Key_Space);
        verify(working.highlighted);
        keyClick(Qt.Key_Tab);
        verify(child(section, "officeDaysPerWeek").activeFocus, "then the weekly target");
        settle();
        compare(storedPolicy().basis, "workingDays");
    }
}
