import QtQuick
import Morvanta

// The label display selector of the Settings screen: one bordered group of
// the buttons "Icon", "Icon + Text" and "Text". The highlighted button
// follows the label display mode of the shared settings record whenever it
// holds one, and is "Icon" until then; a click highlights its mode at once,
// writes it into the stored record and refreshes the shared record, from
// which every icon-and-caption control takes the new mode. Without a shared
// record a click does nothing.
Rectangle {
    id: selector
    objectName: "labelDisplaySelector"

    readonly property var choices: [
        { value: "icon", caption: qsTr("Icon"), position: "first" },
        { value: "icon-text", caption: qsTr("Icon + Text"), position: "middle" },
        { value: "text", caption: qsTr("Text"), position: "last" }
    ]
    property string highlighted: "icon"
    // The mode of the shared record, "" when it holds none.
    readonly property string storedMode: Settings.storedLabelDisplay

    function choose(mode) {
        if (!Settings.hasSettings)
            return;
        highlighted = mode;
        writer.saveLabelDisplay(mode);
    }

    onStoredModeChanged: {
        if (storedMode !== "")
            highlighted = storedMode;
    }
    Component.onCompleted: {
        if (storedMode !== "")
            highlighted = storedMode;
    }

    implicitWidth: row.implicitWidth + 2
    implicitHeight: row.implicitHeight + 2
    radius: Style.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Style.dark ? Style.input : Style.border

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Label Display")

    SettingsWriter {
        id: writer
    }

    Row {
        id: row
        x: 1
        y: 1

        Repeater {
            model: selector.choices

            // Outer ids used here: qmllint 6.4 calls any id used across a
            // component boundary unqualified (Bound components come with 6.5),
            // hence the disables.
            SegmentButton {
                required property var modelData

                objectName: "labelDisplay_" + modelData.value
                text: modelData.caption
                position: modelData.position
                highlighted: selector.highlighted === modelData.value // qmllint disable unqualified
                onClicked: selector.choose(modelData.value) // qmllint disable unqualified
            }
        }
    }
}
