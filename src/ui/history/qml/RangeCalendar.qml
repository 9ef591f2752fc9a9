import QtQuick
import Morvanta

// The range calendar of the History filter: a previous-month button, the
// grids of two months side by side and a next-month button. It shows the
// range it is given and reports every click on a day; the caller works out
// the new range (HistoryModel.pickDay).
//
//   RangeCalendar { rangeFrom: history.rangeFrom; rangeTo: history.rangeTo
//                   onDayClicked: dateId => history.pickDay(dateId) }
//
// reset() shows the current month on the left and the next on the right.
// The next-month button stays disabled (faint, with a not-allowed cursor)
// while the left grid shows the current month or a later one.
Item {
    id: calendar
    objectName: "rangeCalendar"

    property string rangeFrom
    property string rangeTo
    readonly property alias model: model_

    signal dayClicked(string dateId)

    function reset() {
        model_.reset();
    }

    implicitWidth: grids.implicitWidth
    implicitHeight: grids.implicitHeight

    RangeCalendarModel {
        id: model_
        rangeFrom: calendar.rangeFrom
        rangeTo: calendar.rangeTo
    }

    Row {
        id: grids
        spacing: Style.space4

        // The left month, then the right.
        Repeater {
            model: model_

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            MonthGrid {
                required property int index
                required property var model
                objectName: index === 0 ? "leftMonth" : "rightMonth"
                label: model.label
                days: model.days
                headings: model_.weekdayHeadings // qmllint disable unqualified
                onPicked: dateId => calendar.dayClicked(dateId)
            }
        }
    }

    Button {
        objectName: "previousMonth"
        anchors.left: parent.left
        anchors.top: parent.top
        variant: "ghost"
        size: "icon-sm"
        icon.name: "chevron-left"
        text: qsTr("Previous month")
        onClicked: model_.previousMonth()
    }

    Item {
        anchors.right: parent.right
        anchors.top: parent.top
        width: next.width
        height: next.height

        Button {
            id: next
            objectName: "nextMonth"
            variant: "ghost"
            size: "icon-sm"
            icon.name: "chevron-right"
            text: qsTr("Next month")
            enabled: model_.canGoNext
            onClicked: model_.nextMonth()
        }
        // A disabled button takes no pointer input, so the cursor is set here.
        HoverHandler {
            enabled: !model_.canGoNext
            cursorShape: Qt.ForbiddenCursor
        }
    }
}
