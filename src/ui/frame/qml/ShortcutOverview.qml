import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Morvanta

// The list of the window's keyboard shortcuts: a panel in the popover look
// in the middle of the window, titled "Keyboard shortcuts", with one line
// per shortcut (its keys, then what it does). F1 or Ctrl+? opens it;
// Escape or a press outside closes it, and the keyboard focus goes back to
// where it was when it opened.
//
//   ShortcutOverview { id: overview }
//   overview.show()
Popover {
    id: overview

    // Every shortcut of the window, in the order shown.
    readonly property var entries: [
        { keys: "Ctrl+1", action: qsTr("Today") },
        { keys: "Ctrl+2", action: qsTr("History") },
        { keys: "Ctrl+3", action: qsTr("Reports") },
        { keys: "Ctrl+4", action: qsTr("Labels") },
        { keys: "Ctrl+5", action: qsTr("Settings") },
        { keys: "Ctrl+F", action: qsTr("Search") },
        { keys: "F5, Ctrl+R", action: qsTr("Refresh Today") },
        { keys: "Alt+Left", action: qsTr("Back") },
        { keys: "Alt+Right", action: qsTr("Forward") },
        { keys: "Alt+Up, Alt+Down", action: qsTr("Move the focused item up or down") },
        { keys: "Enter, F2", action: qsTr("Edit the focused item") },
        { keys: "Delete", action: qsTr("Delete the focused item") },
        { keys: "Ctrl+Z", action: qsTr("Undo the last change of the day") },
        { keys: "Ctrl+Shift+Z, Ctrl+Y", action: qsTr("Redo it") },
        { keys: "Escape", action: qsTr("Cancel editing, close a panel") },
        { keys: "Arrow keys", action: qsTr("Calendar: the day before, after, above or below") },
        { keys: "Page Up, Page Down", action: qsTr("Calendar: the month before or after") },
        { keys: "Home", action: qsTr("Calendar: today") },
        { keys: "Enter", action: qsTr("Calendar: open the day, or add it") },
        { keys: "P", action: qsTr("Calendar: plan the day") },
        { keys: "F1, Ctrl+?", action: qsTr("Keyboard shortcuts") },
        { keys: "Ctrl+Q", action: qsTr("Quit") }
    ]

    // The item that had the keyboard focus when the panel opened.
    property Item focusBefore: null

    function show() {
        if (opened)
            return
        // The panel is no item; the overlay it stands on knows the window.
        const layer = overview.parent as Item
        focusBefore = layer ? layer.Window.activeFocusItem : null
        open()
    }

    objectName: "shortcutOverview"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    padding: Style.space4
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onOpened: content.forceActiveFocus()
    onClosed: {
        const back = focusBefore
        focusBefore = null
        if (back)
            back.forceActiveFocus()
    }

    contentItem: Column {
        id: content
        objectName: "shortcutOverviewContent"
        spacing: Style.space3
        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: heading.text

        SectionHeading {
            id: heading
            objectName: "shortcutOverviewTitle"
            text: qsTr("Keyboard shortcuts")
        }

        GridLayout {
            objectName: "shortcutList"
            columns: 2
            columnSpacing: Style.space4
            rowSpacing: Style.space2

            // The lines are made on the first opening, and kept: the window
            // is made with this panel, and few sessions ever open it.
            Repeater {
                model: overview.openedOnce ? overview.entries : []
                // One shortcut: its keys in a small key cap, then what it does.
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    objectName: "shortcutKeys" + index
                    Layout.row: index
                    Layout.column: 0
                    implicitWidth: keys.implicitWidth + 2 * Style.space2
                    implicitHeight: keys.implicitHeight + Style.space1
                    radius: Style.radiusSm
                    color: Style.muted
                    border.width: 1
                    border.color: Style.border
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.keys

                    Text {
                        id: keys
                        anchors.centerIn: parent
                        text: parent.modelData.keys
                        font.pixelSize: Style.fontXs
                        color: Style.foreground
                        textFormat: Text.PlainText
                    }
                }
            }
            Repeater {
                model: overview.openedOnce ? overview.entries : []
                delegate: Text {
                    required property var modelData
                    required property int index
                    objectName: "shortcutAction" + index
                    Layout.row: index
                    Layout.column: 1
                    text: modelData.action
                    font.pixelSize: Style.fontSm
                    color: Style.popoverForeground
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
