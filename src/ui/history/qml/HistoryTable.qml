import QtQuick
import Morvanta

// The History table: the header and one row per day of the current page,
// in a bordered box. A row is highlighted under the pointer and opens its
// day page when clicked; its trash-can button reports `deleteRequested`
// instead.
//
// A day that is a public holiday has the holiday's name in a badge after
// its date.
//
// A screen reader is given a table: a header row of column headers, then
// one row per day named by its whole date (with the location and the
// counts as its description) holding one cell per column; a holiday's date
// cell says "Public holiday: <name>" in its description.
//
//   HistoryTable { rows: history; mode: Settings.labelDisplay; holidayNames: holidays.dateNames
//                  onDeleteRequested: dateId => page.confirmDelete(dateId) }
Rectangle {
    id: table
    objectName: "historyTable"

    // A HistoryModel: the rows of its current page.
    property var rows: null
    property string mode: Settings.labelDisplay
    // HolidayList.dateNames: Date id -> the holiday's name.
    property var holidayNames: ({})

    signal deleteRequested(string dateId)

    // The place of the row of `dateId` on the page, or -1.
    function rowIndexOf(dateId) {
        for (let i = 0; i < rowRepeater.count; ++i) {
            const row = rowRepeater.itemAt(i);
            if (row && row.dateId === dateId)
                return i;
        }
        return -1;
    }

    // Focuses the row at `index`, or the last one when there are fewer.
    function focusRow(index) {
        const row = rowRepeater.itemAt(Math.min(index, rowRepeater.count - 1));
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason);
        return row !== null;
    }

    // Column widths; the date column takes what is left.
    readonly property real locationWidth: 128
    readonly property real tasksWidth: 80
    readonly property real countWidth: 56
    readonly property real deleteWidth: 48
    readonly property real dateWidth: Math.max(140, width - 2 - locationWidth - tasksWidth - 3 * countWidth - deleteWidth)

    implicitHeight: body.implicitHeight + 2
    radius: Style.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Style.border

    Accessible.role: Accessible.Table
    Accessible.name: qsTr("Days")

    component HeaderText: Text {
        height: Math.round(40 * Style.textScale)
        Accessible.role: Accessible.ColumnHeader
        Accessible.name: text
        leftPadding: Style.space2
        rightPadding: Style.space2
        verticalAlignment: Text.AlignVCenter
        color: Style.mutedForeground
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    component HeaderIcon: Item {
        property alias name: glyph.name
        property alias color: glyph.color
        height: Math.round(40 * Style.textScale)
        Accessible.role: Accessible.ColumnHeader
        Icon {
            id: glyph
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            size: 16
        }
    }

    component CountText: Text {
        property bool none: text === "\u2014"
        height: parent ? parent.height : 0
        leftPadding: Style.space2
        rightPadding: Style.space2
        verticalAlignment: Text.AlignVCenter
        color: none ? Style.mutedForeground : Style.foreground
        font.pixelSize: Style.fontSm
        Accessible.role: Accessible.Cell
        Accessible.name: none ? qsTr("none") : text
    }

    Column {
        id: body
        x: 1
        y: 1
        width: parent.width - 2

        Row {
            objectName: "historyHeader"
            Accessible.role: Accessible.Row
            Accessible.name: qsTr("Columns")
            HeaderText { width: table.dateWidth; text: qsTr("Date") }
            HeaderText { width: table.locationWidth; text: qsTr("Location") }
            HeaderText { width: table.tasksWidth; text: qsTr("Tasks") }
            HeaderIcon { width: table.countWidth; name: "construction"; color: Style.amber; Accessible.name: qsTr("Blockers") }
            HeaderIcon { width: table.countWidth; name: "help"; color: Style.purple; Accessible.name: qsTr("Questions") }
            HeaderIcon { width: table.countWidth; name: "notes"; color: Style.teal; Accessible.name: qsTr("Notes") }
        }

        Repeater {
            id: rowRepeater
            model: table.rows

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            Item {
                id: row

                required property int index
                required property string dateId
                required property string dateLabel
                required property var inOffice
                required property string tasksText
                required property string blockersText
                required property string questionsText
                required property bool hasNotes
                required property string spokenDate
                required property string spokenSummary

                objectName: "historyRow" + dateId
                width: body.width // qmllint disable unqualified
                height: Math.round(48 * Style.textScale) + 1

                activeFocusOnTab: true
                Accessible.role: Accessible.Row
                Accessible.name: spokenDate
                Accessible.description: spokenSummary
                Accessible.focusable: true
                Accessible.onPressAction: open()
                Keys.onReturnPressed: open()
                Keys.onEnterPressed: open()

                function open() {
                    Router.navigate("/history/" + dateId);
                }

                // The line above every row.
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Style.border
                }
                Rectangle {
                    objectName: "rowHighlight"
                    y: 1
                    width: parent.width
                    height: parent.height - 1
                    radius: row.index === rowRepeater.count - 1 ? Style.radiusMd - 1 : 0 // qmllint disable unqualified
                    color: rowHover.hovered || row.activeFocus ? Style.alpha(Style.muted, 0.5) : "transparent"
                    // Square top corners on a rounded last row.
                    Rectangle {
                        visible: parent.radius > 0
                        width: parent.width
                        height: parent.radius
                        color: parent.color
                    }
                }

                FocusRing {
                    objectName: "rowFocusRing"
                    z: 1
                    inset: true
                    faceRadius: row.index === rowRepeater.count - 1 ? Style.radiusMd - 1 : 0 // qmllint disable unqualified
                    shown: row.activeFocus
                }

                // The highlight follows the pointer over the whole row, its
                // trash-can button included.
                HoverHandler {
                    id: rowHover
                    cursorShape: Qt.PointingHandCursor
                }
                MouseArea {
                    objectName: "rowArea"
                    anchors.fill: parent
                    onClicked: row.open()
                }

                Row {
                    y: 1
                    height: parent.height - 1

                    Item {
                        id: dateCell
                        readonly property string holiday: table.holidayNames[row.dateId] ?? "" // qmllint disable unqualified
                        objectName: "dateCellBox"
                        width: table.dateWidth // qmllint disable unqualified
                        height: parent.height
                        Accessible.role: Accessible.Cell
                        Accessible.name: row.spokenDate
                        Accessible.description: holiday !== "" ? qsTr("Public holiday: %1").arg(holiday) : ""

                        Text {
                            id: dateText
                            objectName: "dateCell"
                            width: Math.min(implicitWidth, parent.width - (holidayBadge.visible ? Math.min(holidayBadge.implicitWidth, parent.width / 2) + Style.space1 : 0))
                            height: parent.height
                            leftPadding: Style.space2
                            rightPadding: Style.space2
                            verticalAlignment: Text.AlignVCenter
                            text: row.dateLabel
                            color: Style.foreground
                            font.pixelSize: Style.fontSm
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Badge {
                            id: holidayBadge
                            objectName: "holidayBadge"
                            x: dateText.width
                            width: Math.min(implicitWidth, parent.width - x - Style.space2)
                            anchors.verticalCenter: parent.verticalCenter
                            visible: dateCell.holiday !== ""
                            variant: "secondary"
                            icon: "calendar"
                            iconColor: Style.red
                            text: dateCell.holiday
                            Accessible.ignored: true
                        }
                    }
                    Item {
                        width: table.locationWidth // qmllint disable unqualified
                        height: parent.height
                        Accessible.role: Accessible.Cell
                        Accessible.name: locationBadge.text
                        Badge {
                            id: locationBadge
                            Accessible.ignored: true
                            objectName: "locationBadge"
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            variant: row.inOffice === true ? "secondary" : "outline"
                            icon: row.inOffice === true ? "building" : "home"
                            iconColor: row.inOffice === true ? Style.orange : Style.blue
                            text: row.inOffice === true ? qsTr("Office") : qsTr("Remote")
                            mode: table.mode // qmllint disable unqualified
                        }
                    }
                    CountText {
                        objectName: "tasksCell"
                        width: table.tasksWidth // qmllint disable unqualified
                        text: row.tasksText
                    }
                    CountText {
                        objectName: "blockersCell"
                        width: table.countWidth // qmllint disable unqualified
                        text: row.blockersText
                    }
                    CountText {
                        objectName: "questionsCell"
                        width: table.countWidth // qmllint disable unqualified
                        text: row.questionsText
                    }
                    Item {
                        width: table.countWidth // qmllint disable unqualified
                        height: parent.height
                        Accessible.role: Accessible.Cell
                        Accessible.name: row.hasNotes === true ? qsTr("Notes") : qsTr("No notes")
                        Icon {
                            objectName: "notesIcon"
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.hasNotes === true
                            name: "notes"
                            size: 16
                            color: Style.mutedForeground
                        }
                    }
                    Item {
                        width: table.deleteWidth // qmllint disable unqualified
                        height: parent.height
                        DeleteDayButton {
                            anchors.centerIn: parent
                            onClicked: table.deleteRequested(row.dateId) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
