import QtQuick
import Morvanta

// The History table: the header and one row per day of the current page,
// in a bordered box. A row is highlighted under the pointer and opens its
// day page when clicked; its trash-can button reports `deleteRequested`
// instead.
//
//   HistoryTable { rows: history; mode: Settings.labelDisplay
//                  onDeleteRequested: dateId => page.confirmDelete(dateId) }
Rectangle {
    id: table
    objectName: "historyTable"

    // A HistoryModel: the rows of its current page.
    property var rows: null
    property string mode: Settings.labelDisplay

    signal deleteRequested(string dateId)

    // Column widths; the date column takes what is left.
    readonly property real locationWidth: 128
    readonly property real tasksWidth: 80
    readonly property real countWidth: 56
    readonly property real deleteWidth: 48
    readonly property real dateWidth: Math.max(140, width - 2 - locationWidth - tasksWidth - 3 * countWidth - deleteWidth)

    implicitHeight: body.implicitHeight + 2
    radius: Style.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Style.border

    Accessible.role: Accessible.Table
    Accessible.name: qsTr("Days")

    component HeaderText: Text {
        height: 40
        leftPadding: Style.space2
        rightPadding: Style.space2
        verticalAlignment: Text.AlignVCenter
        color: Style.mutedForeground
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    component HeaderIcon: Item {
        property alias name: glyph.name
        property alias color: glyph.color
        height: 40
        Icon {
            id: glyph
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            size: 16
        }
    }

    component CountText: Text {
        property bool none: text === "\u2014"
        height: parent ? parent.height : 0
        leftPadding: Style.space2
        rightPadding: Style.space2
        verticalAlignment: Text.AlignVCenter
        color: none ? Style.mutedForeground : Style.foreground
        font.pixelSize: Style.fontSm
    }

    Column {
        id: body
        x: 1
        y: 1
        width: parent.width - 2

        Row {
            objectName: "historyHeader"
            HeaderText { width: table.dateWidth; text: qsTr("Date") }
            HeaderText { width: table.locationWidth; text: qsTr("Location") }
            HeaderText { width: table.tasksWidth; text: qsTr("Tasks") }
            HeaderIcon { width: table.countWidth; name: "construction"; color: Style.amber; Accessible.name: qsTr("Blockers") }
            HeaderIcon { width: table.countWidth; name: "help"; color: Style.purple; Accessible.name: qsTr("Questions") }
            HeaderIcon { width: table.countWidth; name: "notes"; color: Style.teal; Accessible.name: qsTr("Notes") }
        }

        Repeater {
            id: rowRepeater
            model: table.rows

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Item {
                id: row

                required property int index
                required property string dateId
                required property string dateLabel
                required property var inOffice
                required property string tasksText
                required property string blockersText
                required property string questionsText
                required property bool hasNotes

                objectName: "historyRow" + dateId
                width: body.width // qmllint disable unqualified
                height: 49

                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: dateLabel
                Accessible.onPressAction: open()
                Keys.onReturnPressed: open()
                Keys.onEnterPressed: open()

                function open() {
                    Router.navigate("/history/" + dateId);
                }

                // The line above every row.
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Style.border
                }
                Rectangle {
                    objectName: "rowHighlight"
                    y: 1
                    width: parent.width
                    height: parent.height - 1
                    radius: row.index === rowRepeater.count - 1 ? Style.radiusMd - 1 : 0 // qmllint disable unqualified
                    color: rowHover.hovered || row.activeFocus ? Style.alpha(Style.muted, 0.5) : "transparent"
                    // Square top corners on a rounded last row.
                    Rectangle {
                        visible: parent.radius > 0
                        width: parent.width
                        height: parent.radius
                        color: parent.color
                    }
                }

                // The highlight follows the pointer over the whole row, its
                // trash-can button included.
                HoverHandler {
                    id: rowHover
                    cursorShape: Qt.PointingHandCursor
                }
                MouseArea {
                    objectName: "rowArea"
                    anchors.fill: parent
                    onClicked: row.open()
                }

                Row {
                    y: 1
                    height: parent.height - 1

                    Text {
                        objectName: "dateCell"
                        width: table.dateWidth // qmllint disable unqualified
                        height: parent.height
                        leftPadding: Style.space2
                        rightPadding: Style.space2
                        verticalAlignment: Text.AlignVCenter
                        text: row.dateLabel
                        color: Style.foreground
                        font.pixelSize: Style.fontSm
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Item {
                        width: table.locationWidth // qmllint disable unqualified
                        height: parent.height
                        Badge {
                            objectName: "locationBadge"
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            variant: row.inOffice === true ? "secondary" : "outline"
                            icon: row.inOffice === true ? "building" : "home"
                            iconColor: row.inOffice === true ? Style.orange : Style.blue
                            text: row.inOffice === true ? qsTr("Office") : qsTr("Remote")
                            mode: table.mode // qmllint disable unqualified
                        }
                    }
                    CountText {
                        objectName: "tasksCell"
                        width: table.tasksWidth // qmllint disable unqualified
                        text: row.tasksText
                    }
                    CountText {
                        objectName: "blockersCell"
                        width: table.countWidth // qmllint disable unqualified
                        text: row.blockersText
                    }
                    CountText {
                        objectName: "questionsCell"
                        width: table.countWidth // qmllint disable unqualified
                        text: row.questionsText
                    }
                    Item {
                        width: table.countWidth // qmllint disable unqualified
                        height: parent.height
                        Icon {
                            objectName: "notesIcon"
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.hasNotes === true
                            name: "notes"
                            size: 16
                            color: Style.mutedForeground
                        }
                    }
                    Item {
                        width: table.deleteWidth // qmllint disable unqualified
                        height: parent.height
                        DeleteDayButton {
                            anchors.centerIn: parent
                            onClicked: table.deleteRequested(row.dateId) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
