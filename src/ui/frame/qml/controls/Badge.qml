import QtQuick
import Morvanta

// A small label: 1 px border, 10 px side padding, 12 px medium-weight text
// with an optional 12 px icon 4 px before it. Pill-shaped in the default
// look, medium radius in the Windows look.
//
//   Badge { variant: "secondary"; icon: "tags"; iconColor: Style.orange; text: epic }
//
// variant   "default" (primary colours), "secondary", "destructive",
//           "outline" (foreground text, visible border)
// mode      label display mode for icon and caption; "icon-text" (both)
//           unless a screen passes Settings.labelDisplay
// hovered   the pointer is over the badge (for a screen's own Tooltip)
Item {
    id: badge

    property string variant: "default"
    property string text
    property string icon
    property color textColor: variant === "secondary" ? Style.secondaryForeground
                            : variant === "destructive" ? Style.destructiveForeground
                            : variant === "outline" ? Style.foreground
                            : Style.primaryForeground
    property color iconColor: textColor
    property string mode: "icon-text"
    readonly property bool hovered: hover.hovered

    readonly property color fillColor: variant === "secondary" ? Style.secondary
                                     : variant === "destructive" ? Style.alpha(Style.destructive, Style.dark ? 0.6 : 1)
                                     : variant === "outline" ? "transparent"
                                     : Style.primary

    implicitWidth: Math.ceil(caption.implicitWidth) + 2 * (1 + 10)
    implicitHeight: Math.round(16 * Style.textScale) + 2 * (1 + 2)

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: face
        objectName: "badgeFace"
        anchors.fill: parent
        radius: Style.windowsLook ? Style.radiusMd : Style.pillRadius(height)
        color: badge.fillColor
        border.width: 1
        border.color: badge.variant === "outline" ? Style.border : "transparent"
    }

    IconCaption {
        id: caption
        objectName: "badgeCaption"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, badge.width - 2 * (1 + 10))
        icon: badge.icon
        text: badge.text
        mode: badge.mode
        gap: 4
        iconSize: 12
        iconColor: badge.iconColor
        color: badge.textColor
        font.pixelSize: Style.fontXs
        font.weight: Font.Medium
        tooltipTarget: badge
        hovered: badge.hovered
        Accessible.ignored: true
    }
}
