import QtQuick
import Morvanta

// The search screen ("/search", Ctrl+F or the header's Search button): a
// field over every day record, the filters (day type, office or remote,
// labels, a range of dates) and the days found, newest first. Each day's
// row names its full date first for screen readers, then its matches, each
// in its context with the words found in bold. Enter or a click opens the
// day (Today for today) with the match focused, which scrolls it into view;
// a click on one match opens that one.
//
// The keyboard: the field has the focus when the screen opens; Down goes
// to the first day, Up and Down through the days (Up from the first back to
// the field), Enter opens the day, Escape goes back to the screen before.
//
// The index behind it (DaySearch) is made when the screen first opens and
// kept for the run; it follows the days folder while this screen shows.
Item {
    id: page
    objectName: "searchPage"

    readonly property alias model: results
    readonly property alias field: field_
    readonly property alias list: list_

    // The screen takes the height of the content area and scrolls its list
    // itself, so years of results never lay out at once.
    implicitHeight: 0

    function dayTypeEntries() {
        const entries = [{ value: "", text: qsTr("Any day type") }]
        for (const type of Array.from(DayInfo.dayTypes))
            entries.push({ value: type.key, text: type.text })
        return entries
    }
    function openTarget(target) {
        if (!target || !target.dateId)
            return
        ItemFocus.request(target.dateId, target.list ?? "", target.itemId ?? "")
        Router.navigate(target.dateId === DayInfo.todayDateId() ? "/" : "/history/" + target.dateId)
    }
    function openRow(row) {
        openTarget(results.target(row))
    }
    function close() {
        if (Router.canGoBack)
            Router.back()
        else
            Router.navigate("/")
    }
    function focusRow(row) {
        if (row < 0 || row >= list_.count) {
            field_.forceActiveFocus()
            return
        }
        list_.currentIndex = row
        list_.positionViewAtIndex(row, ListView.Contain)
        if (list_.currentItem)
            list_.currentItem.forceActiveFocus()
    }

    Component.onCompleted: field_.forceActiveFocus()

    Keys.onEscapePressed: page.close()

    UseLabels {
        id: labelList
    }

    SearchModel {
        id: results
        labels: labelList.labels
    }

    Column {
        id: top
        x: Style.space4
        y: Style.space4
        width: page.width - 2 * Style.space4
        spacing: Style.space3

        TextField {
            id: field_
            objectName: "searchField"
            width: parent.width
            placeholderText: qsTr("Search tasks, tickets, labels, blockers, questions and notes")
            Accessible.name: qsTr("Search")
            Accessible.description: results.summary
            onTextChanged: results.query = text
            Keys.onDownPressed: page.focusRow(0)
            Keys.onReturnPressed: if (list_.count > 0) page.openRow(0)
            Keys.onEnterPressed: if (list_.count > 0) page.openRow(0)
            Keys.onEscapePressed: page.close()
        }

        Flow {
            objectName: "searchFilters"
            width: parent.width
            spacing: Style.space2

            Select {
                objectName: "dayTypeFilter"
                width: Math.round(170 * Style.textScale)
                fieldHeight: 32
                entries: page.dayTypeEntries()
                value: results.dayType
                onPicked: key => results.dayType = key
                Accessible.name: qsTr("Day type")
                Accessible.description: displayText
            }
            Select {
                objectName: "officeFilter"
                width: Math.round(170 * Style.textScale)
                fieldHeight: 32
                entries: [{ value: "", text: qsTr("Office or remote") },
                          { value: "office", text: qsTr("In the office") },
                          { value: "remote", text: qsTr("Remote") }]
                value: results.office
                onPicked: key => results.office = key
                Accessible.name: qsTr("Office or remote")
                Accessible.description: displayText
            }
            LabelSelector {
                objectName: "labelsFilter"
                height: 32
                visible: labelList.count > 0
                labels: labelList.labels
                selectedIds: results.labelIds
                onSelectionEdited: ids => results.labelIds = ids
            }
            DateRangePicker {
                objectName: "searchRange"
                rangeFrom: results.rangeFrom
                rangeTo: results.rangeTo
                hasRange: results.hasRange
                caption: results.rangeCaption
                onDayClicked: dateId => results.pickDay(dateId)
                onClearClicked: results.clearRange()
            }
        }

        Text {
            objectName: "searchSummary"
            width: parent.width
            text: !results.ready && results.searched ? qsTr("Reading the records…") : results.summary
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    ListView {
        id: list_
        objectName: "searchResults"
        x: Style.space4
        y: top.y + top.height + Style.space3
        width: page.width - 2 * Style.space4
        height: Math.max(0, page.height - y - Style.space4)
        clip: true
        spacing: Style.space2
        model: results
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Days found")

        // Outer ids in the delegates: fine for the engine, reported as
        // unqualified by qmllint of Qt 6.4, hence the disables.
        delegate: Rectangle {
            id: row
            required property int index
            required property string dateId
            required property string dateText
            required property var matches
            required property int moreCount
            required property string accessibleName

            objectName: "searchResult_" + dateId
            width: ListView.view.width
            implicitHeight: rowContent.implicitHeight + 2 * Style.space3
            radius: Math.min(Style.radiusMd, 12)
            color: hover.hovered ? Style.accent : Style.background
            border.width: 1
            border.color: Style.border
            Accessible.role: Accessible.ListItem
            Accessible.name: accessibleName
            Accessible.focusable: true
            Accessible.onPressAction: page.openRow(index) // qmllint disable unqualified

            Keys.onUpPressed: page.focusRow(index - 1) // qmllint disable unqualified
            Keys.onDownPressed: page.focusRow(Math.min(index + 1, list_.count - 1)) // qmllint disable unqualified
            Keys.onReturnPressed: page.openRow(index) // qmllint disable unqualified
            Keys.onEnterPressed: page.openRow(index) // qmllint disable unqualified
            Keys.onSpacePressed: page.openRow(index) // qmllint disable unqualified
            Keys.onEscapePressed: page.close() // qmllint disable unqualified

            HoverHandler {
                id: hover
            }
            // A click on one of the matches opens that one, anywhere else
            // the first.
            TapHandler {
                onTapped: eventPoint => {
                    for (let i = 0; i < matchLines.count; ++i) {
                        const line = matchLines.itemAt(i)
                        const at = row.mapToItem(line, eventPoint.position)
                        if (line && line.contains(at)) {
                            page.openTarget({ dateId: row.dateId, list: line.modelData.list, // qmllint disable unqualified
                                              itemId: line.modelData.itemId })
                            return
                        }
                    }
                    page.openRow(row.index) // qmllint disable unqualified
                }
            }
            FocusRing {
                inset: true
                faceRadius: row.radius
            }

            Column {
                id: rowContent
                x: Style.space3
                y: Style.space3
                width: row.width - 2 * Style.space3
                spacing: Style.space1

                Text {
                    width: parent.width
                    text: row.dateText
                    font.pixelSize: Style.fontSm
                    font.bold: true
                    color: Style.foreground
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Repeater {
                    id: matchLines
                    model: row.matches
                    delegate: Row {
                        id: matchLine
                        objectName: "matchLine"
                        required property var modelData
                        width: rowContent.width // qmllint disable unqualified
                        spacing: Style.space2

                        Text {
                            id: caption
                            text: matchLine.modelData.caption
                            font.pixelSize: Style.fontXs
                            color: Style.mutedForeground
                            textFormat: Text.PlainText
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "matchText"
                            width: matchLine.width - caption.width - matchLine.spacing
                            text: matchLine.modelData.text
                            font.pixelSize: Style.fontSm
                            color: Style.foreground
                            textFormat: Text.StyledText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            Accessible.ignored: true

                        }
                    }
                }
                Text {
                    visible: row.moreCount > 0
                    text: row.moreCount === 1 ? qsTr("and 1 more") : qsTr("and %1 more").arg(row.moreCount)
                    font.pixelSize: Style.fontXs
                    color: Style.mutedForeground
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }
        }
    }
}
