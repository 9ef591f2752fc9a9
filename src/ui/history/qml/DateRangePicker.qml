import QtQuick
import QtQuick.Templates as T
import Morvanta

// The date-range filter of History: a range button with a calendar icon
// and the range's caption (muted while no range is set), a "Clear" button
// beside it while a range is set, and below the range button a panel with
// the range calendar. The picker holds no range of its own: it shows the
// one it is given and reports clicks on days and on "Clear".
//
//   DateRangePicker {
//       rangeFrom: history.rangeFrom; rangeTo: history.rangeTo
//       hasRange: history.hasRange; caption: history.rangeCaption
//       onDayClicked: dateId => history.pickDay(dateId)
//       onClearClicked: history.clearRange()
//   }
//
// The range button opens and closes the panel; a press anywhere outside the
// picker (range button, "Clear" and panel) closes it, and so does hiding
// the picker. Picking days and "Clear" leave it open.
Item {
    id: picker
    objectName: "dateRangePicker"

    property string rangeFrom
    property string rangeTo
    property bool hasRange: false
    property string caption
    // HolidayList.dateNames, marked in the calendar.
    property var holidayNames: ({})
    readonly property bool panelOpen: panel.visible
    // Made when the panel first opens, and kept: null until then.
    readonly property RangeCalendar calendar: calendarLoader.item as RangeCalendar
    readonly property alias panel: panel

    signal dayClicked(string dateId)
    signal clearClicked()

    function openPanel() {
        panel.open();
    }

    function closePanel() {
        panel.close();
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    onVisibleChanged: if (!visible) panel.close()

    Row {
        id: row
        spacing: Style.space2

        Button {
            id: rangeButton
            objectName: "rangeButton"
            variant: "outline"
            size: "sm"
            icon.name: "calendar"
            icon.color: Style.blue
            text: picker.caption
            textColor: picker.hasRange ? variantTextColor() : Style.mutedForeground
            onClicked: panel.visible ? panel.close() : panel.open()
        }

        Button {
            objectName: "clearRangeButton"
            visible: picker.hasRange
            variant: "ghost"
            size: "sm"
            icon.name: "x"
            icon.color: Style.red
            text: qsTr("Clear")
            onClicked: picker.clearClicked()
        }
    }

    Popover {
        id: panel
        objectName: "rangePanel"
        x: 0
        y: rangeButton.height + 4
        // Presses on the picker itself (its buttons) are left to the buttons.
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onAboutToShow: {
            calendarLoader.active = true;
            picker.calendar.reset();
        }
        // Opened from the keyboard, the keyboard goes on in the calendar.
        onOpened: if (openerRing) picker.calendar.focusCursor()

        // Two months of day cells are most of the screen's objects, and most
        // visits never open the panel: they are made on the first opening.
        contentItem: Loader {
            id: calendarLoader
            active: false
            sourceComponent: RangeCalendar {
                rangeFrom: picker.rangeFrom
                rangeTo: picker.rangeTo
                holidayNames: picker.holidayNames // qmllint disable unqualified
                onDayClicked: dateId => picker.dayClicked(dateId)
            }
        }
    }
}
