import QtQuick
import Morvanta

// A navigation item of the default look: a pill in the floating bar. The
// active pill is tinted with platform grey 900; an inactive one lightens
// under the pointer.
NavItem {
    id: pill

    // A narrower frame, for an item that only ever shows its icon.
    property bool compact: false
    readonly property int sidePadding: compact ? 10 : mode === "text" ? 16 : 12
    // The caption's line: 20 px, more with a larger system font.
    readonly property real lineHeight: Math.round(20 * Style.textScale)

    textColor: active || hovered ? Style.grey900 : Style.grey600
    iconColor: textColor
    // TitleBar measures the pills with this frame and caption.
    implicitWidth: 1 + sidePadding + Math.ceil(caption_.implicitWidth) + sidePadding + 1
    implicitHeight: 1 + 4 + lineHeight + 4 + 1

    SoftShadow {
        anchors.fill: parent
        radius: background.radius
        visible: pill.active
    }
    Rectangle {
        id: background
        anchors.fill: parent
        radius: Math.min(Style.radiusXl, height / 2)
        color: pill.active ? Style.alpha(Style.grey900, 0.2)
                           : pill.hovered ? Style.grey200 : "transparent"
        border.width: 1
        border.color: pill.active ? Style.alpha(Style.grey900, 0.1) : "transparent"
    }

    IconCaption {
        id: caption_
        x: 1 + pill.sidePadding
        y: 1 + 4 + (pill.lineHeight - height) / 2
        icon: pill.iconName
        text: pill.caption
        mode: pill.mode
        // In mode "icon" the caption hangs under the whole item.
        tooltipTarget: pill
        hovered: pill.hovered
        gap: 6
        iconSize: 16
        iconColor: pill.iconColor
        color: pill.textColor
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
    }

    FocusRing {
        objectName: "navFocusRing"
        target: pill
        shown: pill.keyboardFocus
        inset: true
        faceRadius: background.radius
    }
}
