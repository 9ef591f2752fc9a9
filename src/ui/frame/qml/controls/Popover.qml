import QtQuick
import QtQuick.Templates as T
import Morvanta

// A floating panel in the popover colours: a 1 px border, medium corners, a
// soft shadow and `padding` inside. It stays open while pressed inside and
// closes on Escape; each user says how presses outside close it.
//
//   Popover { y: button.height + 4; contentItem: RangeCalendar { } }
//
// faceRadius  the corner radius (default: Style.radiusMd)
// fades       it fades in over 100 ms when it opens (default true)
//
// openedOnce  true from the first opening on: content that few visits need
//             can be made then and kept (`model: openedOnce ? rows : []`)
//
// The control that had the keyboard focus when it opened (the button that
// opens it) gets the focus back when it closes, by Escape or by a choice,
// unless the focus has moved on to another control meanwhile.
T.Popup {
    id: popover

    property real faceRadius: Style.radiusMd
    property bool fades: true
    property bool openedOnce: false

    property Item opener: null
    property bool openerRing: false

    function focusedItem() {
        const window = parent ? parent.Window.window : null;
        return window ? window.activeFocusItem : null;
    }
    function holdsFocus(item) {
        for (let at = item; at; at = at.parent) {
            if (at === contentItem || at === background || (contentItem && at === contentItem.parent))
                return true;
        }
        return false;
    }

    onAboutToShow: {
        openedOnce = true;
        opener = focusedItem();
        openerRing = opener !== null && opener.visualFocus === true;
    }
    onClosed: {
        const focused = focusedItem();
        const lost = !focused || holdsFocus(focused) || (parent && focused === parent.Window.contentItem);
        if (opener && lost && opener.visible && opener.enabled)
            opener.forceActiveFocus(openerRing ? Qt.TabFocusReason : Qt.PopupFocusReason);
        opener = null;
    }

    padding: Style.space3
    modal: false
    dim: false
    focus: true
    margins: 0

    implicitWidth: Math.ceil(implicitContentWidth) + leftPadding + rightPadding
    implicitHeight: Math.ceil(implicitContentHeight) + topPadding + bottomPadding

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: face.radius
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: popover.faceRadius
            color: Style.popover
            border.width: 1
            border.color: Style.border
        }
    }

    enter: fades ? fadeIn : null

    Transition {
        id: fadeIn
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
}
