import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The setup wizard on the real store, from an empty configuration folder
// to "/", with the folder dialog answered by the test.
TestCase {
    id: testCase
    name: "SetupWizard"
    width: 800
    height: 600
    visible: true
    when: windowShown

    readonly property string folderA: Fixture.database + "-first"
    readonly property string folderB: Fixture.database + "-second"

    Component {
        id: wizardComponent
        SetupWizard {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: trackerListComponent
        UseTrackers {
        }
    }
    Component {
        id: folderComponent
        DatabaseFolder {
        }
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    // No settings file: the state of a first run.
    function emptyConfiguration() {
        Fixture.removeSettings();
        compare(Fixture.readSettings(), undefined);
    }

    // Tracker records in `folder`, made as a chosen folder is, through the store.
    function seedTracker(folder, title, url) {
        const made = createTemporaryObject(folderComponent, testCase);
        made.useFolder(folder);
        settle();
        compare(made.folder, folder);
        made.destroy();
        Fixture.writeSettings({ database: { url: folder } });
        const trackers = createTemporaryObject(trackerListComponent, testCase);
        settle();
        trackers.addTracker(title, url);
        settle();
        compare(trackers.count, 1);
        trackers.destroy();
    }

    function trackersIn(folder) {
        Fixture.writeSettings({ database: { url: folder } });
        const trackers = createTemporaryObject(trackerListComponent, testCase);
        settle();
        const titles = trackers.trackers.map(t => t.title);
        trackers.destroy();
        return titles;
    }

    function button(root, name) {
        const item = findChild(root, name);
        verify(item, "no " + name);
        return item;
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    // The same keys and values, whatever the order of the keys.
    function compareRecord(actual, expected) {
        verify(actual, "a record");
        compare(Object.keys(actual).sort(), Object.keys(expected).sort());
        for (const key of Object.keys(expected))
            compare(JSON.stringify(actual[key]), JSON.stringify(expected[key]), key);
    }

    function click(item) {
        verify(item.visible, item.objectName + " is visible");
        verify(item.enabled, item.objectName + " is enabled");
        mouseClick(item);
    }

    function test_firstRun() {
        // Folder B was synchronised from another computer and holds a tracker.
        seedTracker(folderB, "Jira", "https://jira.example.com/browse/");
        emptyConfiguration();
        Router.navigate("/setup-wizard");
        settle();
        compare(Router.routeName, "setupWizard");

        const wizard = createTemporaryObject(wizardComponent, testCase);
        verify(wizard);
        compare(wizard.step, "welcome");

        // Welcome.
        const logo = findChild(wizard, "wizardLogo");
        compare(logo.width, 80);
        compare(logo.height, 80);
        compare(logo.Accessible.name, "Morvanta");
        tryCompare(logo, "status", Image.Ready);
        compare(findChild(wizard, "welcomeTitle").text, "Welcome to Morvanta");
        compare(findChild(wizard, "welcomeTitle").font.pixelSize, 30);
        click(button(wizard, "getStartedButton"));
        compare(wizard.step, "database");

        // Database: empty, Save disabled; a cancelled dialog changes nothing.
        let field = findChild(wizard, "databaseFolderField");
        let save = button(wizard, "saveDatabaseButton");
        compare(field.text, "");
        compare(findChild(field, "placeholder").text, "Select a folder...");
        verify(!save.enabled);
        click(button(wizard, "chooseFolderButton"));
        verify(Fixture.chooseFolder(""));
        settle();
        compare(field.text, "");
        verify(!save.enabled);

        // Choosing folder A shows it and creates it; nothing is stored yet.
        click(button(wizard, "chooseFolderButton"));
        verify(Fixture.chooseFolder(folderA));
        settle();
        tryCompare(field, "text", folderA);
        verify(save.enabled);
        compare(save.text, "Save");
        compare(Fixture.readSettings(), undefined);

        // Save: a record holding the folder alone, and on to the trackers.
        click(save);
        settle();
        tryCompare(wizard, "step", "trackers");
        compareRecord(Fixture.readSettings(), { database: { url: folderA } });

        // A tracker added here lands in folder A.
        let section = findChild(wizard, "trackersSection");
        compare(findChild(section, "trackerRows").visible, false);
        const title = findChild(section, "newTrackerTitle");
        const url = findChild(section, "newTrackerUrl");
        title.forceActiveFocus();
        typeText("GitHub");
        url.forceActiveFocus();
        typeText("https://github.example.com/issues/");
        keyClick(Qt.Key_Return);
        settle();
        tryCompare(findChild(section, "trackerRows"), "visible", true);

        // Back shows the folder section empty again; the record stays until
        // the next Save, which replaces the folder.
        click(button(wizard, "trackersBackButton"));
        compare(wizard.step, "database");
        field = findChild(wizard, "databaseFolderField");
        save = button(wizard, "saveDatabaseButton");
        compare(field.text, "");
        verify(!save.enabled);
        compare(Fixture.readSettings().database.url, folderA);
        click(button(wizard, "chooseFolderButton"));
        verify(Fixture.chooseFolder(folderB));
        settle();
        tryCompare(field, "text", folderB);
        click(save);
        settle();
        tryCompare(wizard, "step", "trackers");
        compare(Fixture.readSettings().database.url, folderB);

        // The trackers step lists what folder B already holds.
        section = findChild(wizard, "trackersSection");
        tryCompare(findChild(section, "trackerRows"), "visible", true);
        compare(findChild(section, "trackerTitle").text, "Jira");

        // Theme: applied at once and stored before Finish.
        click(button(wizard, "trackersNextButton"));
        compare(wizard.step, "theme");
        compare(findChild(wizard, "themeHeading").text, "Choose your theme");
        click(button(wizard, "theme_dark"));
        compare(Theme.theme, "dark");
        verify(Style.dark);
        settle();
        compare(Fixture.readSettings().theme, "dark");
        verify(button(wizard, "theme_dark").highlighted);
        verify(!button(wizard, "theme_light").highlighted);

        // Back and Next keep the way open.
        click(button(wizard, "themeBackButton"));
        compare(wizard.step, "trackers");
        click(button(wizard, "trackersNextButton"));
        compare(wizard.step, "theme");

        // Finish: the record gets labelDisplay and the wizard leaves for
        // "/", replacing its own history entry.
        click(button(wizard, "finishSetupButton"));
        settle();
        tryCompare(Router, "path", "/");
        compareRecord(Fixture.readSettings(), { database: { url: folderB }, theme: "dark", labelDisplay: "icon-text" });
        // The shared record follows without a restart.
        settle();
        tryCompare(Settings, "labelDisplay", "icon-text");
        compare(Settings.settings.database.url, folderB);
        // Going back does not return to the wizard: its entry was replaced.
        Router.back();
        compare(Router.path, "/");
        settle();

        // Each tracker stayed in the folder it was added to.
        compare(trackersIn(folderA), ["GitHub"]);
        compare(trackersIn(folderB), ["Jira"]);

        Theme.setTheme("light");
        settle();
    }
}
