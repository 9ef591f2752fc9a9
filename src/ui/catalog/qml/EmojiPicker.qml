import QtQuick
import QtQuick.Templates as T
import Morvanta
import Morvanta.Catalog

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
// Enter or Space picks; Escape asks to close.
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

    T.TextField {
        id: search
        objectName: "emojiSearch"
        x: picker.padding
        y: picker.padding
        width: picker.width - 2 * picker.padding
        height: 36
        leftPadding: 36
        rightPadding: Style.space3
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: Style.fontSm
        color: Style.foreground
        selectionColor: Style.alpha(Style.primary, 0.3)
        selectedTextColor: Style.foreground
        placeholderText: qsTr("Search")
        placeholderTextColor: Style.mutedForeground
        focus: true

        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Search emoji")

        background: Rectangle {
            radius: picker.searchRadius
            color: Style.dark ? Style.alpha(Style.input, 0.3) : Style.muted
            border.width: search.activeFocus ? 1 : 0
            border.color: Style.ring
        }

        Icon {
            name: "search"
            size: 16
            color: Style.mutedForeground
            x: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            // The placeholder: the field template draws none of its own.
            x: search.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            visible: search.text === "" && search.preeditText === ""
            text: search.placeholderText
            font: search.font
            color: search.placeholderTextColor
            Accessible.ignored: true
        }

        Keys.onDownPressed: event => { event.accepted = true; grid.enter() }
        Keys.onTabPressed: event => { event.accepted = true; grid.enter() }
        Keys.onReturnPressed: event => { event.accepted = true; picker.pick(0) }
        Keys.onEnterPressed: event => { event.accepted = true; picker.pick(0) }
    }

    Row {
        id: navigation
        objectName: "emojiCategories"
        x: picker.padding
        y: search.y + search.height + 8
        width: picker.width - 2 * picker.padding
        spacing: (width - repeater.count * picker.navButtonSize) / Math.max(1, repeater.count - 1)

        Accessible.role: Accessible.PageTabList
        Accessible.name: qsTr("Categories")

        Repeater {
            id: repeater
            model: emojiModel.categories

            T.AbstractButton {
                id: categoryButton
                required property var modelData
                required property int index
                readonly property bool current: !emojiModel.searching && emojiModel.category === index

                objectName: "emojiCategory" + index
                width: picker.navButtonSize
                height: picker.navButtonSize
                hoverEnabled: true
                focusPolicy: Qt.NoFocus
                text: modelData.name

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.name
                Accessible.selected: current

                onClicked: {
                    search.text = "";
                    emojiModel.category = index;
                    grid.currentIndex = 0;
                    grid.positionViewAtBeginning();
                }

                background: Rectangle {
                    radius: Math.min(Style.radiusSm, height / 2)
                    color: categoryButton.current ? Style.accent
                         : categoryButton.hovered ? Style.alpha(Style.accent, 0.6) : "transparent"
                    Rectangle {
                        // The mark of the category shown.
                        visible: categoryButton.current
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: -4
                        width: parent.width * 0.6
                        height: 2
                        radius: 1
                        color: Style.primary
                    }
                }
                contentItem: EmojiText {
                    emoji: categoryButton.modelData.icon
                    size: Math.round(picker.navButtonSize * 0.6)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: categoryButton.current || categoryButton.hovered ? 1 : 0.7
                }

                Tooltip {
                    text: categoryButton.modelData.name
                    shown: categoryButton.hovered
                    delay: 300
                }
            }
        }
    }

    Text {
        id: title
        objectName: "emojiTitle"
        x: picker.padding + 4
        y: navigation.y + navigation.height + 10
        width: picker.width - 2 * picker.padding - 4
        height: 24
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
        activeFocusOnTab: true

        Accessible.role: Accessible.List
        Accessible.name: emojiModel.title

        highlight: Rectangle {
            visible: grid.activeFocus
            radius: Style.radiusPlain
            color: Style.accent
            border.width: 1
            border.color: Style.ring
        }

        delegate: Item {
            id: cell
            required property int index
            required property string emoji
            required property string name

            width: grid.cellWidth
            height: grid.cellHeight
            objectName: "emojiCell" + index

            Accessible.role: Accessible.Button
            Accessible.name: name
            Accessible.onPressAction: picker.pick(index)

            Rectangle {
                anchors.fill: parent
                radius: Style.radiusPlain
                visible: cellMouse.containsMouse
                color: Style.accent
            }
            EmojiText {
                objectName: "emojiCellText"
                anchors.centerIn: parent
                emoji: cell.emoji
                size: 24
            }
            MouseArea {
                id: cellMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onContainsMouseChanged: {
                    if (containsMouse)
                        picker.hoveredRow = cell.index;
                    else if (picker.hoveredRow === cell.index)
                        picker.hoveredRow = -1;
                }
                onClicked: picker.pick(cell.index)
            }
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
            emoji: {
                // New rows or another tone may put another emoji at the same row.
                emojiModel.count;
                emojiModel.skinTone;
                return emojiModel.emojiAt(picker.previewRow);
            }
            size: 26
        }
        Text {
            objectName: "emojiPreviewName"
            anchors.left: preview.right
            anchors.leftMargin: Style.space2
            anchors.right: tones.left
            anchors.rightMargin: Style.space2
            anchors.verticalCenter: parent.verticalCenter
            text: {
                emojiModel.count;
                emojiModel.skinTone;
                const name = emojiModel.nameAt(picker.previewRow);
                return name.length > 0 ? name.charAt(0).toUpperCase() + name.slice(1) : "";
            }
            font.pixelSize: Style.fontNote
            color: Style.popoverForeground
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        Row {
            id: tones
            objectName: "emojiSkinTones"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Skin tone")

            Repeater {
                model: emojiModel.skinTones

                T.AbstractButton {
                    id: toneButton
                    required property var modelData
                    required property int index
                    readonly property bool current: emojiModel.skinTone === index

                    objectName: "emojiTone" + index
                    width: 24
                    height: 24
                    hoverEnabled: true
                    activeFocusOnTab: true
                    text: modelData.name

                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.name
                    Accessible.checked: current

                    onClicked: emojiModel.skinTone = index
                    Keys.onReturnPressed: emojiModel.skinTone = index

                    background: Rectangle {
                        radius: Style.radiusPlain
                        color: toneButton.current ? Style.accent
                             : toneButton.hovered ? Style.alpha(Style.accent, 0.6) : "transparent"
                        border.width: toneButton.current || toneButton.activeFocus ? 1 : 0
                        border.color: toneButton.activeFocus ? Style.ring : Style.border
                    }
                    contentItem: EmojiText {
                        emoji: toneButton.modelData.emoji
                        size: 16
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    Tooltip {
                        text: toneButton.modelData.name
                        shown: toneButton.hovered
                        delay: 300
                    }
                }
            }
        }
    }
}
