import QtQuick
import Morvanta

// The heading of a section of the day editor: a 20 px icon in its colour,
// 6 px, then the caption in 18 px semi-bold text. Without an icon the
// caption stands alone.
//
//   SectionHeading { icon: "list-checks"; iconColor: Style.blue; text: qsTr("Tasks") }
Row {
    id: heading

    property string icon
    property color iconColor: Style.foreground
    property string text

    spacing: icon !== "" ? 6 : 0
    Accessible.role: Accessible.Heading
    Accessible.name: text

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        visible: heading.icon !== ""
        name: heading.icon
        size: 20
        color: heading.iconColor
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: heading.text
        font.pixelSize: Style.fontLg
        font.weight: Font.DemiBold
        color: Style.foreground
        Accessible.ignored: true
    }
}
