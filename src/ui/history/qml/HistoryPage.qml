import QtQuick
import Morvanta

// The History screen: every recorded day, newest first, ten to a page, with
// a date-range filter, paging, a trash-can button on each row and the way
// to the add-day page. The list, the filter and the pages live in UseDays
// and HistoryModel; this file lays them out. The list follows the days
// folder on disk (a sync client's changes show by themselves, on the page
// the person is on). Nothing is kept when the screen is left: coming back
// starts without a filter on the first page.
Item {
    id: page
    objectName: "historyPage"

    readonly property alias days: useDays
    readonly property alias history: history_
    readonly property alias holidays: holidays
    readonly property alias syncNotice: syncNotice
    readonly property string mode: Settings.labelDisplay
    // What the screen shows: "loading" (nothing), "empty" (no day at all),
    // "noMatch" (the filter leaves nothing), "list" or "calendar".
    readonly property string view: Settings.loading || useDays.loading ? "loading"
                                  : calendarShown ? "calendar"
                                  : !history_.hasDays ? "empty"
                                  : history_.shownCount === 0 ? "noMatch"
                                  : "list"

    // The calendar instead of the table ("calendar" above); the table is the default.
    property bool calendarShown: false
    // Back from the calendar, the focus goes to the switch of what shows now.
    onCalendarShownChanged: if (!calendarShown) Qt.callLater(() => (view === "list" ? listSwitch : emptySwitch).focusChosen())
    readonly property CalendarView calendar: calendarLoader.item as CalendarView
    readonly property alias planPopup: planPopup

    // Cleared when the screen goes: an answer that comes later is dropped.
    readonly property var lifetime: ({ alive: true })

    // Asks first; on Yes the day is deleted and the list reloaded, which
    // brings the table back to its first page. The keyboard focus then goes
    // to the row that took the deleted one's place, so it is never lost
    // with the row.
    function confirmDelete(dateId) {
        const days = useDays;
        const life = lifetime;
        const place = historyTable.rowIndexOf(dateId);
        Platform.askQuestion(qsTr("Delete day"),
                             qsTr("Are you sure you want to delete this day?"),
                             "warning", yes => {
                                 if (yes && life.alive) {
                                     page.focusAfterDelete = Math.max(0, place);
                                     days.deleteDay(dateId);
                                 }
                             });
    }

    property int focusAfterDelete: -1

    Connections {
        target: history_
        function onModelReset() {
            if (page.focusAfterDelete < 0)
                return;
            const place = page.focusAfterDelete;
            page.focusAfterDelete = -1;
            Qt.callLater(() => historyTable.focusRow(place));
        }
    }

    Component.onDestruction: lifetime.alive = false

    implicitHeight: (view === "list" ? list.implicitHeight + 2 * 16 : 0)
                    + (view === "calendar" && calendar ? calendar.implicitHeight + 2 * 16 : 0)
                    + (syncNotice.shown ? syncNotice.height + (view === "list" ? Style.space4 : 2 * 16) : 0)

    UseDays {
        id: useDays
    }

    HistoryModel {
        id: history_
        dayList: useDays
    }

    // The public holidays, named beside their dates.
    HolidayList {
        id: holidays
    }

    DayExportAction {
        id: exporter
    }

    component AddDayButton: Button {
        objectName: "addDayButton"
        size: "sm"
        text: qsTr("Add day")
        icon.name: "plus"
        iconTrailing: true
        labelMode: "icon-text"
        onClicked: Router.navigate("/history/new")
    }

    // No day at all, or none in the picked range.
    Column {
        objectName: "emptyState"
        anchors.centerIn: parent
        visible: page.view === "empty" || page.view === "noMatch"
        spacing: Style.space4

        Text {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.view === "noMatch" ? qsTr("No days match the selected date range.")
                                          : qsTr("No days recorded yet.")
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Style.space2

            AddDayButton {}
            HistoryViewSwitch { id: emptySwitch; onChosen: page.calendarShown = true }
            Button {
                objectName: "clearFilterButton"
                visible: page.view === "noMatch"
                variant: "outline"
                size: "sm"
                icon.name: "x"
                icon.color: Style.red
                text: qsTr("Clear Filter")
                onClicked: history_.clearRange()
            }
        }
    }

    // Copies, unreadable record files and other files of the days folder:
    // they are not in the table and not counted, and this says so.
    SyncNotice {
        id: syncNotice
        x: 16
        y: 16
        width: parent.width - 2 * 16
        height: implicitHeight
        dayList: useDays
    }

    // Made when first asked for; the focus goes to its selected day.
    Loader {
        id: calendarLoader
        x: 16
        y: 16 + (syncNotice.shown ? syncNotice.height + Style.space4 : 0)
        width: parent.width - 2 * 16
        active: page.calendarShown
        visible: page.view === "calendar"
        sourceComponent: CalendarView {
            // Outer ids used here: Qt 6.4's linter calls any id used across
            // a component boundary unqualified, hence the disables.
            dayList: page.days // qmllint disable unqualified
            holidays: page.holidays // qmllint disable unqualified
            onListChosen: page.calendarShown = false // qmllint disable unqualified
            onPlanRequested: dateId => planPopup.openFor(dateId) // qmllint disable unqualified
        }
        onLoaded: page.calendar.focusSelected()
    }

    // Planning the calendar's selected day (P, or its "Plan…" button).
    PlanPopup {
        id: planPopup
        x: Math.round((page.width - width) / 2)
        y: 64
    }

    Column {
        id: list
        objectName: "dayList"
        x: 16
        y: 16 + (syncNotice.shown ? syncNotice.height + Style.space4 : 0)
        width: parent.width - 2 * 16
        visible: page.view === "list"
        spacing: Style.space4

        Item {
            objectName: "toolBar"
            width: parent.width
            height: Math.round(32 * Style.textScale)
            // Above the table, so that the range panel covers it.
            z: 1

            Row {
                spacing: Style.space2

                DateRangePicker {
                    id: picker
                    rangeFrom: history_.rangeFrom
                    rangeTo: history_.rangeTo
                    hasRange: history_.hasRange
                    caption: history_.rangeCaption
                    holidayNames: holidays.dateNames
                    onDayClicked: dateId => history_.pickDay(dateId)
                    onClearClicked: history_.clearRange()
                }
                AddDayButton {}
                HistoryViewSwitch { id: listSwitch; onChosen: page.calendarShown = true }
                // The days of the range on show (all without one), as CSV
                // or iCalendar: the save dialog's file type decides.
                Button {
                    objectName: "exportButton"
                    variant: "outline"
                    size: "sm"
                    text: qsTr("Export…")
                    icon.name: "export"
                    enabled: !exporter.busy
                    onClicked: exporter.run(history_.rangeFrom, history_.rangeTo)
                }
                Text {
                    objectName: "exportMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: text !== ""
                    text: exporter.message
                    color: exporter.failed ? Style.destructive : Style.mutedForeground
                    font.pixelSize: Style.fontSm
                }
            }

            Row {
                anchors.right: parent.right
                visible: history_.hasPages
                spacing: Style.space2

                Button {
                    objectName: "newerButton"
                    variant: "outline"
                    size: "sm"
                    icon.name: "chevron-left"
                    text: qsTr("Newer")
                    enabled: history_.canGoNewer
                    onClicked: history_.newer()
                }
                Button {
                    objectName: "olderButton"
                    variant: "outline"
                    size: "sm"
                    icon.name: "chevron-right"
                    iconTrailing: true
                    text: qsTr("Older")
                    enabled: history_.canGoOlder
                    onClicked: history_.older()
                }
            }
        }

        HistoryTable {
            id: historyTable
            width: parent.width
            rows: history_
            mode: page.mode
            holidayNames: holidays.dateNames
            onDeleteRequested: dateId => page.confirmDelete(dateId)
        }

        Text {
            objectName: "pageText"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: history_.hasPages
            text: history_.pageText
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
        }
    }
}
