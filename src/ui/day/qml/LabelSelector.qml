import QtQuick
import QtQuick.Templates as T
import Morvanta

// The label selector: a small borderless button showing the chosen labels,
// which opens a pop-up list of all labels with a search field. Each press
// on an entry attaches or removes that label and reports the new list with
// selectionEdited(ids); the pop-up stays open, so several labels can be
// changed in a row.
//
//   LabelSelector {
//       labels: labelList.labels            // {id, emoji, name}, in order
//       selectedIds: task.labels
//       onSelectionEdited: ids => ...
//   }
//
// The button shows the chosen labels in the labels' order, by the label
// display mode: "icon" the emoji (the name as a tooltip), "icon-text" emoji
// and name, "text" the name; with none chosen the two-tags icon and
// "Labels" by the icon-and-caption rule. When the settings record has no
// `labelDisplay` the selector uses "icon".
//
// The keyboard: the pop-up opens with the focus in the search field; Down
// goes to the list, Up and Down go through it (Up from the first entry back
// to the search), Enter or Space attaches or removes the focused label, and
// Escape closes the pop-up with the focus back on the button.
Item {
    id: selector

    property var labels: []
    property var selectedIds: []
    property string mode: Settings.labelSelectorDisplay
    readonly property var chosen: LabelPick.chosen(labels, selectedIds)
    readonly property bool open: popup.opened
    readonly property alias button: button
    readonly property alias popup: popup
    readonly property alias searchField: search

    signal selectionEdited(var ids)

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    T.AbstractButton {
        id: button
        objectName: "labelSelectorButton"
        anchors.fill: parent
        implicitHeight: Math.round(28 * Style.textScale)
        implicitWidth: content.implicitWidth + leftPadding + rightPadding
        leftPadding: Style.space2
        rightPadding: Style.space2
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        font.pixelSize: Style.fontXs
        text: selector.chosen.length > 0 ? selector.chosen.map(l => l.name).join(", ") : qsTr("Labels")
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: text

        onClicked: popup.opened ? popup.close() : popup.open()

        // Elements are 4 px apart in mode "icon-text" and whenever no label
        // is chosen, 6 px otherwise.
        readonly property real gap: selector.mode === "icon-text" || selector.chosen.length === 0 ? 4 : 6

        background: Item {
            FocusRing {
                faceRadius: face.radius
                shown: button.visualFocus
            }
            Rectangle {
                id: face
                anchors.fill: parent
                radius: Math.min(Style.radiusMd, height / 2)
                color: button.hovered || popup.opened ? (Style.windowsLook ? Style.accent : Style.grey300) : "transparent"
            }
        }

        contentItem: Item {
            implicitWidth: content.implicitWidth
            implicitHeight: content.implicitHeight

            Row {
                id: content
                anchors.verticalCenter: parent.verticalCenter
                spacing: button.gap

                IconCaption {
                    objectName: "labelsCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: selector.chosen.length === 0
                    icon: "tags"
                    iconColor: Style.orange
                    iconSize: 12
                    text: qsTr("Labels")
                    mode: selector.mode
                    gap: 4
                    color: Style.foreground
                    font: button.font
                    tooltipTarget: button
                    hovered: button.hovered
                }

                Repeater {
                    model: selector.chosen
                    // Outer ids in the delegate: fine for the engine, reported as
                    // unqualified by qmllint of Qt 6.4, hence the disables.
                    Row {
                        id: chip
                        required property var modelData
                        objectName: "chosenLabel_" + modelData.id
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Style.space1

                        EmojiText {
                            objectName: "chosenEmoji"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: selector.mode !== "text" // qmllint disable unqualified
                            emoji: chip.modelData.emoji
                            size: button.font.pixelSize // qmllint disable unqualified

                            HoverHandler {
                                id: emojiHover
                            }
                            Tooltip {
                                objectName: "chosenTooltip"
                                text: chip.modelData.name
                                shown: selector.mode === "icon" && emojiHover.hovered // qmllint disable unqualified
                            }
                        }
                        Text {
                            objectName: "chosenName"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: selector.mode !== "icon" // qmllint disable unqualified
                            text: chip.modelData.name
                            font: button.font // qmllint disable unqualified
                            color: Style.foreground
                            textFormat: Text.PlainText
                        }
                    }
                }

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-down"
                    size: 12
                    color: Style.mutedForeground
                }
            }
        }
    }

    Popover {
        id: popup
        objectName: "labelPopup"
        parent: button
        x: button.width - width
        y: button.height + 4
        width: 224
        padding: Style.space2
        faceRadius: Math.min(Style.radiusMd, 10)
        fades: false
        margins: -1
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

        onAboutToShow: search.text = ""
        onOpened: search.forceActiveFocus()

        // Listed only while open: a closed list would still make its rows
        // (a tick, an emoji and a name each), for the selector of every
        // task on the screen.
        readonly property var listed: popup.visible ? LabelPick.listed(selector.labels, search.text) : []

        // Focuses the listed entry at `index`; before the first, the search.
        function focusEntry(index) {
            if (index < 0) {
                search.forceActiveFocus();
                return;
            }
            if (index >= popup.listed.length)
                return;
            // The rows are made once the list opens, and its height follows
            // them: lay it out before looking for the row.
            entries.forceLayout();
            entries.positionViewAtIndex(index, ListView.Contain);
            const entry = entries.itemAtIndex(index);
            if (entry)
                entry.forceActiveFocus(Qt.TabFocusReason);
        }

        contentItem: Column {
            spacing: Style.space2

            TextField {
                id: search
                objectName: "labelSearch"
                width: parent.width
                fieldHeight: 32
                placeholderText: qsTr("Search labels…")
                Accessible.name: qsTr("Search labels")
                Keys.onDownPressed: event => {
                    event.accepted = true;
                    popup.focusEntry(0);
                }
            }

            ListView {
                id: entries
                objectName: "labelList"
                width: parent.width
                height: Math.min(contentHeight, 192)
                visible: popup.listed.length > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: popup.listed

                // Outer ids in the delegate: fine for the engine, reported as
                // unqualified by qmllint of Qt 6.4, hence the disables.
                delegate: T.AbstractButton {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property bool chosen: selector.selectedIds.indexOf(modelData.id) >= 0 // qmllint disable unqualified
                    objectName: "labelEntry_" + modelData.id
                    width: ListView.view.width
                    implicitHeight: Math.round(32 * Style.textScale)
                    leftPadding: Style.space2
                    rightPadding: Style.space2
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    font.pixelSize: Style.fontSm
                    text: modelData.name
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.name: modelData.name

                    onClicked: selector.selectionEdited(LabelPick.toggled(selector.selectedIds, modelData.id)) // qmllint disable unqualified
                    Keys.onUpPressed: popup.focusEntry(index - 1) // qmllint disable unqualified
                    Keys.onDownPressed: popup.focusEntry(index + 1) // qmllint disable unqualified
                    Keys.onReturnPressed: entry.clicked()
                    Keys.onEnterPressed: entry.clicked()

                    background: Rectangle {
                        radius: Style.radiusPlain
                        color: entry.hovered || entry.visualFocus ? Style.accent : "transparent"
                    }
                    contentItem: Row {
                        spacing: Style.space2
                        Icon {
                            objectName: "entryTick"
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            size: 14
                            color: entry.hovered ? Style.accentForeground : Style.popoverForeground
                            opacity: entry.chosen ? 1 : 0
                        }
                        EmojiText {
                            objectName: "entryEmoji"
                            anchors.verticalCenter: parent.verticalCenter
                            emoji: entry.modelData.emoji
                            size: entry.font.pixelSize
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: entry.availableWidth - x
                            text: entry.modelData.name
                            font: entry.font
                            color: entry.hovered ? Style.accentForeground : Style.popoverForeground
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            Text {
                objectName: "noLabels"
                width: parent.width
                visible: popup.listed.length === 0
                text: qsTr("No labels found.")
                font.pixelSize: Style.fontXs
                color: Style.mutedForeground
            }
        }
    }
}
