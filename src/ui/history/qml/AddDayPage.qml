import QtQuick
import Morvanta

// The add-day screen: a date (today's when the screen opens) and a day
// type; "Add Day" writes a new office day with empty lists unless the date
// already has a record, then opens that day's page in place of this
// screen; the date's calendar marks the public holidays. The form's logic
// is AddDayForm's. Nothing is drawn while the
// settings guard reads the settings record.
Item {
    id: page
    objectName: "addDayPage"

    readonly property alias form: form_

    implicitHeight: guard.loading ? 0 : content.implicitHeight + 2 * 16

    SettingsGuard {
        id: guard
    }

    AddDayForm {
        id: form_
        // A date asked for in the path (the calendar's day without a record).
        Component.onCompleted: if (Router.routeName === "addDay" && Router.dateId !== "") date = Router.dateId
    }

    HolidayList {
        id: holidays
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 2 * 16
        visible: !guard.loading
        spacing: Style.space4

        Button {
            objectName: "backButton"
            variant: "ghost"
            size: "sm"
            icon.name: "arrow-left"
            text: qsTr("Back to History")
            labelMode: "icon-text"
            onClicked: Router.navigate("/history")
        }

        Column {
            objectName: "addDayForm"
            width: Math.min(parent.width, 400)
            spacing: Style.space4

            Text {
                objectName: "heading"
                text: qsTr("Add day")
                color: Style.foreground
                font.pixelSize: Style.font2xl
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Column {
                width: parent.width
                spacing: Style.space2

                Text {
                    text: qsTr("Date")
                    color: Style.foreground
                    font.pixelSize: Style.fontSm
                    font.weight: Font.Medium
                }
                DateField {
                    id: dateField
                    width: parent.width
                    text: form_.date
                    holidayNames: holidays.dateNames
                    onEdited: date => form_.date = date
                    onAccepted: form_.submit()
                }
            }

            Column {
                width: parent.width
                spacing: Style.space2

                Text {
                    text: qsTr("Day type")
                    color: Style.foreground
                    font.pixelSize: Style.fontSm
                    font.weight: Font.Medium
                }
                DayTypeSelect {
                    width: parent.width
                    value: form_.dayType
                    onChosen: key => form_.dayType = key
                }
            }

            // The duplicate-day refusal, or why the typed date cannot be added.
            Text {
                objectName: "errorText"
                width: parent.width
                visible: text !== ""
                text: form_.error !== "" ? form_.error : form_.dateProblem
                color: Style.destructive
                font.pixelSize: Style.fontSm
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            Button {
                objectName: "submitButton"
                text: qsTr("Add Day")
                enabled: form_.canSubmit
                onClicked: form_.submit()
            }

            // A date after today can be planned instead.
            PlanForm {
                id: planForm
                width: parent.width
                dateId: form_.date
                visible: planForm.future
            }
        }
    }
}
