import QtQuick
import Morvanta

// One month of a calendar: the caption centred on top, the weekday headings
// and the weeks, Sunday first, with blank places for the days of the
// neighbouring months. The cells come from RangeCalendarModel or
// MonthCalendarModel (maps with day, dateId, isToday and either the range
// flags isRangeStart, isRangeEnd, inRange, isFuture or isSelected).
//
//   MonthGrid { label: model.leftLabel; headings: model.weekdayHeadings
//               cells: model.leftCells; onPicked: dateId => ... }
//
// The ends of a range (and a selected day) are filled with the primary
// colour, rounded on their outer side; the days between them and today
// have the accent background; future days of a range calendar are dimmed
// and take no clicks.
Column {
    id: grid

    property string label
    property var headings: []
    property var cells: []
    property real cellSize: 32

    signal picked(string dateId)

    spacing: Style.space1
    width: 7 * cellSize

    Item {
        width: grid.width
        height: 32

        Text {
            objectName: "monthCaption"
            anchors.centerIn: parent
            text: grid.label
            color: Style.popoverForeground
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
        }
    }

    Row {
        Repeater {
            model: grid.headings
            Text {
                required property string modelData
                width: grid.cellSize
                height: 24
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Style.mutedForeground
                font.pixelSize: Style.fontXs
            }
        }
    }

    Grid {
        columns: 7
        rowSpacing: 2

        // The cells are read by index, so that a change of the range or the
        // month updates the places instead of making new ones.
        Repeater {
            model: grid.cells.length

            Item {
                id: cell

                required property int index
                readonly property var modelData: grid.cells[index] ?? ({ day: 0 })

                readonly property bool blank: modelData.day === 0
                readonly property bool future: modelData.isFuture === true
                readonly property bool first: modelData.isRangeStart === true || modelData.isSelected === true
                readonly property bool last: modelData.isRangeEnd === true || modelData.isSelected === true
                readonly property bool between: modelData.inRange === true
                readonly property bool today: modelData.isToday === true
                readonly property bool picked: first || last
                readonly property real round: Math.min(Style.radiusMd, height / 2)

                objectName: blank ? "blankDay" : "day" + modelData.dateId
                width: grid.cellSize
                height: grid.cellSize

                Accessible.role: Accessible.Button
                Accessible.name: blank ? "" : modelData.dateId
                Accessible.ignored: blank
                Accessible.onPressAction: if (!blank && !future) grid.picked(modelData.dateId)

                // The days between the ends: a band without corners.
                Rectangle {
                    anchors.fill: parent
                    visible: cell.between
                    color: Style.accent
                }
                // Today, and the hovered day.
                Rectangle {
                    anchors.fill: parent
                    visible: !cell.blank && !cell.picked && !cell.between
                             && (cell.today || (pointer.containsMouse && !cell.future))
                    radius: cell.round
                    color: Style.accent
                }
                // The ends: rounded outside, square towards the other end.
                Rectangle {
                    objectName: "rangeEnd"
                    anchors.fill: parent
                    visible: cell.picked
                    radius: cell.round
                    color: Style.primary
                }
                Rectangle {
                    visible: cell.first && !cell.last
                    anchors.right: parent.right
                    width: parent.width / 2
                    height: parent.height
                    color: Style.primary
                }
                Rectangle {
                    visible: cell.last && !cell.first
                    anchors.left: parent.left
                    width: parent.width / 2
                    height: parent.height
                    color: Style.primary
                }

                Text {
                    anchors.centerIn: parent
                    visible: !cell.blank
                    text: cell.modelData.day
                    opacity: cell.future ? 0.5 : 1
                    color: cell.picked ? Style.primaryForeground
                         : cell.between || cell.today ? Style.accentForeground
                         : Style.popoverForeground
                    font.pixelSize: Style.fontSm
                }

                MouseArea {
                    id: pointer
                    anchors.fill: parent
                    enabled: !cell.blank && !cell.future
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: grid.picked(cell.modelData.dateId)
                }
            }
        }
    }
}
