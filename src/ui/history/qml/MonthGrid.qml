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
// A public holiday (`holidayNames`, HolidayList.dateNames) has a small dot in
// the holiday colour under its number, its name in a tooltip under the
// pointer and in what a screen reader is told of it.
//
// The ends of a range (and a selected day) are filled with the primary
// colour, rounded on their outer side; the days between them and today
// have the accent background; future days of a range calendar are dimmed
// and take no clicks.
//
// The keyboard: one day of the month is in the tab order, `cursorDate`
// when it is in this month (`monthId`, "YYYY-MM"), else the first. On a
// focused day, the arrows go a day or a week on, Page Up and Page Down a
// month, Home and End to the month's ends, and Enter or Space picks it; a
// move is reported as `cursorMoveRequested(dateId)`, and the owner, which
// may have to show another month first, then calls focusDate(dateId). A
// screen reader reads each day by its whole date.
Column {
    id: grid

    property string label
    property var headings: []
    property var days: null
    property real cellSize: Math.round(32 * Style.textScale)
    property string monthId
    property string cursorDate
    // Date id -> the holiday's name.
    property var holidayNames: ({})
    readonly property string tabDate: cursorDate !== "" && cursorDate.startsWith(monthId + "-")
                                      ? cursorDate : monthId + "-01"

    signal picked(string dateId)
    signal cursorMoveRequested(string dateId)

    // Gives the focus to the day `dateId` when this grid shows it.
    function focusDate(dateId) {
        for (let i = 0; i < dayRepeater.count; ++i) {
            const cell = dayRepeater.itemAt(i);
            if (cell && !cell.blank && cell.dateId === dateId) {
                cell.forceActiveFocus(Qt.TabFocusReason);
                return true;
            }
        }
        return false;
    }

    // `dateId` moved by `days` days, or by `months` months (the day kept,
    // or the month's last when it has fewer). On calendar dates, not on
    // local times: where the clocks go forward at midnight, a day has no
    // local midnight to land on.
    function shifted(dateId, days, months) {
        return DayInfo.shiftedDateId(dateId, days, months);
    }

    // The date a key moves to from `dateId`, or "" for other keys.
    function dateForKey(dateId, key) {
        switch (key) {
        case Qt.Key_Left: return shifted(dateId, -1, 0);
        case Qt.Key_Right: return shifted(dateId, 1, 0);
        case Qt.Key_Up: return shifted(dateId, -7, 0);
        case Qt.Key_Down: return shifted(dateId, 7, 0);
        case Qt.Key_PageUp: return shifted(dateId, 0, -1);
        case Qt.Key_PageDown: return shifted(dateId, 0, 1);
        case Qt.Key_Home: return dateId.slice(0, 8) + "01";
        case Qt.Key_End: return shifted(shifted(dateId.slice(0, 8) + "01", 0, 1), -1, 0);
        default: return "";
        }
    }

    spacing: Style.space1
    width: 7 * cellSize

    Item {
        width: grid.width
        height: Math.round(32 * Style.textScale)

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
                height: Math.round(24 * Style.textScale)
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
            id: dayRepeater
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
                readonly property string holiday: blank ? "" : grid.holidayNames[dateId] ?? "" // qmllint disable unqualified

                objectName: blank ? "blankDay" : "day" + dateId
                width: grid.cellSize // qmllint disable unqualified
                height: grid.cellSize // qmllint disable unqualified

                Accessible.role: Accessible.Button
                Accessible.name: blank ? "" : DayFormat.spokenDate(dateId)
                readonly property string rangeState: picked ? qsTr("selected") : between ? qsTr("in the range") : ""
                Accessible.description: holiday === "" ? rangeState
                                        : (rangeState !== "" ? rangeState + ", " : "") + qsTr("public holiday: %1").arg(holiday)
                Accessible.ignored: blank
                Accessible.focusable: !blank
                Accessible.onPressAction: if (!blank && !future) grid.picked(dateId) // qmllint disable unqualified

                // Kept while focused: a place that is focused when its month
                // changes must not drop out of the tab order under the focus.
                activeFocusOnTab: activeFocus || (!blank && dateId === grid.tabDate) // qmllint disable unqualified
                Keys.onPressed: event => {
                    if (cell.blank || (event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                        return;
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        if (!cell.future)
                            grid.picked(cell.dateId); // qmllint disable unqualified
                        return;
                    }
                    const target = grid.dateForKey(cell.dateId, event.key); // qmllint disable unqualified
                    if (target !== "") {
                        event.accepted = true;
                        grid.cursorMoveRequested(target); // qmllint disable unqualified
                    }
                }

                // Inside the place, over the fills: the neighbours would
                // cover a ring drawn outside.
                FocusRing {
                    objectName: "dayFocusRing"
                    z: 2
                    inset: true
                    faceRadius: cell.round
                    shown: cell.activeFocus
                }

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

                // A holiday's dot, in the text's colour on a filled place.
                Rectangle {
                    objectName: "holidayDot"
                    visible: cell.holiday !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Math.round(parent.height / 8)
                    width: 4
                    height: 4
                    radius: 2
                    opacity: cell.future ? 0.5 : 1
                    color: cell.picked ? Style.primaryForeground : Style.red
                }
                Tooltip {
                    objectName: "holidayTooltip"
                    text: cell.holiday
                    inverted: false
                    distance: 2
                    delay: 300
                    shown: cell.holiday !== "" && pointer.containsMouse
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
