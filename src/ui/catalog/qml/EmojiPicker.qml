import QtQuick
import QtQuick.Templates as T
import Morvanta

// The emoji picker: a search field, one navigation button per category, a
// grid of the category's emoji (or of the search results) and, under it,
// the emoji at hand with its name and the skin tone choice. Drawn in the
// popover colours of the current theme, so it is dark while the window is
// dark and follows a change of theme while it is shown.
//
//   EmojiPicker {
//       cornerRadius: 20; searchRadius: 16; navButtonSize: 30
//       onPicked: emoji => use(emoji)
//       onCloseRequested: popup.close()
//   }
//
// picked(emoji)       the emoji's character string (with the chosen skin
//                     tone, where it has one)
// closeRequested()    Escape was pressed
// reset()             empties the search and goes back to the top of the
//                     grid, with the focus in the search field; the
//                     category and the skin tone stay as the user left them
//
// Keyboard: typing searches; Down or Tab goes from the search field to the
// grid, Enter in the search field picks the first emoji shown; arrow keys
// move in the grid (Up from its first row goes back to the search field),
// Enter or Space picks; Tab goes on to the skin tones (Enter or Space takes
// one) and round to the search field again; Escape asks to close.
Rectangle {
    id: picker
    objectName: "emojiPicker"

    // The sizes the look asks for.
    property real cornerRadius: 20
    property real searchRadius: 16
    property real navButtonSize: 30

    readonly property int columns: 9
    readonly property real padding: Style.space3

    // The row under the pointer, or else the grid's current row: what the
    // footer shows.
    property int hoveredRow: -1
    readonly property int previewRow: hoveredRow >= 0 ? hoveredRow : grid.currentIndex
    readonly property alias model: emojiModel
    readonly property alias searchText: search.text

    signal picked(string emoji)
    signal closeRequested()

    function reset() {
        search.text = "";
        hoveredRow = -1;
        grid.currentIndex = 0;
        grid.positionViewAtBeginning();
        search.forceActiveFocus();
    }

    // The emoji and the capitalised name at `row` of the shown rows; the
    // callers pass the row count and the tone so their bindings re-run when
    // either changes.
    function previewEmoji(row, rowCount, tone) {
        return emojiModel.emojiAt(row);
    }
    function previewName(row, rowCount, tone) {
        const name = emojiModel.nameAt(row);
        return name.length > 0 ? name.charAt(0).toUpperCase() + name.slice(1) : "";
    }

    function pick(row) {
        const emoji = emojiModel.emojiAt(row);
        if (emoji !== "")
            picked(emoji);
    }

    implicitWidth: 350
    implicitHeight: 450
    radius: cornerRadius
    color: Style.popover
    border.width: 1
    border.color: Style.border

    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Emoji picker")

    Keys.onEscapePressed: event => { event.accepted = true; picker.closeRequested() }

    EmojiModel {
        id: emojiModel
        query: search.text
    }

    SoftShadow {
        anchors.fill: parent
        radius: picker.radius
        z: -1
    }

    EmojiSearchField {
        id: search
        objectName: "emojiSearch"
        x: picker.padding
        y: picker.padding
        width: picker.width - 2 * picker.padding
        faceRadius: picker.searchRadius
        focus: true
        onLeaveDown: tab => {
            if (grid.count > 0)
                grid.enter();
            else if (tab)
                tones.focusFirst();
        }
        onPickFirst: picker.pick(0)
    }

    EmojiCategoryBar {
        id: navigation
        objectName: "emojiCategories"
        x: picker.padding
        y: search.y + search.height + 8
        width: picker.width - 2 * picker.padding
        emojis: emojiModel
        buttonSize: picker.navButtonSize
        onChosen: index => {
            search.text = "";
            emojiModel.category = index;
            grid.currentIndex = 0;
            grid.positionViewAtBeginning();
        }
    }

    Text {
        id: title
        objectName: "emojiTitle"
        x: picker.padding + 4
        y: navigation.y + navigation.height + 10
        width: picker.width - 2 * picker.padding - 4
        height: Math.round(24 * Style.textScale)
        verticalAlignment: Text.AlignVCenter
        text: emojiModel.title
        font.pixelSize: Style.fontXs
        font.weight: Font.Medium
        color: Style.mutedForeground
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    GridView {
        id: grid
        objectName: "emojiGrid"

        function enter() {
            if (count === 0)
                return;
            if (currentIndex < 0)
                currentIndex = 0;
            forceActiveFocus();
        }

        x: picker.padding
        y: title.y + title.height
        width: picker.width - 2 * picker.padding
        height: footer.y - y - 4
        clip: true
        cellWidth: Math.floor(width / picker.columns)
        cellHeight: 36
        model: emojiModel
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        // An empty grid (nothing found) is passed over by Tab and Shift+Tab.
        activeFocusOnTab: count > 0

        Accessible.role: Accessible.List
        Accessible.name: emojiModel.title

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        highlight: Rectangle {
            visible: grid.activeFocus // qmllint disable unqualified
            radius: Style.radiusPlain
            color: Style.accent
            border.width: 1
            border.color: Style.ring
        }

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        delegate: EmojiCell {
            id: cell
            width: grid.cellWidth // qmllint disable unqualified
            height: grid.cellHeight // qmllint disable unqualified
            onPointerOver: over => {
                if (over)
                    picker.hoveredRow = cell.index;
                else if (picker.hoveredRow === cell.index)
                    picker.hoveredRow = -1;
            }
            onChosen: picker.pick(cell.index) // qmllint disable unqualified
        }

        Keys.onReturnPressed: event => { event.accepted = true; picker.pick(currentIndex) }
        Keys.onEnterPressed: event => { event.accepted = true; picker.pick(currentIndex) }
        Keys.onSpacePressed: event => { event.accepted = true; picker.pick(currentIndex) }
        Keys.onUpPressed: event => {
            // From the first row back to the search field.
            event.accepted = currentIndex < picker.columns;
            if (event.accepted)
                search.forceActiveFocus();
        }

        T.ScrollBar.vertical: T.ScrollBar {
            id: scrollBar
            policy: T.ScrollBar.AsNeeded
            width: 6
            x: grid.width - width
            height: grid.height
            padding: 0
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Style.alpha(Style.mutedForeground, scrollBar.pressed ? 0.6 : 0.35)
                opacity: scrollBar.active || scrollBar.hovered ? 1 : 0.6
            }
        }
    }

    Text {
        objectName: "emojiNothingFound"
        anchors.centerIn: grid
        visible: emojiModel.searching && emojiModel.count === 0
        text: qsTr("No emoji found")
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
    }

    Item {
        id: footer
        objectName: "emojiFooter"
        x: picker.padding
        width: picker.width - 2 * picker.padding
        height: 48
        y: picker.height - height - 4

        Rectangle {
            width: parent.width
            height: 1
            color: Style.border
        }

        EmojiText {
            id: preview
            objectName: "emojiPreview"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            // New rows or another tone may put another emoji at the same
            // row: the count and the tone are arguments, so the binding
            // follows them.
            emoji: picker.previewEmoji(picker.previewRow, emojiModel.count, emojiModel.skinTone)
            size: 26
        }
        Text {
            objectName: "emojiPreviewName"
            anchors.left: preview.right
            anchors.leftMargin: Style.space2
            anchors.right: tones.left
            anchors.rightMargin: Style.space2
            anchors.verticalCenter: parent.verticalCenter
            text: picker.previewName(picker.previewRow, emojiModel.count, emojiModel.skinTone)
            font.pixelSize: Style.fontNote
            color: Style.popoverForeground
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        EmojiToneRow {
            id: tones
            objectName: "emojiSkinTones"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            emojis: emojiModel
        }
    }
}
