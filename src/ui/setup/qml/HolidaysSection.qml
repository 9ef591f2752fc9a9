import QtQuick
import Morvanta

// The Holidays section of the Settings screen: the heading with the year
// whose holidays are listed (a drop-down list once holidays of more than one
// year are kept), the holidays of that year, a form that adds one (date and
// name) and "Import from a calendar file…", which asks for an iCalendar file
// and shows what it would add before anything is added.
//
//   HolidayList { id: holidays; dayList: days }
//   HolidaysSection { width: Math.min(448, parent.width); holidays: holidays }
//
// The year shown starts as the current year, or the latest kept year when
// the current one has no holiday; adding a holiday of another year shows
// that year. In the import's preview a row whose date is a holiday already
// is marked "Already added" and is not added again, so importing the same
// file twice adds nothing; Add and Cancel are offered while there is
// something to add, Close once there is nothing (left).
Column {
    id: section
    objectName: "holidaysSection"

    property HolidayList holidays
    readonly property alias shownHolidays: shownHolidays
    // The year listed, "" until the list has arrived.
    property string chosenYear: ""
    readonly property string thisYear: DayInfo.todayDateId().slice(0, 4)
    readonly property string shownYear: {
        const years = holidays ? holidays.keptYears : [];
        return chosenYear !== "" && years.indexOf(chosenYear) >= 0 ? chosenYear
             : years.indexOf(thisYear) >= 0 || years.length === 0 ? thisYear
             : years[years.length - 1];
    }
    // The add form's last refusal, "" when there is none.
    property string addProblem: ""
    readonly property bool canAdd: DayInfo.isDateId(dateField.text.trim())
    readonly property bool showsPreview: holidays !== null && (holidays.previewing || holidays.message !== "")
    readonly property real dateWidth: Math.ceil(Math.max(dateMetrics.advanceWidth("Wed, Sep 30"),
                                                         dateMetrics.advanceWidth("Thu, Dec 31"))) + 1

    function add() {
        const dateId = dateField.text.trim();
        if (!holidays)
            return;
        if (!DayInfo.isDateId(dateId)) {
            addProblem = qsTr("Write the date as YYYY-MM-DD, for example %1.").arg(DayInfo.todayDateId());
            return;
        }
        addProblem = "";
        const name = nameField.text.trim();
        chosenYear = dateId.slice(0, 4);
        dateField.text = "";
        nameField.text = "";
        holidays.add(dateId, name, ok => {
            if (!ok)
                section.addProblem = qsTr("The holiday could not be saved.");
        });
    }

    function chooseFile() {
        const list = holidays;
        Platform.chooseOpenFile(qsTr("Import holidays from a calendar file"),
                                [qsTr("iCalendar files (*.ics *.ical *.ifb *.icalendar)")], path => {
            if (path && list)
                list.importPreview(path);
        });
    }

    // While the previewed holidays are being added.
    property bool applying: false

    function applyImport() {
        applying = true;
        holidays.importApply(() => section.applying = false);
    }

    spacing: Style.space4

    FontMetrics {
        id: yearMetrics
        font.pixelSize: Style.fontSm
    }
    FontMetrics {
        id: dateMetrics
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
    }

    Column {
        width: parent.width
        spacing: Style.space1

        Text {
            objectName: "holidaysHeading"
            width: parent.width
            text: qsTr("Holidays")
            font.pixelSize: Style.font2xl
            font.bold: true
            color: Style.foreground
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: qsTr("Public holidays are never counted as missing days. They are kept in the database folder, so every computer that uses it has them.")
            font.pixelSize: Style.fontSm
            color: Style.mutedForeground
            wrapMode: Text.Wrap
        }
    }

    Item {
        width: parent.width
        height: Math.max(yearTitle.implicitHeight, yearSelect.visible ? yearSelect.height : 0)

        SectionHeading {
            id: yearTitle
            objectName: "holidayYearTitle"
            level: "field"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (yearSelect.visible ? yearSelect.width + Style.space2 : 0)
            text: qsTr("Holidays in %1").arg(section.shownYear)
        }
        Select {
            id: yearSelect
            objectName: "holidayYearSelect"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            fieldHeight: 32
            // Wide enough for a year, whatever the rounding of its width.
            width: Math.max(implicitWidth, Math.ceil(yearMetrics.advanceWidth(section.shownYear)) + leftPadding
                                           + rightPadding + 2)
            visible: section.holidays !== null && (section.holidays.keptYears.length > 1
                     || (section.holidays.keptYears.length === 1 && section.holidays.keptYears[0] !== section.shownYear))
            entries: section.holidays ? Array.from(section.holidays.keptYears).reverse().map(year => ({ value: year, text: year }))
                                      : []
            value: section.shownYear
            onPicked: year => section.chosenYear = year
            Accessible.name: qsTr("Year")
            Accessible.description: displayText
        }
    }

    Text {
        objectName: "noHolidaysText"
        width: parent.width
        visible: section.holidays !== null && !section.holidays.loading
                 && shownHolidays.count === 0
        text: qsTr("No holidays in %1.").arg(section.shownYear)
        font.pixelSize: Style.fontSm
        color: Style.mutedForeground
        wrapMode: Text.Wrap
    }

    Column {
        objectName: "holidayRows"
        width: parent.width
        visible: shownHolidays.count > 0
        Accessible.role: Accessible.List
        Accessible.name: yearTitle.text

        HolidayYearFilter {
            id: shownHolidays
            holidays: section.holidays
            year: section.shownYear
        }

        Repeater {
            model: shownHolidays

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            HolidayRow {
                width: parent ? parent.width : 0
                dateWidth: section.dateWidth // qmllint disable unqualified
                onRemoveRequested: dateId => section.holidays.remove(dateId) // qmllint disable unqualified
            }
        }
    }

    Column {
        width: parent.width
        spacing: Style.space2

        Row {
            objectName: "addHolidayForm"
            width: parent.width
            spacing: Style.space2

            TextField {
                id: dateField
                objectName: "newHolidayDate"
                width: Math.max(128, Math.ceil(dateFieldMetrics.advanceWidth) + leftPadding + rightPadding + 1)
                placeholderText: qsTr("YYYY-MM-DD")
                inputMethodHints: Qt.ImhDate
                Accessible.name: qsTr("Date of the holiday")
                Accessible.description: qsTr("Written as YYYY-MM-DD")
                onAccepted: section.add()
                onTextEdited: section.addProblem = ""

                TextMetrics {
                    id: dateFieldMetrics
                    font: dateField.font
                    text: "0000-00-00"
                }
            }
            TextField {
                id: nameField
                objectName: "newHolidayName"
                width: parent.width - dateField.width - addButton.width - 2 * parent.spacing
                placeholderText: qsTr("Name (e.g. New Year's Day)")
                Accessible.name: qsTr("Name of the holiday")
                onAccepted: section.add()
            }
            Button {
                id: addButton
                objectName: "addHolidayButton"
                anchors.verticalCenter: parent.verticalCenter
                size: "sm"
                icon.name: "plus"
                text: qsTr("Add")
                Accessible.name: qsTr("Add holiday")
                enabled: section.canAdd
                onClicked: section.add()
            }
        }
        Text {
            objectName: "addHolidayProblem"
            width: parent.width
            visible: text !== ""
            text: section.addProblem
            font.pixelSize: Style.fontXs
            color: Style.destructive
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Button {
        objectName: "importHolidaysButton"
        variant: "outline"
        labelMode: "icon-text"
        icon.name: "import"
        text: qsTr("Import from a calendar file…")
        enabled: section.holidays !== null && !section.holidays.previewing
        onClicked: section.chooseFile()
    }

    // What the chosen file would add: the holidays found, those that are
    // holidays already marked, and the buttons that add the rest or drop
    // the preview. After the import it says how many were added; a file
    // that could not be read is said in the error colour.
    Rectangle {
        id: previewBox
        objectName: "holidayImportPreview"
        width: parent.width
        visible: section.showsPreview
        height: previewColumn.implicitHeight + 2 * Style.space3
        radius: Style.radiusMd
        color: Style.alpha(Style.muted, 0.5)
        border.width: 1
        border.color: Style.dark ? Style.input : Style.border
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Import from a calendar file")

        Column {
            id: previewColumn
            x: Style.space3
            y: Style.space3
            width: parent.width - 2 * Style.space3
            spacing: Style.space2

            Text {
                objectName: "importMessage"
                width: parent.width
                visible: text !== ""
                text: section.holidays && section.holidays.previewing && section.holidays.message === ""
                      ? qsTr("Reading the calendar file…") : section.holidays ? section.holidays.message : ""
                font.pixelSize: Style.fontSm
                font.weight: Font.Medium
                color: section.holidays && section.holidays.failed ? Style.destructive : Style.foreground
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            Column {
                objectName: "importRows"
                width: parent.width
                visible: section.holidays !== null && section.holidays.preview.length > 0
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Holidays in the file")

                Repeater {
                    model: section.holidays ? section.holidays.preview : []

                    // Outer ids used here: qmllint 6.4 calls any id used across
                    // a component boundary unqualified (Bound components come
                    // with 6.5), hence the disables.
                    Item {
                        id: previewRow
                        required property var modelData
                        objectName: "importRow_" + modelData.dateId
                        width: parent ? parent.width : 0
                        height: Math.max(Math.round(28 * Style.textScale), previewName.implicitHeight)
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData.name
                        Accessible.description: DayFormat.spokenDate(modelData.dateId)
                                                + (modelData.duplicate ? ", " + qsTr("already added") : "")

                        Text {
                            objectName: "importDate"
                            width: section.dateWidth + 40 // qmllint disable unqualified
                            anchors.verticalCenter: parent.verticalCenter
                            text: previewRow.modelData.dateLabel + " " + previewRow.modelData.dateId.slice(0, 4)
                            font.pixelSize: Style.fontSm
                            font.weight: Font.Medium
                            color: previewRow.modelData.duplicate ? Style.mutedForeground : Style.foreground
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Text {
                            id: previewName
                            objectName: "importName"
                            x: section.dateWidth + 40 + Style.space2 // qmllint disable unqualified
                            width: parent.width - x - (duplicateBadge.visible ? duplicateBadge.width + Style.space2 : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            text: previewRow.modelData.name
                            font.pixelSize: Style.fontSm
                            color: previewRow.modelData.duplicate ? Style.mutedForeground : Style.foreground
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            Accessible.ignored: true
                        }
                        Badge {
                            id: duplicateBadge
                            objectName: "duplicateBadge"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: previewRow.modelData.duplicate
                            variant: "outline"
                            icon: "check"
                            iconColor: Style.green600
                            text: qsTr("Already added")
                            Accessible.ignored: true
                        }
                    }
                }
            }

            // Add and Cancel while the file has holidays to add; Close once
            // there is nothing (left) to add.
            Row {
                spacing: Style.space2
                visible: section.holidays !== null && !section.holidays.previewing
                         && (section.holidays.previewNewCount > 0 || section.applying)

                Button {
                    objectName: "applyImportButton"
                    size: "sm"
                    labelMode: "icon-text"
                    icon.name: "plus"
                    text: !section.holidays ? ""
                          : section.holidays.previewNewCount === 1 ? qsTr("Add 1 holiday")
                          : qsTr("Add %1 holidays").arg(section.holidays.previewNewCount)
                    enabled: section.holidays !== null && section.holidays.previewNewCount > 0 && !section.applying
                    onClicked: section.applyImport()
                }
                Button {
                    objectName: "cancelImportButton"
                    size: "sm"
                    variant: "outline"
                    labelMode: "text"
                    text: qsTr("Cancel")
                    enabled: !section.applying
                    onClicked: section.holidays.clearPreview()
                }
            }
            Button {
                objectName: "closeImportButton"
                size: "sm"
                variant: "outline"
                labelMode: "text"
                visible: section.holidays !== null && !section.holidays.previewing
                         && section.holidays.previewNewCount === 0 && !section.applying
                text: qsTr("Close")
                onClicked: section.holidays.clearPreview()
            }
        }
    }
}
