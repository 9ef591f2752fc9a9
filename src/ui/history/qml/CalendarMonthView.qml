import QtQuick
import Morvanta

// The month of the History calendar: the weekday headings from the locale's
// first day of the week, and six weeks of CalendarDayCell. `cells` is a
// CalendarMonthCells; its rows stay when the month changes, so the places
// are updated, not made anew.
Column {
    id: view

    property var cells: null
    property var headings: []
    property var headingNames: []
    property real cellWidth: Math.round(64 * Style.textScale)
    property real cellHeight: Math.round(52 * Style.textScale)
    property var keyHandler: null
    signal activated(string dateId)

    // The place of `dateId`, or null when the month does not show it.
    function cellOf(dateId) {
        for (let i = 0; i < dayRepeater.count; ++i) {
            const cell = dayRepeater.itemAt(i);
            if (cell && !cell.blank && cell.dateId === dateId)
                return cell;
        }
        return null;
    }

    objectName: "calendarMonthView"
    spacing: Style.space1

    Row {
        objectName: "weekdayHeadings"
        Repeater {
            model: view.headings
            Text {
                required property string modelData
                required property int index
                objectName: "weekdayHeading" + index
                width: view.cellWidth // qmllint disable unqualified
                height: Math.round(24 * Style.textScale)
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Style.mutedForeground
                font.pixelSize: Style.fontXs
                Accessible.role: Accessible.ColumnHeader
                Accessible.name: view.headingNames[index] ?? modelData // qmllint disable unqualified
            }
        }
    }

    Grid {
        objectName: "monthDays"
        columns: 7
        Accessible.role: Accessible.Grouping
        Accessible.name: view.cells ? view.cells.label : ""

        Repeater {
            id: dayRepeater
            model: view.cells

            CalendarDayCell {
                width: view.cellWidth // qmllint disable unqualified
                height: view.cellHeight // qmllint disable unqualified
                keyHandler: view.keyHandler // qmllint disable unqualified
                onActivated: dateId => view.activated(dateId) // qmllint disable unqualified
            }
        }
    }
}
