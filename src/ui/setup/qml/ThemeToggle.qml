import QtQuick
import Morvanta

// The theme toggle: one bordered group of three buttons, "Light", "Dark"
// and "System". A press sets that theme through the theme holder (applied
// at once and written into the settings record); the button of the current
// theme is highlighted, none when the stored theme is none of the three.
// The captions always show with their icons, whatever the label display
// mode.
//
// Its buttons are SegmentButtons, shared with the label display selector
// of the Settings screen.
Rectangle {
    id: toggle
    objectName: "themeToggle"

    readonly property var choices: [
        { value: "light", caption: qsTr("Light"), icon: "sun", tint: Style.amber, position: "first" },
        { value: "dark", caption: qsTr("Dark"), icon: "moon", tint: Style.indigo, position: "middle" },
        { value: "system", caption: qsTr("System"), icon: "monitor", tint: Style.blue, position: "last" }
    ]

    implicitWidth: row.implicitWidth + 2
    implicitHeight: row.implicitHeight + 2
    radius: Style.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Style.dark ? Style.input : Style.border

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Theme")

    Row {
        id: row
        x: 1
        y: 1

        Repeater {
            model: toggle.choices

            SegmentButton {
                required property var modelData

                objectName: "theme_" + modelData.value
                text: modelData.caption
                iconName: modelData.icon
                iconColor: modelData.tint
                position: modelData.position
                highlighted: Theme.theme === modelData.value
                onClicked: Theme.setTheme(modelData.value)
            }
        }
    }
}
