import QtQuick
import Morvanta

// The icon-and-caption rule: every control that carries an icon and a
// caption draws them through this item, by the label display mode.
//
//   mode          icon    caption   between them   tooltip
//   "icon"        shown   hidden    —              the caption, on hover
//   "icon-text"   shown   shown     `gap`          none
//   "text"        hidden  shown     —              none
//   other values  shown   shown     nothing        none
//
// Without an icon the caption is always shown, and without a caption the
// icon is; neither case has a tooltip. The accessible name is always the
// caption.
//
//   IconCaption { icon: "plus"; text: qsTr("Add") }
//
// Properties: icon (icon name), text, mode (default: the settings
// context's label display mode), gap (4 on buttons, 6 on navigation
// items), iconSize, iconColor (default: color), color (caption colour),
// font, iconTrailing (icon after the caption instead of before it).
// The tooltip hangs under `tooltipTarget` (default: this item) and shows
// while `hovered` is true (default: the pointer is over this item); a
// control whose whole area should count binds both to itself:
//
//   IconCaption { tooltipTarget: control; hovered: control.hovered; ... }
Item {
    id: caption

    property string icon
    property string text
    property string mode: Settings.labelDisplay
    property real gap: 4
    property real iconSize: 16
    property color color: Style.foreground
    property color iconColor: color
    property font font: Qt.font({ pixelSize: Style.fontSm })
    property bool iconTrailing: false
    property Item tooltipTarget: caption
    property bool hovered: hover.hovered

    readonly property bool hasIcon: icon !== ""
    readonly property bool hasText: text !== ""
    readonly property bool showsIcon: hasIcon && (mode !== "text" || !hasText)
    readonly property bool showsText: hasText && (mode !== "icon" || !hasIcon)
    readonly property bool showsTooltip: mode === "icon" && hasIcon && hasText
    readonly property real spacing: showsIcon && showsText && mode === "icon-text" ? gap : 0

    implicitWidth: (showsIcon ? iconItem.width : 0) + spacing + (showsText ? label.implicitWidth : 0)
    implicitHeight: Math.max(showsIcon ? iconItem.height : 0, showsText ? label.implicitHeight : 0)

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    HoverHandler {
        id: hover
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: caption.spacing
        layoutDirection: caption.iconTrailing ? Qt.RightToLeft : Qt.LeftToRight

        Icon {
            id: iconItem
            objectName: "captionIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: caption.showsIcon
            name: caption.icon
            size: caption.iconSize
            color: caption.iconColor
        }
        Text {
            id: label
            objectName: "captionText"
            anchors.verticalCenter: parent.verticalCenter
            visible: caption.showsText
            text: caption.text
            font: caption.font
            color: caption.color
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, Math.max(0, caption.width - (caption.showsIcon ? iconItem.width + row.spacing : 0)))
            Accessible.ignored: true
        }
    }

    // The tooltip is made only while the mode hides the caption: in the
    // other modes (the default among them) a window's many captions would
    // each carry a tooltip that never shows.
    Loader {
        active: caption.showsTooltip
        // The outer ids: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5).
        // qmllint disable unqualified
        sourceComponent: Tooltip {
            objectName: "captionTooltip"
            target: caption.tooltipTarget
            text: caption.text
            shown: caption.showsTooltip && caption.hovered
        }
        // qmllint enable unqualified
    }
}
