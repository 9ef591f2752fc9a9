import QtQuick
import QtQuick.Templates as T
import Morvanta

// The one button of the UI.
//
//   Button { text: qsTr("Add"); icon.name: "plus"; size: "sm"; onClicked: add() }
//
// variant   "default" (primary colours), "destructive", "outline",
//           "secondary", "ghost" (borderless, a background only under the
//           pointer), "link" (text underlined under the pointer)
// size      "default" (36 px high), "xs" (24), "sm" (32), "lg" (40), and the
//           squares "icon" (36), "icon-xs" (24), "icon-sm" (32), "icon-lg" (40),
//           which show the icon alone; `text` is then only the accessible name.
//           The heights grow with a larger system font (Style.textScale).
// icon.name, icon.color
//           the icon (Icon.qml names) and its colour (default: textColor)
// labelMode the label display mode applied to icon and caption (default:
//           the settings context's); a screen that needs a fixed caption
//           sets "icon-text"
// textColor the caption's colour (default: the variant's)
// iconSize (16), gap between icon and caption (4), iconTrailing (icon
//           after the caption)
//
// A disabled button is drawn at half opacity and takes no pointer input.
// Space, Enter and Return activate it; keyboard focus shows the focus ring.
T.AbstractButton {
    id: control

    property string variant: "default"
    property string size: "default"
    property string labelMode: Settings.labelDisplay
    property color textColor: variantTextColor()
    property real iconSize: 16
    property real gap: 4
    property bool iconTrailing: false

    readonly property bool iconOnlySize: size.startsWith("icon")
    readonly property real designHeight: ({ "xs": 24, "sm": 32, "lg": 40, "icon-xs": 24, "icon-sm": 32, "icon-lg": 40 })[size] ?? 36
    readonly property real sizeHeight: Math.round(designHeight * Style.textScale)
    readonly property bool squareShape: iconOnlySize || (caption.showsIcon && !caption.showsText)
    readonly property real sidePadding: {
        const withIcon = caption.showsIcon
        switch (size) {
        case "xs": return withIcon ? 6 : 8
        case "sm": return withIcon ? 10 : 12
        case "lg": return withIcon ? 16 : 24
        default: return withIcon ? 12 : 16
        }
    }

    function variantTextColor() {
        switch (variant) {
        case "destructive": return Style.destructiveForeground
        case "secondary": return Style.secondaryForeground
        case "link": return Style.primary
        case "outline":
        case "ghost":
            return hovered && Style.windowsLook ? Style.accentForeground : Style.foreground
        default: return Style.primaryForeground
        }
    }

    function backgroundColor() {
        switch (variant) {
        case "destructive":
            return Style.alpha(Style.destructive, (Style.dark ? 0.6 : 1) * (hovered ? 0.9 : 1))
        case "secondary":
            return hovered ? Style.alpha(Style.secondary, 0.8) : Style.secondary
        case "outline":
            if (Style.dark)
                return Style.alpha(Style.input, hovered ? 0.5 : 0.3)
            return hovered ? Style.accent : Style.background
        case "ghost":
            if (!hovered)
                return "transparent"
            return Style.windowsLook ? Style.accent : Style.grey300
        case "link":
            return "transparent"
        default:
            return hovered ? Style.alpha(Style.primary, 0.9) : Style.primary
        }
    }

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    implicitHeight: sizeHeight
    implicitWidth: squareShape ? sizeHeight : Math.ceil(caption.implicitWidth) + leftPadding + rightPadding
    leftPadding: squareShape ? 0 : sidePadding
    rightPadding: squareShape ? 0 : sidePadding
    topPadding: 0
    bottomPadding: 0

    font.pixelSize: size === "xs" ? Style.fontXs : Style.fontSm
    font.weight: Font.Medium
    font.underline: variant === "link" && hovered

    Accessible.role: Accessible.Button
    Accessible.name: text

    Keys.onReturnPressed: event => { event.accepted = true; control.clicked() }
    Keys.onEnterPressed: event => { event.accepted = true; control.clicked() }

    background: Item {
        FocusRing {
            // The focus ring, outside the button's edge.
            objectName: "buttonFocusRing"
            faceRadius: face.radius
            shown: control.visualFocus
        }
        Rectangle {
            id: face
            objectName: "buttonFace"
            anchors.fill: parent
            radius: Math.min(Style.radiusMd, height / 2)
            color: control.backgroundColor()
            border.width: control.variant === "outline" || control.visualFocus ? 1 : 0
            border.color: control.visualFocus ? Style.ring : Style.dark ? Style.input : Style.border
        }
    }

    contentItem: IconCaption {
        id: caption
        objectName: "buttonCaption"
        icon: control.icon.name
        text: control.iconOnlySize ? "" : control.text
        mode: control.labelMode
        gap: control.gap
        iconSize: control.iconSize
        color: control.textColor
        iconColor: control.icon.color.a > 0 ? control.icon.color : control.textColor
        font: control.font
        iconTrailing: control.iconTrailing
        tooltipTarget: control
        hovered: control.hovered
        Accessible.ignored: true
    }

    HoverHandler {
        enabled: control.variant === "link"
        cursorShape: Qt.PointingHandCursor
    }
}
