import QtQuick
import QtQuick.Layouts
import Morvanta

// The short form behind "Record them": one row per missing day with its
// place (remote or in the office) and its day type, then Save, which hands
// the rows to the catch-up (CatchUp.save) as [{dateId, inOffice, dayType}];
// Cancel emits finished().
// An absence is a day in the office, as every day record has it, so its
// place is not asked.
//
//   CatchUpForm { catchUp: catchUp; onFinished: ... }
Column {
    id: form
    objectName: "catchUpForm"

    required property CatchUp catchUp
    // The rows as chosen: dateId -> {inOffice, dayType}.
    property var choices: ({})

    signal finished()

    spacing: Style.space2

    function choiceOf(dateId) {
        return choices[dateId] ?? { inOffice: false, dayType: "work" }
    }
    function choose(dateId, change) {
        const next = Object.assign({}, choices)
        next[dateId] = Object.assign({}, choiceOf(dateId), change)
        choices = next
    }
    function entries() {
        return Array.from(catchUp.days).map(day => Object.assign({ dateId: day.dateId }, choiceOf(day.dateId)))
    }
    // The notice closes by itself once the days are written.
    function save() {
        catchUp.save(entries())
    }

    Repeater {
        objectName: "catchUpRows"
        model: form.catchUp.days
        // The form's id inside the delegate: fine for the engine, reported
        // as unqualified by qmllint of Qt 6.4, hence the disables.
        RowLayout {
            id: row
            required property var modelData
            required property int index
            readonly property var choice: form.choiceOf(modelData.dateId) // qmllint disable unqualified
            objectName: "catchUpRow_" + modelData.dateId
            width: form.width // qmllint disable unqualified
            spacing: Style.space2

            Text {
                Layout.preferredWidth: 200
                Layout.fillWidth: true
                text: row.modelData.label
                font.pixelSize: Style.fontSm
                color: Style.foreground
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Select {
                objectName: "catchUpPlace_" + row.modelData.dateId
                Layout.preferredWidth: 160
                enabled: row.choice.dayType === "work"
                entries: [{ value: "remote", text: qsTr("Remote") }, { value: "office", text: qsTr("In the office") }]
                value: row.choice.inOffice || row.choice.dayType !== "work" ? "office" : "remote"
                onPicked: value => form.choose(row.modelData.dateId, { inOffice: value === "office" }) // qmllint disable unqualified
                Accessible.name: qsTr("Place on %1").arg(row.modelData.label)
                Accessible.description: displayText
            }
            Select {
                objectName: "catchUpType_" + row.modelData.dateId
                Layout.preferredWidth: 220
                entries: Array.from(DayInfo.dayTypes).map(type => ({ value: type.key, text: type.text }))
                value: row.choice.dayType
                onPicked: key => form.choose(row.modelData.dateId, { dayType: key }) // qmllint disable unqualified
                Accessible.name: qsTr("Day type on %1").arg(row.modelData.label)
                Accessible.description: displayText
            }
        }
    }
    Row {
        spacing: Style.space2
        Button {
            objectName: "catchUpSaveButton"
            variant: "default"
            size: "sm"
            labelMode: "text"
            text: qsTr("Save")
            enabled: !form.catchUp.saving
            onClicked: form.save()
        }
        Button {
            objectName: "catchUpCancelButton"
            variant: "outline"
            size: "sm"
            labelMode: "text"
            text: qsTr("Cancel")
            onClicked: form.finished()
        }
    }
}
