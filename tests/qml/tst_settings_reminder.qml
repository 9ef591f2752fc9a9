import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Settings screen's reminder and background section on the real store:
// the reminder's time, keeping running with the window closed, and the
// autostart entry with its start in the background.
TestCase {
    id: testCase
    name: "SettingsReminder"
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

    function useRecord(extra) {
        Fixture.writeSettings(Object.assign({ database: { url: Fixture.database } }, extra));
        Settings.refreshSettings();
        settle();
    }

    function makePage() {
        const page = createTemporaryObject(pageComponent, testCase);
        verify(page);
        tryCompare(page, "ready", true);
        settle();
        waitForRendering(page);
        return page;
    }

    function stored(key) {
        return Fixture.readSettings()[key];
    }

    function typeTime(field, text) {
        mouseClick(field);
        tryVerify(() => field.activeFocus);
        field.selectAll();
        for (const c of text)
            keyClick(c);
        keyClick(Qt.Key_Return);
        tryVerify(() => !field.activeFocus);
        settle();
    }

    function test_reminderTime() {
        useRecord({});
        const page = makePage();
        compare(findChild(page, "reminderTitle").text, "Reminder and Background");
        const check = findChild(page, "remindCheck");
        const field = findChild(page, "reminderTime");
        compare(check.text, "Remind me to record the day");
        // Off by default; the time waits, greyed, at 17:00.
        verify(!check.checked);
        verify(!field.enabled);
        compare(field.text, "17:00");

        mouseClick(check);
        settle();
        tryCompare(check, "checked", true);
        tryVerify(() => stored("reminderTime") === "17:00", 5000, "reminderTime stored as " + stored("reminderTime"));
        verify(field.enabled);

        typeTime(field, "8:30");
        compare(field.text, "08:30");
        tryVerify(() => stored("reminderTime") === "08:30", 5000, "reminderTime stored as " + stored("reminderTime"));
        tryVerify(() => Settings.settings.reminderTime === "08:30");

        // Not a time: said so, and the stored time stays.
        typeTime(field, "25:10");
        compare(findChild(page, "reminderTimeNote").text, "Not a time; write it as 17:30");
        compare(field.text, "08:30");
        tryVerify(() => stored("reminderTime") === "08:30", 5000, "reminderTime stored as " + stored("reminderTime"));

        mouseClick(check);
        settle();
        tryCompare(check, "checked", false);
        tryVerify(() => stored("reminderTime") === undefined, 5000, "reminderTime stored as " + stored("reminderTime"));
    }

    function test_keepRunning() {
        useRecord({ keepRunning: true });
        const page = makePage();
        const check = findChild(page, "keepRunningCheck");
        compare(check.text, "Keep running when the window is closed");
        verify(check.checked);
        mouseClick(check);
        settle();
        tryVerify(() => stored("keepRunning") === false, 5000, "keepRunning stored as " + stored("keepRunning"));
        tryVerify(() => Settings.settings.keepRunning === false);
        mouseClick(check);
        settle();
        tryVerify(() => stored("keepRunning") === true, 5000, "keepRunning stored as " + stored("keepRunning"));
    }

    function test_startAtLogin() {
        useRecord({});
        const page = makePage();
        const section = findChild(page, "reminderSection");
        const file = section.autostart.file;
        verify(file.endsWith("/autostart/com.morvanta.Morvanta.desktop"));
        compare(Fixture.fileText(file), null);
        const check = findChild(page, "autostartCheck");
        const background = findChild(page, "autostartBackgroundCheck");
        compare(check.text, "Start at login");
        verify(!check.checked);
        verify(!background.enabled);

        mouseClick(check);
        tryCompare(check, "checked", true);
        const text = Fixture.fileText(file);
        verify(text !== null);
        verify(/^Exec=\S+$/m.test(text), text);
        verify(background.enabled);

        mouseClick(background);
        tryCompare(background, "checked", true);
        verify(/^Exec=\S+ --background$/m.test(Fixture.fileText(file)), Fixture.fileText(file));

        mouseClick(check);
        tryCompare(check, "checked", false);
        compare(Fixture.fileText(file), null);
    }
}
