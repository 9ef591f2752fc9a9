import QtQuick
import Morvanta

// Today's offer to carry on where the last working day stopped: a line
// "Carry over 3 open tasks from Friday" that opens the list of that day's
// open items, each with a tick box (all ticked at first), and "Carry over",
// which adds the ticked ones to the day as new items. "Not now" takes the
// offer away for the day. Nothing is drawn when there is nothing to carry.
//
//   CarryOverOffer { day: day; dayList: dayList; holidays: holidays
//                    active: editor.todayActions; onCarried: … }
//
// Keys: Tab reaches the offer; Enter or Space opens the list and puts the
// focus on its first item; Space ticks an item or not; Enter carries the
// ticked ones over.
Rectangle {
    id: offer
    objectName: "carryOverOffer"

    property UseDay day
    property UseDays dayList
    property UseHolidays holidays
    // Off on a day page that is not Today.
    property bool active: true
    // The list of items is open.
    property bool expanded: false
    // The keys of the items not ticked: an item the offer gains later (the
    // old day changed on another computer) is ticked too.
    property var unticked: []
    readonly property bool shown: carryOver.offered
    readonly property alias carryOver: carryOver
    readonly property var chosenKeys: Array.from(carryOver.items).map(item => item.key).filter(key => unticked.indexOf(key) < 0)

    // The chosen items were handed to the day (the day's undo takes them back).
    signal carried()

    visible: shown
    implicitHeight: shown ? column.implicitHeight + 2 * Style.space3 : 0
    color: Style.background
    radius: Style.radiusMd

    Accessible.role: Accessible.Grouping
    Accessible.name: carryOver.text

    function setTicked(key, ticked) {
        const rest = unticked.filter(k => k !== key)
        unticked = ticked ? rest : rest.concat([key])
    }

    function open() {
        expanded = true
        const first = itemRepeater.itemAt(0) as CarryOverRow
        if (first)
            first.box.forceActiveFocus(Qt.TabFocusReason)
    }

    function carryChosen() {
        if (chosenKeys.length === 0)
            return
        carryOver.carry(chosenKeys)
        expanded = false
        unticked = []
        carried()
    }

    function dismiss() {
        expanded = false
        unticked = []
        carryOver.dismiss()
    }

    CarryOver {
        id: carryOver
        day: offer.day
        dayList: offer.dayList
        holidays: offer.holidays
        enabled: offer.active
    }

    Rectangle {
        anchors.fill: parent
        color: Style.alpha(Style.teal, Style.dark ? 0.2 : 0.08)
        border.width: 1
        border.color: Style.alpha(Style.teal, 0.5)
        radius: Style.radiusMd
    }

    Column {
        id: column
        x: Style.space3
        y: Style.space3
        width: parent.width - 2 * Style.space3
        spacing: Style.space2

        Row {
            spacing: Style.space2

            Button {
                id: offerButton
                objectName: "carryOverButton"
                variant: "ghost"
                size: "sm"
                labelMode: "icon-text"
                icon.name: offer.expanded ? "chevron-down" : "chevron-right"
                icon.color: Style.teal
                text: carryOver.text
                Accessible.description: offer.expanded ? qsTr("The list of items is open") : qsTr("Opens the list of items")
                onClicked: offer.expanded ? offer.expanded = false : offer.open()
            }
            Button {
                objectName: "carryOverDismiss"
                variant: "ghost"
                size: "sm"
                labelMode: "text"
                text: qsTr("Not now")
                onClicked: offer.dismiss()
            }
        }

        Column {
            objectName: "carryOverList"
            visible: offer.expanded
            width: parent.width
            spacing: Style.space2

            Repeater {
                id: itemRepeater
                model: carryOver.items
                CarryOverRow {
                    required property var modelData
                    width: column.width // qmllint disable unqualified
                    item: modelData
                    ticked: offer.unticked.indexOf(modelData.key) < 0 // qmllint disable unqualified
                    onToggled: ticked => offer.setTicked(modelData.key, ticked) // qmllint disable unqualified
                    onAccepted: offer.carryChosen() // qmllint disable unqualified
                }
            }
            Button {
                objectName: "carryOverConfirm"
                variant: "default"
                size: "sm"
                labelMode: "text"
                enabled: offer.chosenKeys.length > 0
                text: qsTr("Carry over")
                onClicked: offer.carryChosen()
            }
        }
    }
}
