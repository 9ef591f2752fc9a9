import QtQuick
import Morvanta

// Plans a day ahead (PlanDays): in the office or remote, once or weekly on
// chosen weekdays up to an end date; "Plan" writes the plans, "Remove plan"
// takes the date's plan away. Only dates after today can be planned, and a
// day that has a record of its own is never planned over (the form says
// so). Every control is reached with Tab and works with Space or Enter.
//
//   PlanForm { id: planForm; width: 400 }
//   planForm.open("2026-03-03")       // shows the form for that date, focused
Column {
    id: form
    objectName: "planForm"

    // The date planned (its plan is read when it changes).
    property alias dateId: plans_.dateId
    readonly property alias plans: plans_
    // The choice: in the office (true) or remote.
    property bool inOffice: true
    property bool weekly: false
    // ISO weekdays (1 Monday … 7 Sunday) of the weekly plan.
    property var weekdays: []
    property string untilId: ""
    readonly property bool future: plans_.canPlan(dateId)
    readonly property bool recorded: plans_.state === "recorded"
    readonly property bool planned: plans_.state === "office" || plans_.state === "remote"
    // The dates "Plan" would write.
    readonly property var planDates: !future ? []
                                   : weekly ? plans_.weeklyDateIds(dateId, untilId, weekdays)
                                            : [dateId]
    readonly property bool canSubmit: future && !recorded && !plans_.busy && planDates.length > 0
    readonly property string stateText: !DayInfo.isDateId(dateId) ? ""
                                      : !future ? qsTr("Only days after today can be planned.")
                                      : plans_.state === "office" ? qsTr("Planned: in the office")
                                      : plans_.state === "remote" ? qsTr("Planned: remote")
                                      : recorded ? qsTr("This day has a record of its own; it is not planned.")
                                      : plans_.state === "free" ? qsTr("Not planned")
                                      : ""

    // The plans were written (the dates asked for).
    signal plansWritten(var dateIds)

    // Shows the form for `id` with the choices of its plan (or fresh ones)
    // and puts the keyboard focus on its first control.
    function open(id) {
        form.weekly = false;
        form.dateId = id;
        form.takeDate();
        form.visible = true;
        remoteChoice.forceActiveFocus(Qt.TabFocusReason);
    }

    // A weekly plan starts on the date's weekday and runs a month.
    function takeDate() {
        const day = DayInfo.isDateId(dateId) ? new Date(dateId + "T12:00:00").getDay() : -1;
        form.weekdays = day < 0 ? [] : [day === 0 ? 7 : day];
        form.untilId = day < 0 ? "" : DayInfo.shiftedDateId(dateId, 0, 1);
    }

    onDateIdChanged: {
        if (!weekly)
            takeDate();
    }

    function toggleWeekday(iso) {
        const days = form.weekdays.slice();
        const at = days.indexOf(iso);
        if (at >= 0)
            days.splice(at, 1);
        else
            days.push(iso);
        days.sort();
        form.weekdays = days;
    }

    function submit() {
        if (!form.canSubmit)
            return;
        const dates = form.planDates;
        if (form.weekly)
            plans_.planWeekly(form.dateId, form.untilId, form.weekdays, form.inOffice, () => form.plansWritten(dates));
        else
            plans_.planDay(form.dateId, form.inOffice, () => form.plansWritten(dates));
    }

    spacing: Style.space3
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Plan this day")

    PlanDays {
        id: plans_
        // A plan read for the date takes its choice.
        onStateChanged: {
            if (state === "office" || state === "remote")
                form.inOffice = state === "office";
        }
    }

    Text {
        objectName: "planHeading"
        text: qsTr("Plan this day")
        color: Style.foreground
        font.pixelSize: Style.fontBase
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        objectName: "planState"
        width: parent.width
        visible: text !== ""
        text: form.stateText
        color: form.recorded || !form.future ? Style.mutedForeground : Style.foreground
        font.pixelSize: Style.fontSm
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Where: one bordered group of two buttons, as the day's office switch.
    Rectangle {
        implicitWidth: choices.implicitWidth + 2
        implicitHeight: choices.implicitHeight + 2
        radius: Math.min(Style.radiusMd, 10)
        color: "transparent"
        border.width: 1
        border.color: Style.border
        opacity: form.future && !form.recorded ? 1 : 0.5

        Row {
            id: choices
            x: 1
            y: 1
            OfficeButton {
                id: remoteChoice
                objectName: "planRemoteButton"
                text: qsTr("Remote")
                iconName: "home"
                iconColor: Style.blue
                highlighted: !form.inOffice
                Accessible.name: qsTr("Plan remote")
                onClicked: form.inOffice = false
            }
            OfficeButton {
                objectName: "planOfficeButton"
                text: qsTr("In Office")
                iconName: "building"
                iconColor: Style.orange
                highlighted: form.inOffice
                Accessible.name: qsTr("Plan in the office")
                onClicked: form.inOffice = true
            }
        }
    }

    Row {
        spacing: Style.space2
        DayCheckBox {
            id: weeklyBox
            objectName: "planWeeklyBox"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Repeat weekly")
            checked: form.weekly
            onToggled: form.weekly = checked
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: weeklyBox.text
            color: Style.foreground
            font.pixelSize: Style.fontSm
            Accessible.ignored: true
            TapHandler {
                onTapped: form.weekly = !form.weekly
            }
        }
    }

    Column {
        objectName: "planWeekly"
        width: parent.width
        visible: form.weekly
        spacing: Style.space2

        Flow {
            width: parent.width
            spacing: Style.space1
            Repeater {
                model: 7
                OfficeButton {
                    required property int index
                    readonly property int iso: index + 1
                    objectName: "planWeekday" + iso
                    text: Qt.locale().dayName(iso % 7, Locale.ShortFormat)
                    highlighted: form.weekdays.indexOf(iso) >= 0
                    Accessible.name: Qt.locale().dayName(iso % 7, Locale.LongFormat)
                    onClicked: form.toggleWeekday(iso)
                }
            }
        }
        Text {
            text: qsTr("Until")
            color: Style.foreground
            font.pixelSize: Style.fontSm
            font.weight: Font.Medium
        }
        DateField {
            objectName: "planUntil"
            width: Math.min(parent.width, 240)
            accessibleName: qsTr("Plan until")
            text: form.untilId
            onEdited: date => form.untilId = date
            onAccepted: form.submit()
        }
        Text {
            objectName: "planCount"
            width: parent.width
            text: form.planDates.length === 1 ? qsTr("1 day will be planned")
                                              : qsTr("%1 days will be planned").arg(form.planDates.length)
            color: Style.mutedForeground
            font.pixelSize: Style.fontSm
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Row {
        spacing: Style.space2
        Button {
            objectName: "planButton"
            text: qsTr("Plan")
            labelMode: "icon-text"
            enabled: form.canSubmit
            onClicked: form.submit()
        }
        Button {
            objectName: "removePlanButton"
            variant: "outline"
            text: qsTr("Remove plan")
            labelMode: "icon-text"
            enabled: form.planned && !plans_.busy
            onClicked: plans_.removePlan(form.dateId)
        }
    }

    Text {
        objectName: "planMessage"
        width: parent.width
        visible: text !== ""
        text: plans_.message
        color: Style.mutedForeground
        font.pixelSize: Style.fontSm
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
