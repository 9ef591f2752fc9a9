import QtQuick
import QtQuick.Templates as T
import Morvanta

// One of the two buttons of the office switch: a 16 px icon in its colour
// and a caption, by the icon-and-caption rule (6 px gap in mode
// "icon-text", the caption as a tooltip in mode "icon"). The button that
// matches the day is highlighted with the accent colour; the other shows
// muted text and a light accent under the pointer.
T.AbstractButton {
    id: control

    property string iconName
    property color iconColor
    property bool highlighted: false

    implicitHeight: Math.round(32 * Style.textScale)
    implicitWidth: Math.ceil(caption.implicitWidth) + leftPadding + rightPadding
    leftPadding: caption.showsText ? 12 : 8
    rightPadding: leftPadding
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.pixelSize: Style.fontSm
    font.weight: Font.Medium

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: highlighted

    background: Rectangle {
        color: control.highlighted ? Style.accent
             : control.hovered ? Style.alpha(Style.accent, 0.5) : "transparent"
        radius: Math.max(0, Math.min(Style.radiusMd, 10) - 1)
        border.width: control.visualFocus ? 2 : 0
        border.color: Style.ring
    }

    contentItem: IconCaption {
        id: caption
        icon: control.iconName
        iconColor: control.iconColor
        iconSize: 16
        gap: 6
        text: control.text
        color: control.highlighted ? Style.accentForeground : Style.mutedForeground
        font: control.font
        tooltipTarget: control
        hovered: control.hovered
    }
}
