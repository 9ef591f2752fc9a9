import QtQuick
import Morvanta

// The badge of a task's ticket or epic reference. With a `link` it shows
// the pointing hand and a press hands the link to the system's browser
// (the answer is not awaited; a refusal is ignored); without one it is a
// plain badge. While the pointer is over it, `tooltip` shows above it.
//
//   ReferenceBadge { text: task.ticket; icon: "tag"; tooltip: qsTr("Ticket"); link: ... }
Badge {
    id: badge

    property string link
    property string tooltip

    Accessible.role: link !== "" ? Accessible.Link : Accessible.StaticText
    Accessible.name: tooltip + " " + text

    Tooltip {
        objectName: "referenceTooltip"
        text: badge.tooltip
        above: true
        shown: badge.hovered
    }

    MouseArea {
        objectName: "referenceArea"
        anchors.fill: parent
        enabled: badge.link !== ""
        cursorShape: badge.link !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: Platform.openUrl(badge.link)
    }
}
