import QtQuick
import Morvanta

// One item of the carry-over offer: a tick box named by the item ("Task:
// Write the report, ticket ABC-123"), its title and its ticket. A press on
// the title ticks it or not, as Space does on the box; Enter asks for the
// carry-over.
//
//   CarryOverRow { item: {key, list, title, ticket, labels}; ticked: …;
//                  onToggled: ticked => …; onAccepted: … }
Item {
    id: row
    objectName: "carryOverRow"

    property var item: ({})
    property bool ticked: true
    readonly property alias box: box
    readonly property string kind: item.list === "blockers" ? qsTr("Blocker")
                                   : item.list === "questions" ? qsTr("Question") : qsTr("Task")

    signal toggled(bool ticked)
    signal accepted()

    implicitHeight: Math.max(box.implicitHeight, title.implicitHeight, ticket.visible ? ticket.implicitHeight : 0)

    DayCheckBox {
        id: box
        objectName: "carryOverBox"
        anchors.verticalCenter: parent.verticalCenter
        checked: row.ticked
        text: row.item.ticket ? qsTr("%1: %2, ticket %3").arg(row.kind).arg(row.item.title).arg(row.item.ticket)
                              : qsTr("%1: %2").arg(row.kind).arg(row.item.title)
        onToggled: row.toggled(checked)
        Keys.onReturnPressed: row.accepted()
        Keys.onEnterPressed: row.accepted()
    }
    Text {
        id: title
        objectName: "carryOverTitle"
        x: box.width + Style.space2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - x - (ticket.visible ? ticket.width + Style.space2 : 0))
        text: row.kind + " · " + (row.item.title ?? "")
        elide: Text.ElideRight
        font.pixelSize: Style.fontSm
        color: Style.foreground
        textFormat: Text.PlainText
        Accessible.ignored: true

        TapHandler {
            onTapped: {
                row.toggled(!row.ticked)
                box.forceActiveFocus(Qt.MouseFocusReason)
            }
        }
    }
    Badge {
        id: ticket
        objectName: "carryOverTicket"
        visible: (row.item.ticket ?? "") !== ""
        x: title.x + title.width + Style.space2
        anchors.verticalCenter: parent.verticalCenter
        variant: "default"
        icon: "tag"
        text: row.item.ticket ?? ""
        Accessible.ignored: true
    }
}
