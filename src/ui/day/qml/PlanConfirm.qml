import QtQuick
import Morvanta

// Today's plan to confirm: on a day planned ahead, "Planned: in the office"
// or "Planned: remote" and a Confirm button that makes it an ordinary day
// as planned. Any other change of the day does that too (UseDay), so the
// notice goes as soon as the day is touched. Nothing is drawn on a day that
// is not planned, nor on another day than today.
//
//   PlanConfirm { width: parent.width; day: day; shownToday: editor.todayActions }
Rectangle {
    id: confirm
    objectName: "planConfirm"

    // The editor's UseDay.
    property UseDay day
    // The editor shows today (Today's screen).
    property bool shownToday: false

    readonly property bool shown: !!day && day.hasDay && day.planned && shownToday
                                  && day.dateId === DayInfo.todayDateId()
    readonly property string planText: day && day.inOffice ? qsTr("Planned: in the office") : qsTr("Planned: remote")

    visible: shown
    implicitHeight: shown ? row.implicitHeight + 2 * Style.space3 : 0
    color: Style.alpha(Style.blue, Style.dark ? 0.22 : 0.10)
    border.width: 1
    border.color: Style.alpha(Style.blue, 0.5)
    radius: Style.radiusMd

    Accessible.role: Accessible.Grouping
    Accessible.name: shown ? planText : ""

    Row {
        id: row
        x: Style.space3
        y: Style.space3
        width: parent.width - 2 * Style.space3
        spacing: Style.space3

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar"
            color: Style.blue
            size: 16
        }
        Text {
            objectName: "planText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - confirmButton.width - row.spacing
            text: confirm.planText
            color: Style.foreground
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: confirm.shown ? text : ""
        }
        Button {
            id: confirmButton
            objectName: "confirmPlanButton"
            anchors.verticalCenter: parent.verticalCenter
            size: "sm"
            variant: "outline"
            text: qsTr("Confirm")
            labelMode: "icon-text"
            Accessible.name: confirm.day && confirm.day.inOffice ? qsTr("Confirm: in the office today")
                                                                 : qsTr("Confirm: remote today")
            onClicked: confirm.day.confirmPlan()
        }
    }
}
