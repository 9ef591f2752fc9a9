import QtQuick
import QtQuick.Templates as T
import Morvanta

// The frame of every screen but the setup wizard: the header at the top at
// its natural height, and below it the content area with the current
// screen, taking the rest of the height, the screen at most readableWidth
// wide and centred. Only the content area scrolls, and only when the screen
// is taller than it; an item of the screen that takes the keyboard focus
// out of sight is scrolled into it.
//
// The window's shortcuts that belong to these screens live here, so that
// none of them works while a screen drawn alone (the setup wizard) is up:
// Ctrl+1 to Ctrl+5 go to the header's screens in their order, F1 and
// Ctrl+? show the list of shortcuts.
Item {
    id: layout

    // The component of the screen to show; null shows an empty content area.
    property Component screen
    // The widest a screen is drawn: lines of text and rows of controls stay
    // readable in a maximised or full-screen window, where the screen stands
    // centred in the content area. It grows with a larger system font.
    readonly property real readableWidth: Math.round(1024 * Style.textScale)
    readonly property alias titleBar: titleBar_
    readonly property alias content: content_
    readonly property alias screenItem: screenLoader.item
    readonly property alias shortcutOverview: shortcutOverview_

    // Scrolls the content area just far enough that the focused item of the
    // screen, with a little room around it, is in sight (Tab on a long
    // screen such as Settings). Items outside the screen (pop-ups) are left
    // alone.
    function showFocusedItem() {
        const item = layout.Window.activeFocusItem;
        const screen = screenLoader.item as Item;
        if (!item || !screen)
            return;
        let inside = false;
        for (let up = item.parent; up && !inside; up = up.parent)
            inside = up === screen;
        if (!inside)
            return;
        const top = item.mapToItem(screen, 0, 0).y - Style.space4;
        const bottom = item.mapToItem(screen, 0, item.height).y + Style.space4;
        const end = Math.max(0, content_.contentHeight - content_.height);
        if (top < content_.contentY)
            content_.contentY = Math.max(0, top);
        else if (bottom > content_.contentY + content_.height)
            content_.contentY = Math.min(end, Math.min(top, bottom - content_.height));
    }

    Connections {
        target: layout.Window.window
        function onActiveFocusItemChanged() {
            layout.showFocusedItem();
        }
    }

    TitleBar {
        id: titleBar_
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: implicitHeight
    }

    // What could not be saved or read, between the header and the screen.
    StoreNotice {
        id: storeNotice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar_.bottom
        anchors.margins: shown ? 12 : 0
        height: implicitHeight
    }

    Flickable {
        id: content_
        objectName: "contentArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: storeNotice.bottom
        anchors.topMargin: storeNotice.shown ? 12 : 0
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, screenLoader.item ? (screenLoader.item as Item).implicitHeight : 0)
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.Pane

        Loader {
            id: screenLoader
            objectName: "screenLoader"
            x: Math.round((content_.width - width) / 2)
            width: Math.min(content_.width, layout.readableWidth)
            height: content_.contentHeight
            sourceComponent: layout.screen
            // A different screen starts at its top.
            onSourceComponentChanged: content_.contentY = 0
        }

        T.ScrollBar.vertical: ScrollBar {
            objectName: "contentScrollBar"
            policy: content_.contentHeight > content_.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
        }
    }

    // Ctrl+1 … Ctrl+5: the navigation items of the header, left to right.
    Shortcut {
        sequence: "Ctrl+1"
        onActivated: layout.go(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        onActivated: layout.go(1)
    }
    Shortcut {
        sequence: "Ctrl+3"
        onActivated: layout.go(2)
    }
    Shortcut {
        sequence: "Ctrl+4"
        onActivated: layout.go(3)
    }
    Shortcut {
        sequence: "Ctrl+5"
        onActivated: layout.go(4)
    }
    function go(index) {
        const item = titleBar_.navItems[index]
        if (item)
            Router.navigate(item.path)
    }

    // Ctrl+F: the search screen, its field focused (also when it shows).
    Shortcut {
        sequences: [StandardKey.Find] // qmllint disable unqualified
        onActivated: {
            Router.navigate("/search")
            const field = (screenLoader.item as Item)?.field
            if (field)
                field.forceActiveFocus()
        }
    }

    Shortcut {
        sequences: ["F1", "Ctrl+?"]
        onActivated: shortcutOverview_.show()
    }
    ShortcutOverview {
        id: shortcutOverview_
    }
}
