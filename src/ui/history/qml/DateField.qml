import QtQuick
import QtQuick.Templates as T
import Morvanta

// A date field: a text box holding a full date as YYYY-MM-DD, with a
// calendar button at its right end that opens a one-month calendar below
// the field. Any date can be typed or picked; there are no limits.
//
//   DateField { text: form.date; onEdited: date => form.date = date
//               onAccepted: form.submit() }
//
// `edited` carries the box's text after every change by the person (typing
// or picking a day); `accepted` is Enter in the box.
Item {
    id: field
    objectName: "dateField"

    property string text
    property string accessibleName: qsTr("Date")
    // HolidayList.dateNames, marked in the calendar.
    property var holidayNames: ({})
    readonly property alias input: input_
    readonly property bool calendarOpen: panel.visible
    readonly property alias calendar: month
    readonly property alias panel: panel

    signal edited(string date)
    signal accepted()

    function openCalendar() {
        panel.open();
    }

    // Moves the calendar's day cursor to `dateId`, showing its month, and
    // focuses it.
    function moveCursor(dateId) {
        for (let guard = 0; guard < 1200 && dateId.slice(0, 7) < grid.monthId; ++guard)
            month.previousMonth();
        for (let guard = 0; guard < 1200 && dateId.slice(0, 7) > grid.monthId; ++guard)
            month.nextMonth();
        grid.cursorDate = dateId;
        grid.focusDate(dateId);
    }

    implicitWidth: 240
    implicitHeight: Math.round(36 * Style.textScale)

    onVisibleChanged: if (!visible) panel.close()

    MonthCalendarModel {
        id: month
        selected: field.text
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: Style.radiusMd
        color: Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
        border.width: 1
        border.color: input_.activeFocus ? Style.ring : Style.input

        // The focus ring, outside the edge.
        FocusRing {
            faceRadius: parent.radius
            shown: input_.activeFocus
        }
    }

    T.TextField {
        id: input_
        objectName: "dateInput"
        anchors.left: parent.left
        anchors.right: calendarButton.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        leftPadding: Style.space3
        rightPadding: Style.space1
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        text: field.text
        placeholderText: qsTr("YYYY-MM-DD")
        placeholderTextColor: Style.mutedForeground
        color: Style.foreground
        selectionColor: Style.primary
        selectedTextColor: Style.primaryForeground
        font.pixelSize: Style.fontSm
        maximumLength: 10
        inputMethodHints: Qt.ImhDate
        // Digits and dashes only.
        validator: RegularExpressionValidator { regularExpression: /[0-9-]*/ }
        Accessible.name: field.accessibleName
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()

        // The placeholder of T.TextField is drawn by its style; this one
        // draws it itself.
        Text {
            anchors.fill: parent
            leftPadding: parent.leftPadding
            verticalAlignment: Text.AlignVCenter
            visible: input_.text === "" && !input_.preeditText
            text: input_.placeholderText
            color: input_.placeholderTextColor
            font: input_.font
        }
    }

    Button {
        id: calendarButton
        objectName: "calendarButton"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        variant: "ghost"
        size: "icon-sm"
        icon.name: "calendar"
        icon.color: Style.blue
        text: qsTr("Open calendar")
        onClicked: panel.visible ? panel.close() : panel.open()
    }

    Popover {
        id: panel
        objectName: "datePanel"
        x: 0
        y: field.height + 4
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onAboutToShow: {
            month.showSelected();
            grid.cursorDate = /^\d{4}-\d{2}-\d{2}$/.test(field.text) ? field.text : DayInfo.todayDateId();
        }
        // Opened from the keyboard, the keyboard goes on in the calendar.
        onOpened: if (openerRing) field.moveCursor(grid.cursorDate)

        contentItem: Item {
            implicitWidth: grid.width
            implicitHeight: grid.implicitHeight

            MonthGrid {
                id: grid
                label: month.label
                headings: month.weekdayHeadings
                days: month
                monthId: month.year + "-" + (month.month < 10 ? "0" : "") + month.month
                holidayNames: field.holidayNames
                onCursorMoveRequested: dateId => field.moveCursor(dateId)
                onPicked: dateId => {
                    input_.text = dateId;
                    field.edited(dateId);
                    panel.close();
                }
            }
            Button {
                objectName: "previousMonth"
                anchors.left: parent.left
                variant: "ghost"
                size: "icon-sm"
                icon.name: "chevron-left"
                text: qsTr("Previous month")
                onClicked: month.previousMonth()
            }
            Button {
                objectName: "nextMonth"
                anchors.right: parent.right
                variant: "ghost"
                size: "icon-sm"
                icon.name: "chevron-right"
                text: qsTr("Next month")
                onClicked: month.nextMonth()
            }
        }
    }
}
