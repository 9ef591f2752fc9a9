import QtQuick
import Morvanta

// One icon of the program's icon set (IconSet.h), drawn in one colour.
//
//   Icon { name: "calendar"; size: 16; color: Style.blue }
//
// An unknown name draws nothing and writes a warning to the diagnostic log;
// an empty name draws nothing. Icons are decoration: screen readers read
// the caption of the control that holds them.
Item {
    id: icon

    property string name
    property real size: 16
    property color color: Style.foreground

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    IconPainter {
        anchors.fill: parent
        name: icon.name
        color: icon.color
    }
}
