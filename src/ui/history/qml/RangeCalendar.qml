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
// reset() shows the range's months (its last month on the right), or the
// previous month on the left and the current one on the right.
// The next-month button stays disabled (faint, with a not-allowed cursor)
// while the left grid shows the current month or a later one.
//
// The keyboard moves a day cursor through the grids (see MonthGrid); it
// stops at today, since later days cannot be picked, and the months follow
// it. focusCursor() puts the focus on it: the range's end, else today, when
// the calendar opens.
Item {
    id: calendar
    objectName: "rangeCalendar"

    property string rangeFrom
    property string rangeTo
    readonly property alias model: model_

    signal dayClicked(string dateId)

    function reset() {
        model_.reset();
        cursorDate = isDay(rangeTo) ? rangeTo : isDay(rangeFrom) ? rangeFrom : DayInfo.todayDateId();
    }

    property string cursorDate
    // HolidayList.dateNames, marked in the months.
    property var holidayNames: ({})

    function pad(n) {
        return (n < 10 ? "0" : "") + n;
    }
    // A range end that names a day ("" or an unset end's "0000-00-00" do not).
    function isDay(dateId) {
        return /^\d{4}-\d{2}-\d{2}$/.test(dateId) && dateId > "0001";
    }
    function monthIdOf(year, month) {
        return year + "-" + pad(month);
    }

    // Moves the day cursor to `dateId` (no later than today), showing its
    // month first, and focuses it.
    function moveCursor(dateId) {
        const today = DayInfo.todayDateId();
        if (dateId > today)
            dateId = today;
        for (let guard = 0; guard < 1200 && dateId < monthIdOf(model_.leftYear, model_.leftMonth); ++guard)
            model_.previousMonth();
        for (let guard = 0; guard < 1200 && dateId.slice(0, 7) > monthIdOf(model_.rightYear, model_.rightMonth)
             && model_.canGoNext; ++guard)
            model_.nextMonth();
        cursorDate = dateId;
        focusCursor();
    }

    function focusCursor() {
        for (let i = 0; i < monthRepeater.count; ++i) {
            const grid = monthRepeater.itemAt(i);
            if (grid && grid.focusDate(cursorDate))
                return;
        }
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
            id: monthRepeater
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
                monthId: index === 0 ? calendar.monthIdOf(model_.leftYear, model_.leftMonth) // qmllint disable unqualified
                                     : calendar.monthIdOf(model_.rightYear, model_.rightMonth) // qmllint disable unqualified
                cursorDate: calendar.cursorDate // qmllint disable unqualified
                holidayNames: calendar.holidayNames // qmllint disable unqualified
                onPicked: dateId => calendar.dayClicked(dateId)
                onCursorMoveRequested: dateId => calendar.moveCursor(dateId) // qmllint disable unqualified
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
