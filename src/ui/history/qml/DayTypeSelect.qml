import QtQuick
import QtQuick.Templates as T
import Morvanta

// The drop-down list of day types, in the order of DayInfo.dayTypes, each
// shown by its caption: the UI's select, 240 px wide, whose entries light up
// under the pointer, listed in a popover as wide as the field. `value` is
// the chosen key; `chosen` reports a key the person picked.
//
//   DayTypeSelect { value: form.dayType; onChosen: key => form.dayType = key }
Select {
    id: control
    objectName: "dayTypeSelect"

    signal chosen(string key)

    value: "work"
    entries: Array.from(DayInfo.dayTypes).map(type => ({ value: type.key, text: type.text }))
    onPicked: key => control.chosen(key)

    implicitWidth: 240
    hoverHighlights: true
    chevronOpacity: 1
    entryObjectName: entry => "dayTypeOption" + entry.value
    textObjectName: "dayTypeText"
    panelPopup: true
    popupName: "dayTypePopup"

    Accessible.name: qsTr("Day type")
    Accessible.description: displayText
}
