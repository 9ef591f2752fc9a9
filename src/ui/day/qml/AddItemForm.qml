import QtQuick
import QtQuick.Layouts
import Morvanta

// The one-field add form of the Blockers and Questions sections: a text
// field with the given placeholder and a small "Add" button. Enter or the
// button adds the trimmed text through addItem(title, done); while the
// write is under way the field and the button are disabled. Once it has
// been answered the field is emptied (after a failed write the text stays
// for another try). The button is disabled while the field holds nothing
// but white space.
//
//   AddItemForm {
//       placeholder: qsTr("Add a blocker…")
//       addItem: (title, done) => day.add(UseDay.Blockers, title, {}, done)
//   }
RowLayout {
    id: form

    property string placeholder
    property var addItem: null
    property bool busy: false
    readonly property alias field: field

    spacing: Style.space2

    function submit() {
        const title = field.text.trim()
        if (title === "" || busy || !addItem)
            return
        const hadFocus = field.activeFocus
        busy = true
        // The item is in the day as soon as it is added; a write that fails
        // keeps it there, marked as not saved, so the field empties either way.
        addItem(title, () => {
            form.busy = false
            field.text = ""
            if (hadFocus)
                field.forceActiveFocus()
        })
    }

    TextField {
        id: field
        objectName: "addField"
        Layout.fillWidth: true
        placeholderText: form.placeholder
        enabled: !form.busy
        onAccepted: form.submit()
    }
    Button {
        objectName: "addButton"
        size: "sm"
        icon.name: "plus"
        text: qsTr("Add")
        enabled: field.text.trim() !== "" && !form.busy
        onClicked: form.submit()
    }
}
