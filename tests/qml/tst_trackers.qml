import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The Issue Trackers section on the real store: adding, editing and
// deleting trackers.
TestCase {
    id: testCase
    name: "TrackersSection"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component {
        id: sectionComponent
        Item {
            width: testCase.width
            height: testCase.height
            readonly property alias trackers: trackers
            readonly property alias section: section

            UseTrackers {
                id: trackers
            }
            TrackersSection {
                id: section
                width: Math.min(448, parent.width)
                trackerList: trackers
            }
        }
    }
    Component {
        id: trackerListComponent
        UseTrackers {
        }
    }

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function typeText(text) {
        for (const c of text)
            keyClick(c);
    }

    // The trackers as the store lists them now, without their ids.
    function stored() {
        const list = createTemporaryObject(trackerListComponent, testCase);
        settle();
        const trackers = list.trackers.map(t => ({ title: t.title, url: t.url, order: t.order }));
        list.destroy();
        return trackers;
    }

    function init() {
        Fixture.writeSettings({ database: { url: Fixture.database } });
        const list = createTemporaryObject(trackerListComponent, testCase);
        settle();
        // One at a time: each delete renumbers the list as it stood.
        while (list.count > 0) {
            list.deleteTracker(list.trackers[0].id);
            settle();
        }
        list.destroy();
    }

    function makeSection() {
        const holder = createTemporaryObject(sectionComponent, testCase);
        verify(holder);
        settle();
        holder.Window.window.update();
        waitForRendering(holder);
        return holder;
    }

    function row(holder, index) {
        const item = findChild(holder.section, "trackerRow" + index);
        verify(item, "no tracker row " + index);
        return item;
    }

    function shown(holder) {
        const out = [];
        for (let i = 0; i < holder.trackers.count; ++i) {
            const r = row(holder, i);
            out.push(findChild(r, "trackerTitle").text + " " + findChild(r, "trackerUrl").text);
        }
        return out;
    }

    function test_texts() {
        const holder = makeSection();
        const section = holder.section;
        compare(findChild(section, "trackersHeading").text, "Issue Trackers");
        compare(findChild(findChild(section, "newTrackerTitle"), "placeholder").text, "Title (e.g. Jira, GitHub)");
        const urlPlaceholder = findChild(findChild(section, "newTrackerUrl"), "placeholder").text;
        verify(/^Base URL \(e\.g\. https?:\/\/\S+\/browse\/\)$/.test(urlPlaceholder), urlPlaceholder);
        verify(!findChild(section, "trackerRows").visible, "no rows without trackers");
    }

    function test_addFormShowsItsPlaceholders_data() {
        return [
            { tag: "the wizard's and Settings' 448 px", width: 448, oneLine: false },
            { tag: "a wide section", width: 900, oneLine: true },
        ];
    }

    function overlap(a, b) {
        const pa = a.mapToItem(null, 0, 0), pb = b.mapToItem(null, 0, 0);
        return pa.x < pb.x + b.width && pb.x < pa.x + a.width && pa.y < pb.y + b.height && pb.y < pa.y + a.height;
    }

    // Neither placeholder is cut off: where half the line is too narrow for
    // the address's example, the fields go one under the other; nothing
    // overlaps, the button stands at the right, in Tab order after both.
    function test_addFormShowsItsPlaceholders(data) {
        const holder = makeSection();
        const section = holder.section;
        section.width = data.width;
        const title = findChild(section, "newTrackerTitle");
        const url = findChild(section, "newTrackerUrl");
        const add = findChild(section, "addTrackerButton");
        const form = findChild(section, "addTrackerForm");
        waitForRendering(holder);
        for (const field of [title, url]) {
            const placeholder = findChild(field, "placeholder");
            verify(placeholder.visible);
            verify(!placeholder.truncated, placeholder.text + " is cut off at " + field.width + " px");
        }
        compare(url.y === title.y, data.oneLine, "one line");
        for (const item of [title, url, add]) {
            verify(item.x >= 0 && item.x + item.width <= form.width + 0.5, item.objectName + " inside the section");
            verify(item.y >= 0 && item.y + item.height <= form.height + 0.5, item.objectName + " inside the form");
        }
        verify(!overlap(title, url) && !overlap(title, add) && !overlap(url, add), "nothing overlaps");
        fuzzyCompare(add.x + add.width, form.width, 0.5, "the button at the right");
        verify(url.y >= title.y, "the address after the title");
        verify(add.y >= url.y, "the button after the address");
    }

    function test_addEditDelete() {
        const holder = makeSection();
        const section = holder.section;
        const title = findChild(section, "newTrackerTitle");
        const url = findChild(section, "newTrackerUrl");
        const add = findChild(section, "addTrackerButton");

        // Both values are needed, after trimming.
        verify(!add.enabled);
        title.forceActiveFocus();
        typeText("Jira");
        verify(!add.enabled);
        url.forceActiveFocus();
        typeText("   ");
        verify(!add.enabled, "a URL of spaces cannot be added");

        // Enter adds the trimmed values and clears both fields at once.
        typeText("https://jira.example.com/browse/ ");
        verify(add.enabled);
        keyClick(Qt.Key_Return);
        compare(title.text, "");
        compare(url.text, "");
        settle();
        compare(stored(), [{ title: "Jira", url: "https://jira.example.com/browse/", order: 0 }]);
        tryCompare(holder.trackers, "count", 1);
        verify(findChild(section, "trackerRows").visible);

        // The button adds too; equal trackers are both kept.
        title.text = "GitHub";
        url.text = "https://github.example.com/o/r/issues/";
        mouseClick(add);
        title.text = "Jira";
        url.text = "https://jira.example.com/browse/";
        mouseClick(add);
        settle();
        compare(stored().map(t => t.title), ["Jira", "GitHub", "Jira"]);
        compare(stored().map(t => t.order), [0, 1, 2]);
        tryCompare(holder.trackers, "count", 3);
        compare(shown(holder)[1], "GitHub https://github.example.com/o/r/issues/");

        // Edit: the fields start with the row's values, the title focused;
        // Escape drops the edits.
        const second = row(holder, 1);
        mouseClick(findChild(second, "editTrackerButton"));
        verify(second.editing);
        const titleField = findChild(second, "trackerTitleField");
        const urlField = findChild(second, "trackerUrlField");
        verify(titleField.activeFocus);
        compare(titleField.text, "GitHub");
        compare(urlField.text, "https://github.example.com/o/r/issues/");
        compare(titleField.width, 112);
        compare(titleField.height, 32);
        compare(findChild(titleField, "placeholder").text, "Title");
        compare(findChild(urlField, "placeholder").text, "Base URL");
        typeText(" Enterprise");
        keyClick(Qt.Key_Escape);
        verify(!second.editing);
        compare(findChild(second, "trackerTitle").text, "GitHub");

        // A URL of spaces: Save does nothing.
        mouseClick(findChild(second, "editTrackerButton"));
        urlField.text = "   ";
        mouseClick(findChild(second, "saveTrackerButton"));
        verify(second.editing);
        mouseClick(findChild(second, "cancelTrackerButton"));
        verify(!second.editing);

        // Enter in the URL field saves the trimmed values and leaves edit
        // mode at once.
        mouseClick(findChild(second, "editTrackerButton"));
        titleField.text = "  GitHub Enterprise ";
        urlField.forceActiveFocus();
        urlField.text = "";
        typeText("https://ghe.example.com/issues/");
        keyClick(Qt.Key_Return);
        verify(!second.editing);
        settle();
        tryCompare(findChild(second, "trackerTitle"), "text", "GitHub Enterprise");
        compare(stored()[1], { title: "GitHub Enterprise", url: "https://ghe.example.com/issues/", order: 1 });

        // Delete the first: at once, the others renumbered 0 and 1.
        mouseClick(findChild(row(holder, 0), "deleteTrackerButton"));
        settle();
        tryCompare(holder.trackers, "count", 2);
        compare(stored(), [{ title: "GitHub Enterprise", url: "https://ghe.example.com/issues/", order: 0 },
                           { title: "Jira", url: "https://jira.example.com/browse/", order: 1 }]);
        compare(shown(holder), ["GitHub Enterprise https://ghe.example.com/issues/",
                                "Jira https://jira.example.com/browse/"]);
    }

    function test_addNeedsAWebAddress_data() {
        return [
            { tag: "no scheme", typed: "linear.app/acme/issue/", hintWhileTyping: true,
              fixed: "https://linear.app/acme/issue/" },
            { tag: "another scheme", typed: "ftp://files.example/", hintWhileTyping: true, fixed: "" },
            { tag: "a scheme being typed", typed: "https:/", hintWhileTyping: false, fixed: "" }
        ];
    }

    // An address that would make dead links is not added: the form says
    // why, and offers "https://" where the address names no scheme.
    function test_addNeedsAWebAddress(data) {
        const holder = makeSection();
        const section = holder.section;
        const url = findChild(section, "newTrackerUrl");
        const add = findChild(section, "addTrackerButton");
        const hint = findChild(section, "trackerUrlHint");
        const fix = findChild(section, "trackerUrlFixButton");
        findChild(section, "newTrackerTitle").text = "Linear";
        url.forceActiveFocus();
        typeText(data.typed);
        verify(!add.enabled, "the address makes no links");
        compare(hint.visible, data.hintWhileTyping);

        // Enter adds nothing and keeps the text; the hint is shown now.
        keyClick(Qt.Key_Return);
        compare(url.text, data.typed);
        verify(hint.visible);
        compare(findChild(hint, "trackerUrlHintText").text, "The address must start with http:// or https://.");
        compare(url.Accessible.description, "The address must start with http:// or https://.");
        compare(fix.visible, data.fixed !== "");
        settle();
        compare(stored(), []);

        if (data.fixed === "")
            return;
        compare(fix.text, "Add https://");
        mouseClick(fix);
        compare(url.text, data.fixed);
        verify(url.activeFocus);
        verify(!hint.visible);
        verify(add.enabled);
        keyClick(Qt.Key_Return);
        settle();
        compare(stored(), [{ title: "Linear", url: data.fixed, order: 0 }]);
    }

    // A tracker stored earlier with an address that makes no links: its row
    // says why; edit mode offers the fix and saves only a web address.
    function test_storedAddressWithoutLinks() {
        const holder = makeSection();
        holder.trackers.addTracker("Jira", "https://jira.example.com/browse/");
        settle();
        holder.trackers.addTracker("Linear", "linear.app/acme/issue/");
        settle();
        tryCompare(holder.trackers, "count", 2);
        verify(!findChild(row(holder, 0), "trackerUrlProblem").visible);
        const linear = row(holder, 1);
        const problem = findChild(linear, "trackerUrlProblem");
        verify(problem.visible);
        compare(problem.text, "References are not links: the address must start with http:// or https://.");
        verify(problem.y + problem.height <= linear.height, "the row grows to hold the text");
        compare(linear.Accessible.description, "linear.app/acme/issue/ " + problem.text);

        mouseClick(findChild(linear, "editTrackerButton"));
        const hint = findChild(linear, "trackerUrlHint");
        verify(hint.visible, "shown at once for the stored address");
        verify(hint.y + hint.height <= linear.height);
        mouseClick(findChild(linear, "saveTrackerButton"));
        verify(linear.editing, "Save keeps an address without links out");
        mouseClick(findChild(hint, "trackerUrlFixButton"));
        compare(findChild(linear, "trackerUrlField").text, "https://linear.app/acme/issue/");
        verify(!hint.visible);
        mouseClick(findChild(linear, "saveTrackerButton"));
        verify(!linear.editing);
        settle();
        compare(stored()[1], { title: "Linear", url: "https://linear.app/acme/issue/", order: 1 });
        tryVerify(() => !problem.visible);
    }

    // Several rows can be in edit mode at once, and a relisting keeps them
    // there.
    function test_severalRowsEditing() {
        const holder = makeSection();
        holder.trackers.addTracker("One", "https://one.example.com/");
        settle();
        holder.trackers.addTracker("Two", "https://two.example.com/");
        settle();
        tryCompare(holder.trackers, "count", 2);
        // Each click where the button is once the rows are laid out: a new
        // row starts on top of the first, and the first row's form moves the
        // second one down.
        const rows = findChild(holder.section, "trackerRows");
        waitForItemPolished(rows);
        mouseClick(findChild(row(holder, 0), "editTrackerButton"));
        verify(row(holder, 0).editing);
        waitForItemPolished(rows);
        mouseClick(findChild(row(holder, 1), "editTrackerButton"));
        verify(row(holder, 1).editing);
        holder.trackers.refresh();
        settle();
        verify(row(holder, 0).editing);
        verify(row(holder, 1).editing);
    }

    function test_saveEndsEditMode_data() {
        const url = "https://one.example.com/";
        return [
            { tag: "unchanged, Enter", title: "One", url: url, key: true,
              stored: { title: "One", url: url, order: 0 } },
            { tag: "unchanged, Save", title: "One", url: url, key: false,
              stored: { title: "One", url: url, order: 0 } },
            { tag: "spaces around the values, Enter", title: "  One ", url: " " + url + " ", key: true,
              stored: { title: "One", url: url, order: 0 } },
            { tag: "changed title, Save", title: "Uno", url: url, key: false,
              stored: { title: "Uno", url: url, order: 0 } },
            { tag: "changed url, Enter", title: "One", url: "https://uno.example.com/", key: true,
              stored: { title: "One", url: "https://uno.example.com/", order: 0 } }
        ];
    }

    // Save always leaves edit mode at once, whether or not there is anything
    // to store, and the row never stays busy.
    function test_saveEndsEditMode(data) {
        const holder = makeSection();
        holder.trackers.addTracker("One", "https://one.example.com/");
        settle();
        tryCompare(holder.trackers, "count", 1);
        const first = row(holder, 0);
        mouseClick(findChild(first, "editTrackerButton"));
        verify(first.editing);
        const urlField = findChild(first, "trackerUrlField");
        findChild(first, "trackerTitleField").text = data.title;
        urlField.text = data.url;
        if (data.key) {
            urlField.forceActiveFocus();
            keyClick(Qt.Key_Return);
        } else {
            mouseClick(findChild(first, "saveTrackerButton"));
        }
        verify(!first.editing, "edit mode ended at once");
        settle();
        verify(!first.editing);
        compare(shown(holder), [data.stored.title + " " + data.stored.url]);
        compare(stored(), [data.stored]);
    }

    // A failed write leaves the row like any other save; the change is kept
    // as unsaved by the store client, announced, and written once it can be.
    function test_failedSaveIsKeptUntilWritten() {
        const holder = makeSection();
        holder.trackers.addTracker("One", "https://one.example.com/");
        settle();
        tryCompare(holder.trackers, "count", 1);
        const first = row(holder, 0);
        mouseClick(findChild(first, "editTrackerButton"));
        findChild(first, "trackerTitleField").text = "Uno";

        // Without a database folder in the settings nothing can be written.
        Fixture.writeSettings({});
        ignoreWarning(new RegExp("^Failed to update trackers: "));
        mouseClick(findChild(first, "saveTrackerButton"));
        verify(!first.editing);
        settle();
        verify(StoreProblems.unsaved);
        verify(StoreProblems.summary.startsWith("Save an issue tracker: Failed to parse settings file: "),
               StoreProblems.summary);

        Fixture.writeSettings({ database: { url: Fixture.database } });
        StoreProblems.retry();
        settle();
        verify(!StoreProblems.unsaved);
        compare(stored().map(t => t.title), ["Uno"]);
    }
}
