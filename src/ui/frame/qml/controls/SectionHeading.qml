import QtQuick
import Morvanta

// The heading of a section, in two sizes:
//
//   SectionHeading { icon: "list-checks"; iconColor: Style.blue; text: qsTr("Tasks") }
//       level "section" (default): 18 px semi-bold text, after an optional
//       20 px icon in its colour and 6 px; without an icon the caption
//       stands alone
//   SectionHeading { level: "field"; width: parent.width; text: qsTr("Theme") }
//       the small heading over a control of a form: 14 px, medium weight,
//       muted colour, wrapped at the heading's width
Text {
    id: heading

    property string icon
    property color iconColor: Style.foreground
    property string level: "section"

    readonly property bool fieldLevel: level === "field"

    leftPadding: icon !== "" ? 20 + 6 : 0
    font.pixelSize: fieldLevel ? Style.fontSm : Style.fontLg
    font.weight: fieldLevel ? Font.Medium : Font.DemiBold
    color: fieldLevel ? Style.mutedForeground : Style.foreground
    wrapMode: fieldLevel ? Text.Wrap : Text.NoWrap
    Accessible.role: Accessible.Heading
    Accessible.name: text

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        visible: heading.icon !== ""
        name: heading.icon
        size: 20
        color: heading.iconColor
    }
}
