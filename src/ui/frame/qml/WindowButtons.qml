import QtQuick
import Morvanta

// A group of window buttons, side by side in the order given:
//
//   WindowButtons { buttons: ["minimize", "maximize", "close"]; maximized: bar.maximized }
//
// "minimize" minimises the window, "maximize" toggles maximised and
// restored (named "Restore", with two overlapping squares, while maximised)
// and "close" closes it; other names are left out. `round` draws them in the
// default look's shape, 8 px apart and centred in the group's height;
// otherwise they are the Windows look's, edge to edge and as high as the
// group.
Row {
    id: group

    required property var buttons
    property bool maximized: false
    property bool round: false

    spacing: round ? Style.space2 : 0

    Repeater {
        model: group.buttons.filter(name => name === "minimize" || name === "maximize" || name === "close")

        // Outer ids used here: qmllint 6.4 calls any id used across a
        // component boundary unqualified (Bound components come with 6.5),
        // hence the disables.
        WindowButton {
            required property string modelData
            readonly property bool maximizeButton: modelData === "maximize"

            objectName: ({ "minimize": "windowMinimize", "maximize": "windowMaximize", "close": "windowClose" })[modelData]
            anchors.verticalCenter: group.round ? parent.verticalCenter : undefined // qmllint disable unqualified
            height: group.round ? implicitHeight : group.height // qmllint disable unqualified
            round: group.round // qmllint disable unqualified
            accessibleName: modelData === "minimize" ? qsTr("Minimize")
                          : modelData === "close" ? qsTr("Close")
                          : group.maximized ? qsTr("Restore") : qsTr("Maximize") // qmllint disable unqualified
            iconName: maximizeButton ? (group.maximized ? "restore" : "maximize") : modelData // qmllint disable unqualified
            iconSize: maximizeButton ? 14 : 16
            hoverColor: modelData === "close" ? Style.red600 : Style.grey300
            hoverIconColor: modelData === "close" ? Style.white : round ? Style.grey900 : Style.grey600
            onClicked: {
                if (modelData === "minimize")
                    WindowShell.minimize();
                else if (modelData === "close")
                    WindowShell.close();
                else
                    WindowShell.toggleMaximize();
            }
        }
    }
}
