import QtQuick
import QtQuick.Templates as T
import Morvanta

// The Reports screen: under "In Office", one row per month with day records
// in the shown year, the quarters' rows and the year's row below them,
// against the two office targets of the settings record, counted as the
// attendance policy says (with the public holidays). The figures are
// ReportsModel's; the year menu chooses the year, which is forgotten when
// the screen is left. A policy record that cannot be followed is said above
// the table.
Item {
    id: page
    objectName: "reportsPage"

    readonly property alias days: useDays
    readonly property alias report: report_
    readonly property alias holidays: useHolidays
    readonly property alias policy: usePolicy
    // Until the holidays and the policy are read the figures would be the
    // specified ones, so nothing is drawn before.
    readonly property bool loading: Settings.loading || useDays.loading || useHolidays.loading || usePolicy.loading

    implicitHeight: loading ? 0 : section.implicitHeight + 2 * 16

    UseDays {
        id: useDays
    }

    HolidayList {
        id: useHolidays
    }
    UsePolicy {
        id: usePolicy
    }

    ReportsModel {
        id: report_
        dayList: useDays
        holidays: useHolidays
        policy: usePolicy
        daysTarget: Settings.inOfficeTargetDays
        weekdaysTarget: Settings.inOfficeTargetWeekdays
    }

    Column {
        id: section
        objectName: "inOfficeSection"
        x: 16
        y: 16
        width: parent.width - 2 * 16
        visible: !page.loading
        spacing: Style.space4

        Item {
            width: parent.width
            height: Math.round(32 * Style.textScale)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "building"
                    size: 20
                    color: Style.orange
                }
                Text {
                    objectName: "heading"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("In Office")
                    color: Style.foreground
                    font.pixelSize: Style.fontLg
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            YearMenu {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: report_.years.length > 0
                years: report_.years
                year: report_.shownYear
                onChosen: year => report_.selectedYear = year
            }
        }

        Text {
            objectName: "policyNotice"
            width: parent.width
            visible: text !== ""
            text: report_.notice
            color: Style.destructive
            font.pixelSize: Style.fontSm
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Text {
            objectName: "emptyText"
            width: parent.width
            visible: !report_.hasDays
            topPadding: Style.space8
            bottomPadding: Style.space8
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No days recorded yet.")
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
        }

        // The columns fit the window's width at the usual font size; a
        // larger font can make them need more, and the table then scrolls
        // sideways on its own, under a thin scroll bar, while the page keeps
        // its width. A sideways wheel, or Shift with the wheel, anywhere over
        // the table scrolls it.
        Flickable {
            id: tableScroller
            objectName: "reportTableScroller"
            width: parent.width
            height: table.height + (horizontalBar.visible ? horizontalBar.height + 4 : 0)
            visible: report_.hasDays
            contentWidth: table.width
            contentHeight: table.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ReportTable {
                id: table
                width: Math.max(tableScroller.width, table.neededWidth)
                columns: report_.columns
                widestCells: report_.widestCells
                rows: report_
                yearRow: report_.yearRow
                quarterRows: report_.quarterRows
                forecast: report_.forecast
                weekDue: report_.weekDue
            }

            SidewaysWheel {
                flickable: tableScroller
            }

            T.ScrollBar.horizontal: ScrollBar {
                id: horizontalBar
                objectName: "reportTableScrollBar"
                policy: table.width > tableScroller.width ? T.ScrollBar.AlwaysOn : T.ScrollBar.AlwaysOff
            }
        }
    }
}
