import QtQuick
import Morvanta

// History's calendar: a month grid or the year's twelve small months of
// the day records (DayCalendarModel), the shown month's office figures as
// Reports counts them beside it, and a key to the colours and letters.
//
// The keyboard, on a focused day: the arrows go a day or a week on, Page Up
// and Page Down a month, Home to today; Enter or Space opens the day's page,
// or the add-day page for a day without a record; P plans a day after today.
Item {
    id: view

    property var dayList: null
    property var holidays: null
    property alias yearShown: calendar.yearShown
    readonly property alias calendar: calendar

    // Asks to plan the selected day; the owner opens the plan form for it.
    signal planRequested(string dateId)
    signal listChosen()

    // Gives the focus to the selected day.
    function focusSelected() {
        const cell = calendar.yearShown ? yearView.cellOf(calendar.selected) : monthView.cellOf(calendar.selected);
        if (cell)
            cell.forceActiveFocus(Qt.TabFocusReason);
    }

    function open(dateId) {
        calendar.selected = dateId;
        if (calendar.isRecorded(dateId))
            Router.navigate("/history/" + dateId);
        else
            Router.navigate("/history/new?date=" + dateId);
    }

    function plan() {
        if (calendar.selectedInFuture)
            view.planRequested(calendar.selected);
    }

    function handleKey(event, dateId) {
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
            return;
        calendar.selected = dateId;
        switch (event.key) {
        case Qt.Key_Left: calendar.moveDays(-1); break;
        case Qt.Key_Right: calendar.moveDays(1); break;
        case Qt.Key_Up: calendar.moveDays(-7); break;
        case Qt.Key_Down: calendar.moveDays(7); break;
        case Qt.Key_PageUp: calendar.moveMonths(-1); break;
        case Qt.Key_PageDown: calendar.moveMonths(1); break;
        case Qt.Key_Home: calendar.goToday(); break;
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            event.accepted = true;
            view.open(dateId);
            return;
        case Qt.Key_P:
            event.accepted = true;
            view.plan();
            return;
        default:
            return;
        }
        event.accepted = true;
        view.focusSelected();
    }

    objectName: "calendarView"
    implicitHeight: content.implicitHeight

    DayCalendarModel {
        id: calendar
        dayList: view.dayList
        holidays: view.holidays
        policy: usePolicy
        daysTarget: Settings.inOfficeTargetDays
        weekdaysTarget: Settings.inOfficeTargetWeekdays
    }
    UsePolicy {
        id: usePolicy
    }

    Column {
        id: content
        width: parent.width
        spacing: Style.space4

        Item {
            objectName: "calendarToolBar"
            width: parent.width
            height: Math.round(32 * Style.textScale)

            Row {
                spacing: Style.space2

                HistoryViewSwitch {
                    id: viewSwitch
                    calendar: true
                    onChosen: shown => { if (!shown) view.listChosen(); }
                }
                Item { width: Style.space2; height: 1 }
                Button {
                    objectName: "monthModeButton"
                    size: "sm"
                    variant: calendar.yearShown ? "ghost" : "secondary"
                    text: qsTr("Month")
                    Accessible.checkable: true
                    Accessible.checked: !calendar.yearShown
                    onClicked: calendar.yearShown = false
                }
                Button {
                    objectName: "yearModeButton"
                    size: "sm"
                    variant: calendar.yearShown ? "secondary" : "ghost"
                    text: qsTr("Year")
                    Accessible.checkable: true
                    Accessible.checked: calendar.yearShown
                    onClicked: calendar.yearShown = true
                }
                Item { width: Style.space2; height: 1 }
                Button {
                    objectName: "previousButton"
                    variant: "outline"
                    size: "icon-sm"
                    icon.name: "chevron-left"
                    text: calendar.yearShown ? qsTr("Previous year") : qsTr("Previous month")
                    onClicked: calendar.yearShown ? calendar.moveYears(-1) : calendar.moveMonths(-1)
                }
                Text {
                    objectName: "calendarCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.round(150 * Style.textScale)
                    horizontalAlignment: Text.AlignHCenter
                    text: calendar.yearShown ? String(calendar.year) : calendar.monthLabel
                    color: Style.foreground
                    font.pixelSize: Style.fontBase
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Button {
                    objectName: "nextButton"
                    variant: "outline"
                    size: "icon-sm"
                    icon.name: "chevron-right"
                    text: calendar.yearShown ? qsTr("Next year") : qsTr("Next month")
                    onClicked: calendar.yearShown ? calendar.moveYears(1) : calendar.moveMonths(1)
                }
                Button {
                    objectName: "todayButton"
                    variant: "outline"
                    size: "sm"
                    text: qsTr("Today")
                    onClicked: {
                        calendar.goToday();
                        view.focusSelected();
                    }
                }
            }

        }

        Row {
            id: body
            // The grid takes what the side column leaves.
            readonly property real gridWidth: content.width - side.width - spacing
            spacing: Style.space8

            CalendarMonthView {
                id: monthView
                visible: !calendar.yearShown
                cells: calendar.month
                cellWidth: Math.max(Math.round(36 * Style.textScale),
                                    Math.min(Math.round(64 * Style.textScale), Math.floor(body.gridWidth / 7)))
                headings: calendar.weekdayHeadings
                headingNames: calendar.weekdayNames
                keyHandler: view.handleKey
                onActivated: dateId => view.open(dateId)
            }
            CalendarYearView {
                id: yearView
                visible: calendar.yearShown
                months: calendar.yearMonths
                availableWidth: body.gridWidth
                headings: calendar.weekdayHeadings
                keyHandler: view.handleKey
                onActivated: dateId => view.open(dateId)
            }

            Column {
                id: side
                objectName: "calendarSide"
                spacing: Style.space4
                width: Math.round(200 * Style.textScale)

        // The planning hook: the plan form is opened by the owner.
        Button {
            objectName: "calendarPlanButton"
            size: "sm"
            variant: "outline"
            icon.name: "plus"
            text: qsTr("Plan…")
            labelMode: "icon-text"
            enabled: calendar.selectedInFuture
            onClicked: view.plan()
        }
                Text {
                    objectName: "figuresHeading"
                    text: calendar.monthLabel
                    color: Style.foreground
                    font.pixelSize: Style.fontSm
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: qsTr("In Office, %1").arg(text)
                }
                Column {
                    objectName: "monthFigures"
                    width: parent.width
                    spacing: Style.space1

                    Repeater {
                        model: calendar.figures
                        Item {
                            id: figure
                            required property var modelData
                            required property int index
                            objectName: "figure" + index
                            width: parent.width // qmllint disable unqualified
                            height: Math.round(22 * Style.textScale)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.name + ": " + modelData.value
                            Accessible.description: modelData.description

                            Text {
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                text: figure.modelData.name
                                color: Style.mutedForeground
                                font.pixelSize: Style.fontSm
                            }
                            Text {
                                objectName: "figureValue"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: figure.modelData.value
                                color: Style.foreground
                                font.pixelSize: Style.fontSm
                                font.weight: Font.Medium
                            }
                            MouseArea {
                                id: figurePointer
                                anchors.fill: parent
                                hoverEnabled: true
                                acceptedButtons: Qt.NoButton
                            }
                            Tooltip {
                                text: figure.modelData.description
                                inverted: false
                                delay: 300
                                shown: text !== "" && figurePointer.containsMouse
                            }
                        }
                    }
                }

                // The key: each kind of day with its colour and letter.
                Column {
                    objectName: "calendarKey"
                    spacing: Style.space1

                    Repeater {
                        model: [
                            { kind: "office", letter: "O", planned: false, text: qsTr("Office") },
                            { kind: "remote", letter: "R", planned: false, text: qsTr("Remote") },
                            { kind: "sick", letter: "S", planned: false, text: qsTr("Sick day") },
                            { kind: "leave", letter: "L", planned: false, text: qsTr("Annual leave") },
                            { kind: "holiday", letter: "H", planned: false, text: qsTr("Public holiday") },
                            { kind: "weekend", letter: "W", planned: false, text: qsTr("Weekend") },
                            { kind: "none", letter: "", planned: false, text: qsTr("No record") },
                            { kind: "office", letter: "o", planned: true, text: qsTr("Planned: office") },
                            { kind: "remote", letter: "r", planned: true, text: qsTr("Planned: remote") }
                        ]
                        Row {
                            id: keyRow
                            required property var modelData
                            spacing: Style.space2
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.letter === "" ? modelData.text
                                                                     : modelData.letter + ": " + modelData.text

                            CalendarDayCell {
                                day: 1
                                dateId: ""
                                kind: keyRow.modelData.kind
                                letter: keyRow.modelData.letter
                                planned: keyRow.modelData.planned
                                hasRecord: false
                                taskCount: 0
                                holiday: ""
                                isToday: false
                                isFuture: false
                                isSelected: false
                                spokenName: ""
                                showNumber: false
                                activeFocusOnTab: false
                                enabled: false
                                Accessible.ignored: true
                                width: Math.round(20 * Style.textScale)
                                height: width
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: keyRow.modelData.text
                                color: Style.mutedForeground
                                font.pixelSize: Style.fontXs
                            }
                        }
                    }
                }
            }
        }
    }
}
