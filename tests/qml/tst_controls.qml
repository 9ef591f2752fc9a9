import QtQuick
import QtTest
import Morvanta
import Morvanta.Test

// The shared controls with the real style and settings context.
TestCase {
    id: testCase
    name: "Controls"
    width: 640
    height: 480
    visible: true
    when: windowShown

    Component {
        id: buttonComponent
        Button {
            property int clicks: 0
            objectName: "testButton"
            text: "Add"
            icon.name: "plus"
            onClicked: clicks++
        }
    }

    Component {
        id: captionComponent
        IconCaption {
            objectName: "testCaption"
            icon: "calendar"
            text: "Pick a date range"
        }
    }

    Component {
        id: badgeComponent
        Badge { text: "PROJ-7"; icon: "tag" }
    }

    Component {
        id: emojiComponent
        EmojiText { size: 24 }
    }

    Component {
        id: clickCatcherComponent
        MouseArea {
            property int clicks: 0
            anchors.fill: parent
            onClicked: clicks++
        }
    }

    function setLabelDisplay(mode) {
        // The file is written behind the store's back: a settings write still
        // on the store's queue (the theme that cleanup() sets) reads the file
        // before this write and puts its own copy back after it.
        tryVerify(() => Fixture.storeIdle)
        Fixture.writeSettings({ database: { url: Fixture.database }, labelDisplay: mode })
        Settings.refreshSettings()
        tryCompare(Settings, "labelDisplay", mode)
    }

    function cleanup() {
        Style.platform = "linux"
        Theme.setTheme("light")
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        if (Settings.labelDisplay !== "icon-text")
            setLabelDisplay("icon-text")
        tryVerify(() => Fixture.storeIdle)
    }

    // --- Button ---------------------------------------------------------

    function test_buttonClicks() {
        const catcher = createTemporaryObject(clickCatcherComponent, testCase)
        const button = createTemporaryObject(buttonComponent, testCase, { x: 20, y: 20 })
        mouseClick(button)
        compare(button.clicks, 1)
        compare(catcher.clicks, 0)
        compare(button.opacity, 1)

        // Disabled: half opacity, and the press goes to what lies beneath.
        button.enabled = false
        compare(button.opacity, 0.5)
        mouseClick(button)
        compare(button.clicks, 1)
        compare(catcher.clicks, 1)
    }

    function test_buttonKeyboard() {
        const button = createTemporaryObject(buttonComponent, testCase)
        const ring = findChild(button, "buttonFocusRing")
        const face = findChild(button, "buttonFace")
        verify(!ring.visible)

        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.visualFocus)
        verify(ring.visible)
        verify(Qt.colorEqual(face.border.color, Style.ring))

        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        keyClick(Qt.Key_Space)
        compare(button.clicks, 3)
        compare(button.Accessible.name, "Add")

        // A pointer press gives focus without the ring.
        const other = createTemporaryObject(buttonComponent, testCase, { x: 200 })
        mouseClick(other)
        verify(other.activeFocus)
        verify(!findChild(other, "buttonFocusRing").visible)
    }

    function test_buttonSizes_data() {
        return [
            { tag: "default", size: "default", height: 36, square: false },
            { tag: "xs", size: "xs", height: 24, square: false },
            { tag: "sm", size: "sm", height: 32, square: false },
            { tag: "lg", size: "lg", height: 40, square: false },
            { tag: "icon", size: "icon", height: 36, square: true },
            { tag: "icon-xs", size: "icon-xs", height: 24, square: true },
            { tag: "icon-sm", size: "icon-sm", height: 32, square: true },
            { tag: "icon-lg", size: "icon-lg", height: 40, square: true },
        ]
    }

    function test_buttonSizes(data) {
        const button = createTemporaryObject(buttonComponent, testCase, { size: data.size })
        compare(button.height, data.height)
        const caption = findChild(button, "buttonCaption")
        const icon = findChild(caption, "captionIcon")
        const label = findChild(caption, "captionText")
        verify(icon.visible)
        if (data.square) {
            compare(button.width, data.height)
            verify(!label.visible)
        } else {
            verify(label.visible)
            verify(button.width > data.height)
            compare(label.font.pixelSize, data.size === "xs" ? 12 : 14)
        }
        // The caption stays the accessible name, also on square buttons.
        compare(button.Accessible.name, "Add")
    }

    function test_buttonVariants_data() {
        return [
            { tag: "default", variant: "default", face: () => Style.primary, text: () => Style.primaryForeground },
            { tag: "destructive", variant: "destructive", face: () => Style.destructive, text: () => Style.destructiveForeground },
            { tag: "outline", variant: "outline", face: () => Style.background, text: () => Style.foreground },
            { tag: "secondary", variant: "secondary", face: () => Style.secondary, text: () => Style.secondaryForeground },
            { tag: "ghost", variant: "ghost", face: () => "transparent", text: () => Style.foreground },
            { tag: "link", variant: "link", face: () => "transparent", text: () => Style.primary },
        ]
    }

    function test_buttonVariants(data) {
        const button = createTemporaryObject(buttonComponent, testCase, { variant: data.variant })
        const face = findChild(button, "buttonFace")
        const label = findChild(findChild(button, "buttonCaption"), "captionText")
        verify(Qt.colorEqual(face.color, data.face()), face.color)
        verify(Qt.colorEqual(label.color, data.text()), label.color)
        compare(face.border.width, data.variant === "outline" ? 1 : 0)
        if (data.variant === "outline")
            verify(Qt.colorEqual(face.border.color, Style.border))
    }

    function test_ghostAndLinkUnderThePointer_data() {
        return [
            { tag: "default look", platform: "linux", hover: () => Style.grey300 },
            { tag: "Windows look", platform: "windows", hover: () => Style.accent },
        ]
    }

    function test_ghostAndLinkUnderThePointer(data) {
        Style.platform = data.platform
        const ghost = createTemporaryObject(buttonComponent, testCase, { variant: "ghost" })
        const face = findChild(ghost, "buttonFace")
        verify(Qt.colorEqual(face.color, "transparent"))
        mouseMove(ghost)
        tryVerify(() => ghost.hovered)
        verify(Qt.colorEqual(face.color, data.hover()), face.color)
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        tryVerify(() => !ghost.hovered)
        verify(Qt.colorEqual(face.color, "transparent"))

        const link = createTemporaryObject(buttonComponent, testCase, { variant: "link", y: 100 })
        const label = findChild(findChild(link, "buttonCaption"), "captionText")
        verify(!label.font.underline)
        mouseMove(link)
        tryVerify(() => link.hovered)
        verify(label.font.underline)
        verify(Qt.colorEqual(findChild(link, "buttonFace").color, "transparent"))
    }

    function test_buttonFollowsTheme() {
        const button = createTemporaryObject(buttonComponent, testCase, { variant: "secondary" })
        const face = findChild(button, "buttonFace")
        const light = face.color.toString()
        Theme.setTheme("dark")
        verify(Style.dark)
        verify(Qt.colorEqual(face.color, Style.secondary))
        verify(face.color.toString() !== light)
    }

    function test_buttonLabelDisplay() {
        const button = createTemporaryObject(buttonComponent, testCase)
        const caption = findChild(button, "buttonCaption")
        const fixed = createTemporaryObject(buttonComponent, testCase, { y: 60, labelMode: "icon-text" })
        const fixedCaption = findChild(fixed, "buttonCaption")

        setLabelDisplay("icon")
        verify(caption.showsIcon && !caption.showsText)
        compare(button.width, button.height)
        verify(fixedCaption.showsIcon && fixedCaption.showsText)

        setLabelDisplay("text")
        verify(!caption.showsIcon && caption.showsText)
        verify(fixedCaption.showsIcon && fixedCaption.showsText)
        compare(button.Accessible.name, "Add")
    }

    // --- IconCaption ----------------------------------------------------

    function test_captionModes_data() {
        return [
            { tag: "icon", mode: "icon", icon: true, text: false, gap: 0, tooltip: true },
            { tag: "icon-text", mode: "icon-text", icon: true, text: true, gap: 6, tooltip: false },
            { tag: "text", mode: "text", icon: false, text: true, gap: 0, tooltip: false },
            { tag: "unknown mode", mode: "labels", icon: true, text: true, gap: 0, tooltip: false },
        ]
    }

    function test_captionModes(data) {
        const caption = createTemporaryObject(captionComponent, testCase, { mode: data.mode, gap: 6, x: 250, y: 50 })
        const icon = findChild(caption, "captionIcon")
        const label = findChild(caption, "captionText")
        const tooltip = findChild(caption, "captionTooltip")
        compare(icon.visible, data.icon)
        compare(label.visible, data.text)
        compare(caption.Accessible.name, "Pick a date range")

        const iconWidth = data.icon ? 16 : 0
        const textWidth = data.text ? label.implicitWidth : 0
        compare(caption.implicitWidth, iconWidth + data.gap + textWidth)
        if (data.icon && data.text)
            compare(label.x - (icon.x + icon.width), data.gap)

        mouseMove(caption)
        tryVerify(() => caption.hovered)
        if (data.tooltip) {
            tryVerify(() => tooltip.showing)
            compare(tooltip.text, "Pick a date range")
            tryCompare(tooltip.box, "opacity", 1)
            // Centred under the caption, 6 px below it.
            const box = tooltip.box
            const topLeft = box.mapToItem(caption, 0, 0)
            compare(topLeft.y, caption.height + 6)
            fuzzyCompare(topLeft.x + box.width / 2, caption.width / 2, 0.5)
            const label = findChild(box, "tooltipText")
            compare(label.text, "Pick a date range")
            compare(label.font.pixelSize, 12)
            verify(Qt.colorEqual(label.color, Style.popover))
            mouseMove(testCase, testCase.width - 1, testCase.height - 1)
            tryVerify(() => !tooltip.showing)
        } else {
            // Where the caption shows, no tooltip is made at all.
            compare(tooltip, null)
        }
    }

    function test_captionWithoutIconOrText() {
        const textOnly = createTemporaryObject(captionComponent, testCase, { icon: "", mode: "icon" })
        verify(textOnly.showsText && !textOnly.showsIcon && !textOnly.showsTooltip)
        const iconOnly = createTemporaryObject(captionComponent, testCase, { text: "", mode: "text" })
        verify(iconOnly.showsIcon && !iconOnly.showsText && !iconOnly.showsTooltip)
    }

    function test_captionFollowsTheSettings() {
        const caption = createTemporaryObject(captionComponent, testCase)
        // The record has no labelDisplay: icon and caption.
        compare(Settings.labelDisplay, "icon-text")
        verify(caption.showsIcon && caption.showsText)
        compare(findChild(caption, "captionTooltip"), null)
        setLabelDisplay("icon")
        compare(caption.mode, "icon")
        verify(caption.showsIcon && !caption.showsText && caption.showsTooltip)
        // The tooltip is made when the mode starts to hide the caption.
        verify(findChild(caption, "captionTooltip") !== null)
    }

    // --- Tooltip --------------------------------------------------------

    Component {
        id: tooltipComponent
        Rectangle {
            property alias tip: tip
            property bool tipShown: true
            x: 100
            y: 100
            width: 80
            height: 30
            color: Style.muted
            Tooltip { id: tip; text: "Epic"; shown: tipShown }
        }
    }

    function test_tooltipTakesNoPointerInput() {
        const catcher = createTemporaryObject(clickCatcherComponent, testCase)
        const anchor = createTemporaryObject(tooltipComponent, testCase)
        tryVerify(() => anchor.tip.showing)
        const box = anchor.tip.box
        const centre = box.mapToItem(testCase, box.width / 2, box.height / 2)
        verify(centre.y > anchor.y + anchor.height)
        mouseClick(testCase, centre.x, centre.y)
        compare(catcher.clicks, 1)
        verify(anchor.tip.showing)

        // Inverted colours, and above the control when asked.
        verify(Qt.colorEqual(anchor.tip.fill, Style.popoverForeground))
        anchor.tip.shown = false
        anchor.tip.above = true
        anchor.tip.shown = true
        compare(box.mapToItem(anchor, 0, 0).y, -box.height - 6)

        // With a delay it shows only once `shown` has lasted that long.
        anchor.tip.shown = false
        tryVerify(() => !anchor.tip.showing)
        anchor.tip.delay = 300
        anchor.tip.shown = true
        verify(!anchor.tip.showing)
        tryVerify(() => anchor.tip.showing, 2000)
    }

    // A window holds many tooltips that are never shown: their faces are
    // made at the first showing, and stay for the next.
    function test_tooltipFaceMadeWhenFirstShown() {
        const anchor = createTemporaryObject(tooltipComponent, testCase, { tipShown: false })
        verify(!anchor.tip.showing)
        compare(findChild(anchor.tip, "tooltipText"), null, "no face before the first showing")
        compare(anchor.tip.box.width, 0)
        anchor.tipShown = true
        tryVerify(() => anchor.tip.showing)
        const label = findChild(anchor.tip.box, "tooltipText")
        verify(label !== null)
        compare(label.text, "Epic")
        verify(anchor.tip.box.width > label.implicitWidth)
        anchor.tipShown = false
        tryVerify(() => !anchor.tip.showing)
        compare(findChild(anchor.tip, "tooltipText"), label, "the face is kept")
    }

    // --- Badge ----------------------------------------------------------

    function test_badgeShape_data() {
        return [
            { tag: "default look", platform: "macos", radius: badge => badge.height / 2 },
            { tag: "Windows look", platform: "windows", radius: () => Style.radiusMd },
        ]
    }

    function test_badgeShape(data) {
        Style.platform = data.platform
        const badge = createTemporaryObject(badgeComponent, testCase)
        const face = findChild(badge, "badgeFace")
        compare(face.radius, data.radius(badge))
        compare(badge.height, 22)
        compare(findChild(findChild(badge, "badgeCaption"), "captionText").font.pixelSize, 12)
        compare(badge.Accessible.name, "PROJ-7")
    }

    function test_badgeVariants_data() {
        return [
            { tag: "default", variant: "default", fill: () => Style.primary, text: () => Style.primaryForeground, border: false },
            { tag: "secondary", variant: "secondary", fill: () => Style.secondary, text: () => Style.secondaryForeground, border: false },
            { tag: "destructive", variant: "destructive", fill: () => Style.destructive, text: () => Style.destructiveForeground, border: false },
            { tag: "outline", variant: "outline", fill: () => "transparent", text: () => Style.foreground, border: true },
        ]
    }

    function test_badgeVariants(data) {
        const badge = createTemporaryObject(badgeComponent, testCase, { variant: data.variant })
        const face = findChild(badge, "badgeFace")
        verify(Qt.colorEqual(face.color, data.fill()), face.color)
        verify(Qt.colorEqual(findChild(findChild(badge, "badgeCaption"), "captionText").color, data.text()))
        compare(face.border.width, 1)
        verify(Qt.colorEqual(face.border.color, data.border ? Style.border : "transparent"))
    }

    // --- Icon -----------------------------------------------------------

    Component {
        id: iconComponent
        Rectangle {
            property alias name: icon.name
            property alias icon: icon
            width: 24
            height: 24
            color: Style.background
            Icon { id: icon; name: "minimize"; size: 24; color: Style.destructive }
        }
    }

    function test_iconDrawsInItsColour() {
        const box = createTemporaryObject(iconComponent, testCase)
        compare(box.icon.width, 24)
        box.Window.window.update()
        waitForRendering(box)
        const image = grabImage(box)
        // The horizontal stroke runs through the middle; the corners stay empty.
        verify(Qt.colorEqual(image.pixel(12, 12), Style.destructive), image.pixel(12, 12))
        verify(Qt.colorEqual(image.pixel(2, 2), Style.background), image.pixel(2, 2))
        verify(Qt.colorEqual(image.pixel(12, 4), Style.background), image.pixel(12, 4))
    }

    function test_unknownIconDrawsNothing() {
        ignoreWarning("Unknown icon name: \"no-such-icon\"")
        const box = createTemporaryObject(iconComponent, testCase, { name: "no-such-icon" })
        verify(box)
        box.Window.window.update()
        waitForRendering(box)
        const image = grabImage(box)
        verify(Qt.colorEqual(image.pixel(12, 12), Style.background), image.pixel(12, 12))
    }

    // --- EmojiText ------------------------------------------------------

    function test_emojiText_data() {
        return [
            { tag: "heart on fire", emoji: "\u2764\uFE0F\u200D\u{1F525}", drawn: "\u2764\u200D\u{1F525}" },
            { tag: "label", emoji: "\u{1F3F7}\uFE0F", drawn: "\u{1F3F7}" },
            { tag: "man detective, two selectors", emoji: "\u{1F575}\uFE0F\u200D\u2642\uFE0F",
              drawn: "\u{1F575}\u200D\u2642" },
            { tag: "no selector", emoji: "\u{1F680}", drawn: "\u{1F680}" },
            { tag: "empty", emoji: "", drawn: "" }
        ]
    }

    // The drawn text leaves out U+FE0F; the emoji itself stays as given.
    function test_emojiText(data) {
        const item = createTemporaryObject(emojiComponent, testCase, { emoji: data.emoji })
        compare(item.text, data.drawn)
        compare(item.emoji, data.emoji)
        compare(item.font.family, "Noto Color Emoji")
        compare(item.font.pixelSize, 24)
        compare(item.textFormat, Text.PlainText)
    }

    // A sequence with U+FE0F in the middle is drawn as one picture, as
    // wide as a single emoji.
    function test_emojiSequenceIsOnePicture() {
        const single = createTemporaryObject(emojiComponent, testCase, { emoji: "\u{1F525}" })
        const sequence = createTemporaryObject(emojiComponent, testCase, { emoji: "\u2764\uFE0F\u200D\u{1F525}" })
        verify(single.implicitWidth > 0)
        fuzzyCompare(sequence.implicitWidth, single.implicitWidth, 1)
    }

    // --- Select ---------------------------------------------------------

    Component {
        id: selectComponent
        Select {
            property var pickedValues: []
            x: 20
            y: 20
            entries: [
                { value: "", text: "-" },
                { value: "old", text: "Retired tracker", enabled: false },
                { value: "a1", text: "Jira" }
            ]
            onPicked: v => { pickedValues = pickedValues.concat([v]); value = v }
        }
    }

    // The entry at `row` of the select's open list, once drawn.
    function openEntry(select, row) {
        if (!select.popup.opened) {
            mouseClick(select)
            tryVerify(() => select.popup.opened)
        }
        const list = select.popup.contentItem
        tryVerify(() => list.itemAtIndex(row) !== null)
        const entry = list.itemAtIndex(row)
        entry.Window.window.update()
        waitForRendering(entry)
        return entry
    }

    function test_selectPicks_data() {
        return [
            { tag: "enabled entry", row: 2, picked: ["a1"], shown: "Jira" },
            { tag: "disabled entry", row: 1, picked: [], shown: "-" }
        ]
    }

    // Only an entry that can be picked changes the value; a disabled one
    // is listed, at half opacity, and a click on it picks nothing.
    function test_selectPicks(data) {
        const select = createTemporaryObject(selectComponent, testCase)
        compare(select.displayText, "-")
        const entry = openEntry(select, data.row)
        compare(entry.objectName, "selectEntry_" + data.row)
        compare(entry.opacity, data.picked.length > 0 ? 1 : 0.5)
        mouseClick(entry)
        compare(select.pickedValues, data.picked)
        compare(select.displayText, data.shown)
    }

    // A disabled entry can still be the current one, and the field follows
    // `value` again after a pick: a value set from outside shows at once.
    function test_selectFollowsValue() {
        const select = createTemporaryObject(selectComponent, testCase, { value: "old" })
        compare(select.displayText, "Retired tracker")
        mouseClick(openEntry(select, 2))
        compare(select.displayText, "Jira")
        select.value = "old"
        compare(select.displayText, "Retired tracker")
        select.value = "unknown"
        compare(select.displayText, "-")
    }

    // --- Text field and focus ring --------------------------------------

    Component {
        id: textFieldComponent
        TextField {
            x: 40
            y: 40
            placeholderText: "Label name"
        }
    }

    // Keyboard focus draws the 3 px halo just outside the field, its
    // corners following the face; losing the focus hides it.
    function test_textFieldFocusRing() {
        const field = createTemporaryObject(textFieldComponent, testCase)
        const other = createTemporaryObject(textFieldComponent, testCase, { y: 120 })
        compare(field.Accessible.name, "Label name")
        compare(findChild(field, "placeholder").text, "Label name")
        let ring = null
        const parts = field.background.children
        for (let i = 0; i < parts.length; ++i) {
            if (parts[i].border && parts[i].border.width === 3)
                ring = parts[i]
        }
        verify(ring)
        verify(!ring.visible)
        field.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        const corner = ring.mapToItem(field, 0, 0)
        compare(corner.x, -3)
        compare(corner.y, -3)
        compare(ring.width, field.width + 6)
        compare(ring.radius, Math.min(Style.radiusMd, field.height / 2) + 3)
        other.forceActiveFocus(Qt.TabFocusReason)
        verify(!ring.visible)
    }
}
