import QtQuick
import QtQuick.Window
import QtTest
import Morvanta
import Morvanta.Test

// The boot scene with the main layout and the header, in both looks and
// all three label display modes, on the real store; the default look with
// its own window buttons where the desktop puts them (Linux) and with the
// corner left to the system's (macOS).
TestCase {
    id: testCase
    name: "TitleBar"
    width: 900
    height: 400
    visible: true
    when: windowShown

    // What the host answers to the default look's request for rounded
    // corners, as the diagnostic log writes it.
    readonly property string cornerLog: "Rounded corners plugin not available: Unknown command: enable_modern_window_style"
    readonly property var navNames: ["Today", "History", "Reports", "Labels", "Settings"]

    Component {
        id: mainScene
        Main {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: lonelyTitleBar
        TitleBar {
            width: testCase.width
        }
    }
    Component {
        id: tallScreen
        Item {
            objectName: "tallScreen"
            implicitHeight: 2000
        }
    }
    Component {
        id: shortScreen
        Item {
            implicitHeight: 10
        }
    }

    SignalSpy {
        id: moveSpy
        signalName: "moveStarted"
    }

    // The window the window shell acts on in the tests of the window
    // buttons: a window of its own, so that closing it leaves the tests'
    // window alone.
    Window {
        id: shellWindow
        width: 640
        height: 480
    }

    function initTestCase() {
        // The store starts with its first reads; let them land.
        tryVerify(() => Fixture.storeIdle);
    }

    // Any warning that a test does not announce with ignoreWarning()
    // fails it.
    function init() {
        failOnWarning(/.?/);
    }

    function cleanup() {
        Fixture.attachWindow(null);
        Fixture.setWindowButtons();
        if (shellWindow.visible) {
            shellWindow.visible = false;
            activateTestWindow();
        }
    }

    // --- helpers -----------------------------------------------------------

    function settle() {
        tryVerify(() => Fixture.storeIdle);
    }

    function useLook(look) {
        Style.platform = look;
        compare(Style.windowsLook, look === "windows");
    }

    // The stored label display mode; an empty mode leaves the key out.
    function useMode(mode) {
        const record = { database: { url: Fixture.database } };
        if (mode !== "")
            record.labelDisplay = mode;
        Fixture.writeSettings(record);
        Settings.refreshSettings();
        tryCompare(Settings, "labelDisplay", mode === "" ? "icon-text" : mode);
        settle();
    }

    // The boot scene on "/", in the look given. The default look's corner
    // request is answered (and logged) before this returns.
    function makeMain(look) {
        useLook(look);
        Router.navigate("/");
        if (look !== "windows")
            ignoreWarning(cornerLog);
        const main = createTemporaryObject(mainScene, testCase);
        verify(main);
        settle();
        return main;
    }

    function titleBarOf(main) {
        return findChild(main, "titleBar");
    }

    function navItem(root, name) {
        const item = findChild(root, "nav" + name);
        verify(item, "no navigation item " + name);
        return item;
    }

    function activateTestWindow() {
        const window = testCase.Window.window;
        window.requestActivate();
        tryVerify(() => window.active, 2000, "the tests' window is active again");
    }

    function attachShellWindow() {
        shellWindow.visible = true;
        Fixture.attachWindow(shellWindow);
        activateTestWindow();
    }

    function sameColour(actual, expected, tolerance) {
        const t = tolerance === undefined ? 1.5 / 255 : tolerance;
        return Math.abs(actual.r - expected.r) <= t && Math.abs(actual.g - expected.g) <= t
            && Math.abs(actual.b - expected.b) <= t;
    }

    function pixel(image, x, y) {
        return image.pixel(Math.floor(x), Math.floor(y));
    }

    function verifyColour(actual, expected, what, tolerance) {
        verify(sameColour(actual, expected, tolerance), what + ": " + actual + " instead of " + expected);
    }

    // `top` over `bottom` with the given opacity.
    function blend(top, opacity, bottom) {
        return Qt.rgba(top.r * opacity + bottom.r * (1 - opacity), top.g * opacity + bottom.g * (1 - opacity),
                       top.b * opacity + bottom.b * (1 - opacity), 1);
    }

    function activeNames(root) {
        return navNames.filter(name => navItem(root, name).active);
    }

    // --- layout of the two looks, in every mode ----------------------------

    function test_items_data() {
        const rows = [];
        for (const look of ["windows", "linux"])
            for (const mode of ["icon", "icon-text", "text", ""])
                rows.push({ tag: look + " " + (mode || "no mode stored"), look: look, mode: mode });
        return rows;
    }

    function test_narrowHeaderShowsIcons_data() {
        return [
            { tag: "default look", look: "linux" },
            { tag: "Windows look", look: "windows" },
        ];
    }

    // A window too narrow for the captions (a large system font makes them
    // wider) shows the navigation as icons, all of them inside the window
    // and clear of the window buttons; with room again the captions return.
    function test_narrowHeaderShowsIcons(data) {
        useMode("icon-text");
        const main = makeMain(data.look);
        const captionsShown = () => navNames.every(name => findChild(navItem(main, name), "captionText").visible);
        verify(captionsShown());

        main.width = 420;
        tryVerify(() => !captionsShown());
        const buttons = findChild(main, data.look === "windows" ? "windowButtons" : "windowButtonsRight");
        verify(buttons.width > 0, "window buttons at the right");
        const limit = buttons.mapToItem(main, 0, 0).x;
        for (const name of navNames) {
            const item = navItem(main, name);
            verify(findChild(item, "captionIcon").visible, "icon of " + name);
            // The row places its items at the next frame.
            tryVerify(() => item.mapToItem(main, item.width, 0).x <= limit, 1000, name + " inside the window");
            compare(item.Accessible.name, name);
        }

        main.width = 900;
        tryVerify(captionsShown);
    }

    function test_searchGivesWayToCaptions_data() {
        return [
            { tag: "default look, 700 px", look: "linux", width: 700, search: true },
            { tag: "default look, 900 px", look: "linux", width: 900, search: true },
            { tag: "Windows look, 700 px", look: "windows", width: 700, search: false },
            { tag: "Windows look, 900 px", look: "windows", width: 900, search: true },
            { tag: "Windows look, 420 px", look: "windows", width: 420, search: false, icons: true },
            { tag: "Windows look, 460 px", look: "windows", width: 460, search: true, icons: true },
            { tag: "default look, 420 px", look: "linux", width: 420, search: true, icons: true },
        ];
    }

    // The search item shows its icon alone, and only where it leaves the
    // other items their captions (or where they show icons anyway); what it
    // shows lies clear of the window buttons.
    function test_searchGivesWayToCaptions(data) {
        useMode("icon-text");
        const main = makeMain(data.look);
        main.width = data.width;
        const captionsShown = () => navNames.every(name => findChild(navItem(main, name), "captionText").visible);
        tryVerify(() => captionsShown() === !data.icons);
        const search = findChild(main, "navSearch");
        verify(search);
        tryCompare(search, "visible", data.search);
        compare(search.Accessible.name, "Search");
        if (!data.search)
            return;
        verify(findChild(search, "captionIcon").visible);
        const caption = findChild(search, "captionText");
        verify(!caption || !caption.visible, "the search item shows no caption");
        const buttons = findChild(main, data.look === "windows" ? "windowButtons" : "windowButtonsRight");
        const limit = buttons.mapToItem(main, 0, 0).x;
        tryVerify(() => search.mapToItem(main, search.width, 0).x <= limit, 1000, "clear of the window buttons");
    }

    // Captions, icons, gaps and tooltips follow the mode; the icons take
    // their accent colour in the Windows look and the text colour otherwise.
    function test_items(data) {
        useLook(data.look);
        useMode(data.mode);
        const main = makeMain(data.look);
        const mode = data.mode === "" ? "icon-text" : data.mode;
        const tints = [Style.blue, Style.green, Style.purple, Style.orange, Style.slate];

        for (let i = 0; i < navNames.length; ++i) {
            const item = navItem(main, navNames[i]);
            const icon = findChild(item, "captionIcon");
            const text = findChild(item, "captionText");
            compare(item.Accessible.name, navNames[i]);
            compare(item.Accessible.role, Accessible.PageTab);
            compare(text.text, navNames[i]);
            compare(icon.visible, mode !== "text", "icon of " + navNames[i]);
            compare(text.visible, mode !== "icon", "caption of " + navNames[i]);
            compare(icon.size, 16);
            compare(text.font.pixelSize, 14);
            compare(text.font.weight, data.look === "windows" ? Font.Normal : Font.Medium);
            if (data.look === "windows")
                verifyColour(icon.color, tints[i], "icon colour of " + navNames[i], 0.5 / 255);
            else
                verifyColour(icon.color, text.color, "icon colour of " + navNames[i], 0.5 / 255);
            if (mode === "icon-text") {
                const iconRight = icon.mapToItem(item, icon.width, 0).x;
                const textLeft = text.mapToItem(item, 0, 0).x;
                fuzzyCompare(textLeft - iconRight, 6, 0.01, "gap in " + navNames[i]);
            }
            // Side padding: 16 px on tabs, 12 px on pills (16 px in mode
            // "text"), inside the 1 px border.
            const side = data.look === "windows" || mode === "text" ? 16 : 12;
            const first = mode === "text" ? text : icon;
            const last = mode === "icon" ? icon : text;
            fuzzyCompare(first.mapToItem(item, 0, 0).x, 1 + side, 0.01, "left padding of " + navNames[i]);
            fuzzyCompare(item.width - last.mapToItem(item, last.width, 0).x, 1 + side, 1, "right padding of " + navNames[i]);
        }

        // The caption shows as a tooltip under the item in mode "icon" only.
        const history = navItem(main, "History");
        const tooltip = findChild(history, "captionTooltip");
        mouseMove(history, history.width / 2, history.height / 2);
        if (mode === "icon") {
            tryCompare(tooltip, "visible", true);
            compare(tooltip.text, "History");
            tryCompare(tooltip.box, "opacity", 1);
            const boxTop = tooltip.box.mapToItem(history, 0, 0).y;
            fuzzyCompare(boxTop, history.height + 6, 1, "6 px below the item");
            mouseMove(main, main.width - 300, main.height - 20);
            tryCompare(tooltip, "visible", false);
        } else {
            // No tooltip is made where the caption shows.
            compare(tooltip, null);
        }
    }

    // Windows look: tabs standing on the bottom border with 6 px above them,
    // 12 px from the left, the window buttons at the right.
    function test_windowsGeometry() {
        useMode("");
        const main = makeMain("windows");
        const bar = titleBarOf(main);
        const today = navItem(main, "Today");
        const tabs = findChild(main, "navigation");
        compare(tabs.mapToItem(bar, 0, 0).x, 12);
        compare(today.mapToItem(bar, 0, 0).y, 6);
        compare(today.mapToItem(bar, 0, today.height).y, bar.height);
        // 1 px border, 8 px padding, a 20 px line, 8 px padding, the 1 px
        // edge over the header's border.
        compare(today.height, 38);
        compare(bar.height, 44);

        const names = ["windowMinimize", "windowMaximize", "windowClose"];
        let right = bar.width;
        for (let i = names.length - 1; i >= 0; --i) {
            const button = findChild(main, names[i]);
            compare(button.width, 48);
            compare(button.height, bar.height - 1);
            compare(button.mapToItem(bar, button.width, 0).x, right);
            right -= 48;
        }
        compare(findChild(main, "windowMinimize").Accessible.name, "Minimize");
        compare(findChild(main, "windowMaximize").Accessible.name, "Maximize");
        compare(findChild(main, "windowClose").Accessible.name, "Close");

        // The screen starts right under the header.
        const content = findChild(main, "contentArea");
        compare(content.mapToItem(main, 0, 0).y, bar.height);
        compare(content.height, main.height - bar.height);
    }

    function test_defaultGeometry_data() {
        const all = ["Minimize", "Maximize", "Close"];
        return [
            { tag: "macOS: the system's corner", look: "macos", left: [], right: [], barX: 80 },
            { tag: "Linux without a desktop setting", look: "linux", left: [], right: all, barX: 12 },
            { tag: "Linux, all at the left", look: "linux", layout: [["close", "minimize", "maximize"], []],
              left: ["Close", "Minimize", "Maximize"], right: [], barX: 8 + 3 * 32 + 2 * 8 + 12 },
            { tag: "Linux, close alone at the right", look: "linux", layout: [["appmenu"], ["close"]],
              left: [], right: ["Close"], barX: 12 },
            { tag: "Linux, split", look: "linux", layout: [["close"], ["minimize", "maximize"]],
              left: ["Close"], right: ["Minimize", "Maximize"], barX: 8 + 32 + 12 },
        ];
    }

    // The window buttons of a group, left to right.
    function buttonNames(group) {
        const names = [];
        for (let i = 0; i < group.children.length; ++i) {
            const child = group.children[i];
            if (child.accessibleName !== undefined && child.visible)
                names.push({ name: child.accessibleName, item: child });
        }
        return names.sort((a, b) => a.item.x - b.item.x);
    }

    // Default look: a row with 4 px above and below the bar, pills 4 px
    // apart; the bar 80 px from the left where the system draws its own
    // buttons there, else 12 px after the window buttons the desktop puts at
    // the left. The buttons are 32 px circles 8 px apart, centred in the
    // row, 8 px in from its side.
    function test_defaultGeometry(data) {
        useMode("");
        if (data.layout)
            Fixture.setWindowButtons(data.layout[0], data.layout[1]);
        const main = makeMain(data.look);
        const bar = titleBarOf(main);
        const pills = findChild(main, "navigation");
        compare(pills.mapToItem(bar, 0, 0).x, data.barX);
        compare(pills.mapToItem(bar, 0, 0).y, 4);
        compare(bar.height, pills.height + 8);
        for (let i = 0; i + 1 < navNames.length; ++i) {
            const a = navItem(main, navNames[i]);
            const b = navItem(main, navNames[i + 1]);
            compare(b.mapToItem(pills, 0, 0).x - a.mapToItem(pills, a.width, 0).x, 4);
        }
        const today = navItem(main, "Today");
        compare(today.height, 1 + 4 + 20 + 4 + 1);

        const left = buttonNames(findChild(main, "windowButtonsLeft"));
        const right = buttonNames(findChild(main, "windowButtonsRight"));
        compare(left.map(b => b.name), data.left);
        compare(right.map(b => b.name), data.right);
        const all = left.concat(right);
        for (let i = 0; i < all.length; ++i) {
            const button = all[i].item;
            const at = button.mapToItem(bar, 0, 0);
            compare(button.width, 32, all[i].name);
            compare(button.height, 32, all[i].name);
            compare(at.y, (bar.height - 32) / 2, all[i].name + " centred in the row");
            compare(button.Accessible.role, Accessible.Button);
        }
        if (left.length > 0)
            compare(left[0].item.mapToItem(bar, 0, 0).x, 8);
        if (right.length > 0)
            compare(right[right.length - 1].item.mapToItem(bar, 32, 0).x, bar.width - 8);
        for (const side of [left, right])
            for (let i = 0; i + 1 < side.length; ++i)
                compare(side[i + 1].item.mapToItem(bar, 0, 0).x - side[i].item.mapToItem(bar, 32, 0).x, 8);
        // The bar never runs under the buttons at the right.
        if (right.length > 0)
            verify(pills.mapToItem(bar, pills.width, 0).x + 8 <= right[0].item.mapToItem(bar, 0, 0).x);
        settle();
    }

    // A change of the desktop's setting moves the buttons while the header
    // is shown.
    function test_defaultButtonsFollowTheDesktop() {
        useMode("");
        const main = makeMain("linux");
        const pills = findChild(main, "navigation");
        compare(buttonNames(findChild(main, "windowButtonsRight")).length, 3);
        Fixture.setWindowButtons(["close", "maximize", "minimize"], []);
        tryCompare(findChild(main, "windowButtonsRight"), "width", 0);
        compare(buttonNames(findChild(main, "windowButtonsLeft")).map(b => b.name), ["Close", "Maximize", "Minimize"]);
        tryCompare(pills, "x", 8 + 3 * 32 + 2 * 8 + 12);
        settle();
    }

    // --- colours, from the rendered frame ----------------------------------

    function test_windowsColours_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
    }

    function test_windowsColours(data) {
        Fixture.setPrefersDark(data.dark);
        tryCompare(Style, "dark", data.dark);
        useMode("");
        const main = makeMain("windows");
        const bar = titleBarOf(main);
        const today = navItem(main, "Today"); // active on "/"
        const reports = navItem(main, "Reports");
        const close = findChild(main, "windowClose");
        verifyColour(findChild(close, "windowButtonIcon").color, Style.grey600, "icon of Close", 0.5 / 255);

        let image = grabImage(main);
        const border = bar.height - 1;
        verifyColour(pixel(image, 600, 10), Style.grey200, "header");
        verifyColour(pixel(image, 600, border), Style.grey300, "bottom border");
        verifyColour(pixel(image, 5, border), Style.grey300, "bottom border of the 12 px strip");
        verifyColour(pixel(image, close.mapToItem(main, 2, 0).x, border), Style.grey300, "bottom border under the window buttons");
        // The active tab runs into the page: its inside and its bottom edge
        // are the page colour, its sides the border colour.
        const tabLeft = today.mapToItem(main, 0, 0).x;
        verifyColour(pixel(image, tabLeft + 4, 30), Style.background, "active tab");
        verifyColour(pixel(image, tabLeft + today.width / 2, border), Style.background, "active tab's bottom edge");
        verifyColour(pixel(image, tabLeft, 30), Style.grey300, "active tab's left border");
        verifyColour(pixel(image, tabLeft + today.width - 1, 30), Style.grey300, "active tab's right border");
        verifyColour(pixel(image, 600, main.height - 10), Style.background, "page");
        verifyColour(findChild(today, "captionText").color, Style.foreground, "active caption", 0.5 / 255);
        verifyColour(findChild(reports, "captionText").color, Style.grey600, "inactive caption", 0.5 / 255);

        // Hovered: an inactive tab turns grey 100 (its border line stays),
        // Close turns dark red with a white icon, Minimize grey 300.
        const reportsLeft = reports.mapToItem(main, 0, 0).x;
        mouseMove(reports, 4, 20);
        tryCompare(reports, "hovered", true);
        image = grabImage(main);
        verifyColour(pixel(image, reportsLeft + 4, 30), Style.grey100, "hovered tab");
        verifyColour(pixel(image, reportsLeft + 4, border), Style.grey300, "border under a hovered tab");

        mouseMove(close, 4, 4);
        tryCompare(close, "hovered", true);
        image = grabImage(main);
        const closePoint = close.mapToItem(main, 4, 4);
        verifyColour(pixel(image, closePoint.x, closePoint.y), Style.red600, "hovered Close");
        verifyColour(findChild(close, "windowButtonIcon").color, Style.white, "icon of the hovered Close", 0.5 / 255);
        const minimize = findChild(main, "windowMinimize");
        mouseMove(minimize, 4, 4);
        tryCompare(minimize, "hovered", true);
        image = grabImage(main);
        const minimizePoint = minimize.mapToItem(main, 4, 4);
        verifyColour(pixel(image, minimizePoint.x, minimizePoint.y), Style.grey300, "hovered Minimize");
        mouseMove(main, 600, 300);
        Fixture.setPrefersDark(false);
    }

    function test_defaultColours_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
    }

    function test_defaultColours(data) {
        Fixture.setPrefersDark(data.dark);
        tryCompare(Style, "dark", data.dark);
        useMode("");
        const main = makeMain("linux");
        const pills = findChild(main, "navigation");
        const today = navItem(main, "Today"); // active
        const labels = navItem(main, "Labels");
        const image = grabImage(main);
        const barColour = blend(Style.grey200, 0.6, Style.background);
        verifyColour(pixel(image, 5, 20), Style.background, "row left of the bar");
        const labelsLeft = labels.mapToItem(main, 0, 0);
        verifyColour(pixel(image, labelsLeft.x - 2, labelsLeft.y + labels.height / 2), barColour,
                     "bar between two pills", 2 / 255);
        const todayLeft = today.mapToItem(main, 0, 0);
        verifyColour(pixel(image, todayLeft.x + today.width / 2, todayLeft.y + 3),
                     blend(Style.grey900, 0.2, barColour), "active pill", 2 / 255);
        verifyColour(findChild(today, "captionText").color, Style.grey900, "active caption", 0.5 / 255);
        verifyColour(findChild(labels, "captionText").color, Style.grey600, "inactive caption", 0.5 / 255);

        mouseMove(labels, labels.width / 2, labels.height / 2);
        tryCompare(labels, "hovered", true);
        verifyColour(findChild(labels, "captionText").color, Style.grey900, "hovered caption", 0.5 / 255);
        const hovered = grabImage(main);
        verifyColour(pixel(hovered, labelsLeft.x + labels.width / 2, labelsLeft.y + 3), Style.grey200,
                     "hovered pill", 2 / 255);

        // The window buttons: filled like the bar, grey 300 under the
        // pointer with a grey 900 icon; Close dark red with a white icon.
        const minimize = findChild(main, "windowMinimize");
        const close = findChild(main, "windowClose");
        const middle = button => button.mapToItem(main, button.width / 2, button.height / 2 - 10);
        verifyColour(pixel(hovered, middle(minimize).x, middle(minimize).y), barColour, "resting Minimize", 2 / 255);
        verifyColour(findChild(minimize, "windowButtonIcon").color, Style.grey600, "icon of Minimize", 0.5 / 255);
        for (const [button, fill, icon, what] of [[minimize, Style.grey300, Style.grey900, "Minimize"],
                                                  [close, Style.red600, Style.white, "Close"]]) {
            mouseMove(button, button.width / 2, button.height / 2);
            tryCompare(button, "hovered", true);
            const shot = grabImage(main);
            verifyColour(pixel(shot, middle(button).x, middle(button).y), fill, "hovered " + what, 2 / 255);
            verifyColour(findChild(button, "windowButtonIcon").color, icon, "icon of the hovered " + what, 0.5 / 255);
        }
        mouseMove(main, 600, 300);
        Fixture.setPrefersDark(false);
    }

    // --- the active item ---------------------------------------------------

    function test_activeItem_data() {
        const paths = [
            { tag: "/", path: "/", active: ["Today"] },
            { tag: "/history", path: "/history", active: ["History"] },
            { tag: "day path", path: "/history/2025-03-14", active: ["History"] },
            { tag: "add day", path: "/history/new", active: ["History"] },
            { tag: "letter case", path: "/Reports", active: ["Reports"] },
            { tag: "/labels", path: "/labels", active: ["Labels"] },
            { tag: "/settings", path: "/settings", active: ["Settings"] },
            { tag: "/historyx", path: "/historyx", active: [] },
            { tag: "/todayx", path: "/todayx", active: [] }
        ];
        const rows = [];
        for (const look of ["windows", "linux"])
            for (const row of paths)
                rows.push({ tag: look + " " + row.tag, look: look, path: row.path, active: row.active });
        return rows;
    }

    function test_activeItem(data) {
        useLook(data.look);
        Router.navigate(data.path);
        if (data.look !== "windows")
            ignoreWarning(cornerLog);
        // Made alone, so that a path without a route still has a header to
        // look at.
        const bar = createTemporaryObject(lonelyTitleBar, testCase);
        compare(activeNames(bar), data.active);
        settle();
    }

    // --- navigation --------------------------------------------------------

    function test_navigation_data() {
        return [{ tag: "windows", look: "windows" }, { tag: "default", look: "linux" }];
    }

    // Clicking an item goes to its path; Tab reaches every item and Enter
    // or Space selects it; the header stays the same object meanwhile.
    function test_navigation(data) {
        useMode("");
        const main = makeMain(data.look);
        const bar = titleBarOf(main);

        mouseClick(navItem(main, "Reports"));
        compare(Router.path, "/reports");
        compare(Router.canGoBack, true);
        compare(activeNames(main), ["Reports"]);

        main.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(navItem(main, "Today").activeFocus, "Tab reaches the first item");
        keyClick(Qt.Key_Tab);
        verify(navItem(main, "History").activeFocus);
        keyClick(Qt.Key_Return);
        compare(Router.path, "/history");
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Tab);
        verify(navItem(main, "Labels").activeFocus);
        keyClick(Qt.Key_Space);
        compare(Router.path, "/labels");
        keyClick(Qt.Key_Tab);
        keyClick(Qt.Key_Enter);
        compare(Router.path, "/settings");

        compare(titleBarOf(main), bar, "the header is kept between screens");
        settle();
    }

    function test_focusRingAfterAClick_data() {
        return test_navigation_data();
    }

    // The ring marks where the keyboard is: an item reached by Tab shows it
    // until another item is clicked, which takes the focus without showing
    // a ring itself; Tab goes on from the clicked item.
    function test_focusRingAfterAClick(data) {
        useMode("");
        const main = makeMain(data.look);
        const ring = name => findChild(navItem(main, name), "navFocusRing");

        main.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(navItem(main, "Today").activeFocus);
        verify(ring("Today").visible, "Tab shows the ring");

        mouseClick(navItem(main, "Reports"));
        compare(Router.path, "/reports");
        verify(!ring("Today").visible, "no ring left on Today");
        verify(!ring("Reports").visible, "a click shows no ring");
        verify(navItem(main, "Reports").activeFocus);

        keyClick(Qt.Key_Tab);
        verify(navItem(main, "Labels").activeFocus);
        verify(ring("Labels").visible);
        mouseClick(navItem(main, "Labels"));
        verify(!ring("Labels").visible, "a click on the item with the ring takes the ring away");
        settle();
    }

    // Alt+Left / Alt+Right and the mouse's back and forward buttons walk the
    // navigation history.
    function test_backAndForward() {
        useMode("");
        const main = makeMain("windows");
        Router.navigate("/history");
        Router.navigate("/labels");

        keyClick(Qt.Key_Left, Qt.AltModifier);
        compare(Router.path, "/history");
        keyClick(Qt.Key_Left, Qt.AltModifier);
        compare(Router.path, "/");
        keyClick(Qt.Key_Right, Qt.AltModifier);
        compare(Router.path, "/history");

        mouseClick(main, 450, 300, Qt.ForwardButton);
        compare(Router.path, "/labels");
        mouseClick(main, 450, 300, Qt.BackButton);
        compare(Router.path, "/history");
        // Over the header too.
        mouseClick(navItem(main, "Reports"), 5, 5, Qt.BackButton);
        compare(Router.path, "/");
        // The back button never selects what it was pressed on.
        compare(activeNames(main), ["Today"]);
        settle();
    }

    // --- routes ------------------------------------------------------------

    // The setup wizard is drawn without the layout and its navigation, under
    // a header of its own with the drag area and the window buttons; a path
    // without a route shows nothing at all; coming back makes the header
    // again, and the default look asks for rounded corners again.
    function test_routes() {
        useMode("");
        const main = makeMain("linux");
        const first = titleBarOf(main);
        verify(first);

        ignoreWarning(cornerLog);
        Router.navigate("/setup-wizard");
        compare(findChild(main, "layoutLoader").item, null, "no layout on the setup wizard");
        tryVerify(() => !findChild(main, "navToday"), 2000, "no navigation on the setup wizard");
        const wizardHeader = findChild(main, "aloneHeader").item;
        verify(wizardHeader, "the setup wizard has a header");
        verify(wizardHeader !== first);
        compare(findChild(main, "aloneLoader").active, true);
        settle();

        Router.navigate("/nowhere");
        compare(findChild(main, "layoutLoader").item, null, "no header on a path without a route");
        compare(findChild(main, "aloneLoader").active, false);
        tryCompare(findChild(main, "aloneHeader"), "item", null);
        tryVerify(() => !titleBarOf(main), 2000, "no header at all");
        settle();

        ignoreWarning(cornerLog);
        Router.navigate("/history/2025-03-14");
        const again = titleBarOf(main);
        verify(again, "the header comes back");
        compare(activeNames(main), ["History"]);
        settle();

        // The day's own screen fills the content area.
        const loader = findChild(main, "screenLoader");
        tryCompare(loader, "status", Loader.Ready);
        compare(loader.item.objectName, "dayPage");
        tryVerify(() => Fixture.storeIdle);
    }

    // --- the content area --------------------------------------------------

    function test_contentScrolls() {
        useMode("");
        const main = makeMain("windows");
        const bar = titleBarOf(main);
        const content = findChild(main, "contentArea");
        const scrollBar = findChild(main, "contentScrollBar");
        const loader = findChild(main, "screenLoader");

        loader.sourceComponent = shortScreen;
        compare(content.contentHeight, content.height, "a short screen fills the area");
        verify(!scrollBar.visible);
        mouseWheel(content, 100, 100, 0, -240);
        compare(content.contentY, 0);

        loader.sourceComponent = tallScreen;
        compare(content.contentHeight, 2000);
        verify(scrollBar.visible, "a scroll bar for a tall screen");
        compare(loader.item.width, content.width);
        mouseWheel(content, 100, 100, 0, -240);
        tryVerify(() => content.contentY > 0, 2000, "the screen scrolls");
        compare(bar.mapToItem(main, 0, 0).y, 0, "the header stays in place");
        settle();
    }

    function test_readableWidth_data() {
        return [
            { tag: "default size", width: 900, screen: 900 },
            { tag: "full screen", width: 1920, screen: 1024 },
        ];
    }

    // In a wide window the screen keeps a readable width, centred in the
    // content area, which still spans the window (its scroll bar at the
    // window's edge).
    function test_readableWidth(data) {
        useMode("");
        const main = makeMain("windows");
        main.width = data.width;
        const content = findChild(main, "contentArea");
        const loader = findChild(main, "screenLoader");
        tryCompare(loader, "status", Loader.Ready);
        compare(content.width, data.width);
        tryCompare(loader.item, "width", data.screen);
        compare(loader.item.mapToItem(main, 0, 0).x, (data.width - data.screen) / 2);
        settle();
    }

    // --- the window --------------------------------------------------------

    function test_windowButtons_data() {
        return [
            { tag: "Windows look", look: "windows" },
            { tag: "default look on Linux", look: "linux" },
            { tag: "default look, buttons at the left", look: "linux", left: ["minimize", "maximize", "close"] },
        ];
    }

    // The buttons act on the window, and the middle one follows its state,
    // in both looks, wherever the desktop puts them.
    function test_windowButtons(data) {
        attachShellWindow();
        useMode("");
        if (data.left)
            Fixture.setWindowButtons(data.left, []);
        const main = makeMain(data.look);
        const bar = titleBarOf(main);
        const maximize = findChild(main, "windowMaximize");

        mouseClick(maximize);
        tryCompare(shellWindow, "visibility", Window.Maximized);
        tryCompare(bar, "maximized", true);
        compare(maximize.Accessible.name, "Restore");
        compare(maximize.iconName, "restore");

        mouseClick(maximize);
        tryCompare(shellWindow, "visibility", Window.Windowed);
        tryCompare(bar, "maximized", false);
        compare(maximize.Accessible.name, "Maximize");
        compare(maximize.iconName, "maximize");

        // Maximised by the system, not by the header.
        shellWindow.showMaximized();
        tryCompare(bar, "maximized", true);
        compare(maximize.Accessible.name, "Restore");
        shellWindow.showNormal();
        tryCompare(bar, "maximized", false);

        mouseClick(findChild(main, "windowMinimize"));
        tryCompare(shellWindow, "visibility", Window.Minimized);
        shellWindow.showNormal();
        tryCompare(shellWindow, "visibility", Window.Windowed);

        // From the keyboard.
        compare(maximize.Accessible.role, Accessible.Button);
        maximize.forceActiveFocus();
        keyClick(Qt.Key_Space);
        tryCompare(bar, "maximized", true);
        keyClick(Qt.Key_Return);
        tryCompare(bar, "maximized", false);

        mouseClick(findChild(main, "windowClose"));
        tryCompare(shellWindow, "visible", false);
    }

    // A title bar made while the window is maximised shows "Restore" at once.
    function test_maximisedAtStart() {
        attachShellWindow();
        shellWindow.showMaximized();
        tryCompare(shellWindow, "visibility", Window.Maximized);
        const main = makeMain("windows");
        compare(titleBarOf(main).maximized, true);
        compare(findChild(main, "windowMaximize").Accessible.name, "Restore");
        shellWindow.showNormal();
    }

    function test_dragArea_data() {
        return [{ tag: "windows", look: "windows" }, { tag: "default", look: "linux" }];
    }

    // Empty parts of the header: the row between the navigation and the
    // window buttons, in the Windows look the 12 px strip at the left, in
    // the default look the margin left of the bar.
    function emptySpots(bar, look) {
        return [Qt.point(bar.width - 200, 10), Qt.point(5, bar.height / 2)];
    }

    // Press and move on an empty part hands a move to the system; a plain
    // click does not, nor does a drag that starts on an item.
    function test_dragArea(data) {
        useMode("");
        const main = makeMain(data.look);
        const bar = titleBarOf(main);
        moveSpy.clear();
        moveSpy.target = findChild(main, "titleBarDragArea");

        const spots = emptySpots(bar, data.look);
        for (const spot of spots) {
            const before = moveSpy.count;
            mousePress(bar, spot.x, spot.y);
            mouseMove(bar, spot.x + 30, spot.y + 2, -1, Qt.LeftButton);
            mouseRelease(bar, spot.x + 30, spot.y + 2);
            compare(moveSpy.count, before + 1, "move from " + spot);
        }

        mouseClick(bar, spots[0].x, spots[0].y);
        compare(moveSpy.count, spots.length, "a click moves nothing");

        const history = navItem(main, "History");
        mousePress(history, 5, 5);
        mouseMove(history, 40, 7, -1, Qt.LeftButton);
        mouseRelease(history, 40, 7);
        compare(moveSpy.count, spots.length, "an item is no drag area");

        const close = findChild(main, "windowClose");
        mousePress(close, 5, 5);
        mouseMove(close, 30, 20, -1, Qt.LeftButton);
        mouseRelease(close, 30, 20);
        compare(moveSpy.count, spots.length, "a window button is no drag area");
        moveSpy.target = null;
    }

    // A double click on an empty part toggles maximised and restored.
    function test_dragAreaDoubleClick(data) {
        attachShellWindow();
        useMode("");
        const main = makeMain(data.look);
        const bar = titleBarOf(main);
        for (const spot of emptySpots(bar, data.look)) {
            mouseDoubleClickSequence(bar, spot.x, spot.y);
            tryCompare(shellWindow, "visibility", Window.Maximized);
            tryCompare(bar, "maximized", true);
            mouseDoubleClickSequence(bar, spot.x, spot.y);
            tryCompare(shellWindow, "visibility", Window.Windowed);
            tryCompare(bar, "maximized", false);
        }
        // Not on an item.
        mouseDoubleClickSequence(navItem(main, "Labels"), 5, 5);
        wait(50);
        compare(shellWindow.visibility, Window.Windowed);
    }

    function test_dragAreaDoubleClick_data() {
        return test_dragArea_data();
    }

    // --- the rounded corners request ---------------------------------------

    // Sent by each default-look bar when it is made (and logged when
    // refused); never by the Windows look.
    function test_roundedCorners() {
        useLook("windows");
        const bar = createTemporaryObject(lonelyTitleBar, testCase);
        settle();
        bar.destroy();
        wait(0);

        useLook("linux");
        ignoreWarning(cornerLog);
        ignoreWarning(cornerLog);
        createTemporaryObject(lonelyTitleBar, testCase);
        createTemporaryObject(lonelyTitleBar, testCase);
        settle();
    }

    // The look follows the platform name while the header is shown; the
    // window buttons take the default look's shape on Linux and go where
    // the system draws its own.
    function test_lookChangesWhileShown() {
        attachShellWindow();
        useMode("");
        const main = makeMain("windows");
        verify(findChild(main, "windowsTitleBar"));
        ignoreWarning(cornerLog);
        useLook("linux");
        verify(findChild(main, "defaultTitleBar"));
        tryVerify(() => findChild(main, "windowClose") && findChild(main, "windowClose").round, 2000,
                  "round window buttons in the default look");
        shellWindow.showMaximized();
        tryCompare(titleBarOf(main), "maximized", true);

        // Still the default look: the corner request is not sent again.
        useLook("macos");
        tryVerify(() => !findChild(main, "windowClose"), 2000, "no window buttons where the system draws them");
        compare(titleBarOf(main).maximized, false, "nothing follows the window without buttons");
        compare(findChild(main, "navigation").mapToItem(titleBarOf(main), 0, 0).x, 80);
        shellWindow.showNormal();
        settle();
    }

    // The setup wizard's header: the drag area and the window buttons
    // without navigation, in every look, as high as the header of the other
    // screens; the wizard's step below it.
    function test_wizardHeader_data() {
        return [
            { tag: "Windows look", look: "windows", buttons: true },
            { tag: "Linux", look: "linux", buttons: true },
            { tag: "macOS", look: "macos", buttons: false },
        ];
    }

    function test_wizardHeader(data) {
        attachShellWindow();
        useMode("");
        const main = makeMain(data.look);
        const height = titleBarOf(main).height;
        if (data.look !== "windows")
            ignoreWarning(cornerLog);
        Router.navigate("/setup-wizard");
        const header = findChild(main, "aloneHeader").item;
        verify(header);
        settle();
        compare(header.height, height);
        compare(findChild(main, "navToday"), null);
        const wizard = findChild(main, "setupWizard");
        compare(wizard.mapToItem(main, 0, 0).y, header.height, "the wizard starts under its header");
        compare(wizard.height, main.height - header.height);

        moveSpy.clear();
        moveSpy.target = findChild(header, "titleBarDragArea");
        mousePress(header, 200, 10);
        mouseMove(header, 240, 12, -1, Qt.LeftButton);
        mouseRelease(header, 240, 12);
        compare(moveSpy.count, 1, "the header moves the window");
        moveSpy.target = null;
        mouseDoubleClickSequence(header, 200, 10);
        tryCompare(shellWindow, "visibility", Window.Maximized);
        mouseDoubleClickSequence(header, 200, 10);
        tryCompare(shellWindow, "visibility", Window.Windowed);

        const close = findChild(header, "windowClose");
        if (!data.buttons) {
            compare(close, null);
            compare(findChild(header, "windowMinimize"), null);
            return;
        }
        verify(findChild(header, "windowMinimize"));
        compare(findChild(header, "windowMaximize").Accessible.name, "Maximize");
        mouseClick(close);
        tryCompare(shellWindow, "visible", false);
    }
}
