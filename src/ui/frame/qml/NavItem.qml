import QtQuick
// Qualified: the module Morvanta has a type of the same name as the
// navigation history singleton.
import Morvanta

// What every navigation item of the header shares, in both looks: where it
// goes, whether it is active, hover, keyboard focus (Tab, then Enter or
// Space; a click takes the focus too, without the ring) and its accessible
// name. NavItemTab and NavItemPill draw it.
FocusScope {
    id: item

    required property string path
    required property string caption
    required property string iconName
    // The icon's colour; the default look passes the text colour.
    property color iconColor: textColor
    property color textColor
    property string mode: "icon-text"

    // Active on its own path and, for every item but "/", on the paths
    // below it. Reading Router.path makes the binding follow navigation.
    readonly property bool active: {
        const current = Router.path;
        return current !== undefined && Router.isActive(item.path);
    }
    readonly property bool hovered: pointer.containsMouse
    // The keyboard focus is here and came by keyboard: what the focus ring
    // shows. A click gives the item the focus too, so that no other item
    // keeps the ring, but draws none.
    readonly property bool keyboardFocus: activeFocus && !focusFromPointer
    property bool focusFromPointer: false

    function activate() {
        Router.navigate(item.path);
    }

    onActiveFocusChanged: {
        if (!activeFocus)
            focusFromPointer = false;
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: item.caption
    Accessible.selected: item.active
    Accessible.focusable: true
    Accessible.onPressAction: item.activate()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            item.activate();
        }
    }

    // Above the drawn content, so that the whole item is one target for
    // the pointer; the caption's tooltip follows `hovered`.
    MouseArea {
        id: pointer
        objectName: item.objectName + "Pointer"
        anchors.fill: parent
        z: 1
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: {
            item.forceActiveFocus(Qt.MouseFocusReason);
            item.focusFromPointer = true;
        }
        onClicked: item.activate()
    }
}
