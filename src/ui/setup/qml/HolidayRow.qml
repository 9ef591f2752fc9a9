import QtQuick
import Morvanta

// One holiday of the Settings screen's Holidays section: its date ("Wed,
// Dec 25") in a column of its own, its name, and a button that removes it.
// A delegate of a UseHolidays model:
//
//   Repeater { model: holidays; HolidayRow { onRemoveRequested: dateId => holidays.remove(dateId) } }
//
// A screen reader reads the row as a list item named by the holiday's name,
// with the whole date as its description.
Item {
    id: row

    required property string dateId
    required property string dateLabel
    required property string name
    required property string year
    // The width of the date column, shared by the rows of a year.
    property real dateWidth: 96

    signal removeRequested(string dateId)

    objectName: "holidayRow_" + dateId
    implicitHeight: Math.max(Math.round(32 * Style.textScale), nameText.implicitHeight)
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: DayFormat.spokenDate(dateId)

    Text {
        id: dateText
        objectName: "holidayDate"
        width: row.dateWidth
        anchors.verticalCenter: parent.verticalCenter
        text: row.dateLabel
        font.pixelSize: Style.fontSm
        font.weight: Font.Medium
        color: Style.foreground
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    Text {
        id: nameText
        objectName: "holidayName"
        x: dateText.width + Style.space2
        width: removeButton.x - x - Style.space2
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        font.pixelSize: Style.fontSm
        color: Style.foreground
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    Button {
        id: removeButton
        objectName: "removeHolidayButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        variant: "ghost"
        size: "icon-xs"
        icon.name: "trash"
        icon.color: Style.destructive
        text: qsTr("Remove holiday")
        Accessible.description: row.name + ", " + DayFormat.spokenDate(row.dateId)
        onClicked: row.removeRequested(row.dateId)
    }
}
