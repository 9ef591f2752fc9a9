import QtQuick
import Morvanta

// History's choice between the table ("List", the default) and the
// calendar ("Calendar"): two buttons, the chosen one filled.
Row {
    id: viewSwitch

    property bool calendar: false
    signal chosen(bool calendar)

    // Gives the focus to the button of what is shown.
    function focusChosen() {
        (calendar ? calendarChoice : listChoice).forceActiveFocus(Qt.TabFocusReason);
    }

    objectName: "historyViewSwitch"
    spacing: 0

    Button {
        id: listChoice
        objectName: "listViewButton"
        size: "sm"
        variant: viewSwitch.calendar ? "outline" : "default"
        text: qsTr("List")
        icon.name: "list-checks"
        labelMode: "icon-text"
        Accessible.checkable: true
        Accessible.checked: !viewSwitch.calendar
        onClicked: if (viewSwitch.calendar) viewSwitch.chosen(false)
    }
    Button {
        id: calendarChoice
        objectName: "calendarViewButton"
        size: "sm"
        variant: viewSwitch.calendar ? "default" : "outline"
        text: qsTr("Calendar")
        icon.name: "calendar"
        labelMode: "icon-text"
        Accessible.checkable: true
        Accessible.checked: viewSwitch.calendar
        onClicked: if (!viewSwitch.calendar) viewSwitch.chosen(true)
    }
}
