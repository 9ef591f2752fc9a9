import QtQuick
import Morvanta

// The trash-can button of a History row: a small borderless icon button in
// the destructive colour. Its press stays with the button, so the row
// under it does not open; the caller asks before deleting.
//
//   DeleteDayButton { onClicked: page.confirmDelete(dateId) }
Button {
    objectName: "deleteDayButton"
    variant: "ghost"
    size: "icon-xs"
    icon.name: "trash"
    textColor: Style.destructive
    text: qsTr("Delete day")
}
