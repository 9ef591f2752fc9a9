import QtQuick
import Morvanta

// A navigation item of the Windows look: a tab with rounded upper corners
// standing on the header's bottom border. The active tab takes the page
// colour and a border at left, top and right; its bottom edge lies one
// pixel over the header's border, so it runs into the page below.
NavItem {
    id: tab

    // The height of the header's bottom border that the tab stands on.
    readonly property int edge: 1
    // The caption's line: 20 px, more with a larger system font.
    readonly property real lineHeight: Math.round(20 * Style.textScale)
    // A narrower frame, for an item that only ever shows its icon.
    property bool compact: false
    readonly property int sidePadding: compact ? 8 : 16

    textColor: active ? Style.foreground : Style.grey600
    // TitleBar measures the tabs with this frame and caption.
    implicitWidth: 1 + sidePadding + Math.ceil(caption_.implicitWidth) + sidePadding + 1
    implicitHeight: 1 + 8 + lineHeight + 8 + edge

    // The background with only its upper corners rounded: a rectangle that
    // reaches below the tab, cut off at the tab's bottom.
    Item {
        anchors.fill: parent
        clip: true
        visible: tab.active
        Rectangle {
            width: parent.width
            height: parent.height + radius + 1
            radius: Style.radiusLg
            color: Style.background
            border.width: 1
            border.color: Style.grey300
        }
        // The bottom edge in the page colour, over the header's border.
        Rectangle {
            x: 1
            width: parent.width - 2
            anchors.bottom: parent.bottom
            height: tab.edge
            color: Style.background
        }
    }
    Item {
        anchors.fill: parent
        anchors.margins: 1
        anchors.bottomMargin: tab.edge
        clip: true
        visible: !tab.active && tab.hovered
        Rectangle {
            width: parent.width
            height: parent.height + radius
            radius: Style.radiusLg - 1
            color: Style.grey100
        }
    }

    IconCaption {
        id: caption_
        x: 1 + tab.sidePadding
        y: 1 + 8 + (tab.lineHeight - height) / 2
        icon: tab.iconName
        text: tab.caption
        mode: tab.mode
        // In mode "icon" the caption hangs under the whole item.
        tooltipTarget: tab
        hovered: tab.hovered
        gap: 6
        iconSize: 16
        iconColor: tab.iconColor
        color: tab.textColor
        font.pixelSize: Style.fontSm
    }

    FocusRing {
        objectName: "navFocusRing"
        target: tab
        shown: tab.keyboardFocus
        inset: true
        faceRadius: Style.radiusLg
    }
}
