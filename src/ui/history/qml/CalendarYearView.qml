import QtQuick
import Morvanta

// The year of the History calendar: twelve small months, four to a row,
// each a caption over six weeks of CalendarDayCell showing their letters
// only (the day itself is in the tooltip and in the accessible name).
// `months` is DayCalendarModel.yearMonths.
Grid {
    id: view

    property var months: []
    property var headings: []
    // Four months to a row where their days get at least 16 px, else three.
    property real availableWidth: 4 * 7 * maxCell + 3 * columnSpacing
    readonly property real maxCell: Math.round(22 * Style.textScale)
    readonly property real fourCell: Math.floor((availableWidth - 3 * columnSpacing) / 28)
    readonly property int fitColumns: fourCell >= 16 ? 4 : 3
    property real cellSize: Math.max(12, Math.min(maxCell, fitColumns === 4 ? fourCell
                                          : Math.floor((availableWidth - 2 * columnSpacing) / 21)))
    property var keyHandler: null
    signal activated(string dateId)

    function cellOf(dateId) {
        for (let m = 0; m < monthRepeater.count; ++m) {
            const month = monthRepeater.itemAt(m);
            if (!month || !dateId.startsWith(month.monthId + "-"))
                continue;
            const days = month.dayRepeater;
            for (let i = 0; i < days.count; ++i) {
                const cell = days.itemAt(i);
                if (cell && !cell.blank && cell.dateId === dateId)
                    return cell;
            }
        }
        return null;
    }

    objectName: "calendarYearView"
    columns: fitColumns
    rowSpacing: Style.space4
    columnSpacing: Style.space6

    Repeater {
        id: monthRepeater
        model: view.months

        Column {
            id: small
            required property var modelData
            readonly property string monthId: modelData.monthId
            readonly property alias dayRepeater: days
            objectName: "yearMonth" + monthId
            spacing: 2

            Text {
                objectName: "yearMonthCaption"
                text: small.modelData.label
                color: Style.foreground
                font.pixelSize: Style.fontXs
                font.weight: Font.Medium
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                Repeater {
                    model: view.headings // qmllint disable unqualified
                    Text {
                        required property string modelData
                        width: view.cellSize // qmllint disable unqualified
                        text: modelData.slice(0, 2)
                        horizontalAlignment: Text.AlignHCenter
                        color: Style.mutedForeground
                        font.pixelSize: 10
                        Accessible.ignored: true
                    }
                }
            }
            Grid {
                columns: 7
                Accessible.role: Accessible.Grouping
                Accessible.name: small.modelData.label
                Repeater {
                    id: days
                    model: small.modelData
                    CalendarDayCell {
                        width: view.cellSize // qmllint disable unqualified
                        height: view.cellSize // qmllint disable unqualified
                        showNumber: false
                        keyHandler: view.keyHandler // qmllint disable unqualified
                        onActivated: dateId => view.activated(dateId) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
