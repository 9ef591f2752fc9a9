import QtQuick
import Morvanta

// One month of a calendar: the caption centred on top, the weekday headings
// and the weeks, Sunday first, with blank places for the days of the
// neighbouring months. The days are a CalendarDaysModel: a month of
// RangeCalendarModel or a MonthCalendarModel (rows with day, dateId,
// isToday, the range flags isRangeStart, isRangeEnd, inRange, isFuture and
// isSelected).
//
//   MonthGrid { label: model.leftLabel; headings: model.weekdayHeadings
//               days: model.leftDays; onPicked: dateId => ... }
//
// The ends of a range (and a selected day) are filled with the primary
// colour, rounded on their outer side; the days between them and today
// have the accent background; future days of a range calendar are dimmed
// and take no clicks.
Column {
    id: grid

    property string label
    property var headings: []
    property var days: null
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
            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Text {
                required property string modelData
                width: grid.cellSize // qmllint disable unqualified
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

        // The model keeps its rows when the range or the month changes, so
        // the places are updated instead of made anew.
        Repeater {
            model: grid.days

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Item {
                id: cell

                required property int day
                required property string dateId
                required property bool isFuture
                required property bool isRangeStart
                required property bool isRangeEnd
                required property bool inRange
                required property bool isSelected
                required property bool isToday

                readonly property bool blank: day === 0
                readonly property bool future: isFuture
                readonly property bool first: isRangeStart || isSelected
                readonly property bool last: isRangeEnd || isSelected
                readonly property bool between: inRange
                readonly property bool today: isToday
                readonly property bool picked: first || last
                readonly property real round: Math.min(Style.radiusMd, height / 2)

                objectName: blank ? "blankDay" : "day" + dateId
                width: grid.cellSize // qmllint disable unqualified
                height: grid.cellSize // qmllint disable unqualified

                Accessible.role: Accessible.Button
                Accessible.name: blank ? "" : dateId
                Accessible.ignored: blank
                Accessible.onPressAction: if (!blank && !future) grid.picked(dateId) // qmllint disable unqualified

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
                    text: cell.day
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
                    onClicked: grid.picked(cell.dateId) // qmllint disable unqualified
                }
            }
        }
    }
}
