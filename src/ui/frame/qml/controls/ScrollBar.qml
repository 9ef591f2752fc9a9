import QtQuick
import QtQuick.Templates as T
import Morvanta

// The scroll bar of a scrolling area: a grey pill 6 px thick, 2 px inside
// the area's edge. The owner sets the policy: AlwaysOn while the content is
// larger than the area, AlwaysOff (hidden) otherwise. Dragging the pill or
// pressing beside it scrolls; the pill is never shorter than it is thick.
//
//   T.ScrollBar.vertical: ScrollBar {
//       policy: flick.contentHeight > flick.height ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
//   }
T.ScrollBar {
    id: bar

    padding: 2
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: Math.min(width, height) / 2
        color: Style.grey400
    }
}
