import QtQuick
import Morvanta

// One window button of the header, in the shape of its look:
//
//   the Windows look's: 48 px wide, as high as its row, the icon centred in
//   platform grey 600; under the pointer the background takes hoverColor
//   and the icon hoverIconColor
//   round (the default look's): a circle as high as a small icon button,
//   filled like the navigation bar (platform grey 200 at 60% with a faint
//   grey 300 ring); under the pointer the fill takes hoverColor and the
//   icon turns platform grey 900, or hoverIconColor where one is given
FocusScope {
    id: button

    required property string accessibleName
    required property string iconName
    property int iconSize: 16
    property bool round: false
    property color hoverColor: Style.grey300
    property color hoverIconColor: round ? Style.grey900 : Style.grey600
    readonly property bool hovered: pointer.containsMouse

    signal clicked()

    implicitWidth: round ? implicitHeight : 48
    implicitHeight: round ? Math.round(32 * Style.textScale) : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: button.clicked()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            button.clicked();
        }
    }

    Rectangle {
        id: face
        objectName: "windowButtonFace"
        anchors.fill: parent
        radius: button.round ? height / 2 : 0
        color: button.hovered ? button.hoverColor
                              : button.round ? Style.alpha(Style.grey200, 0.6) : "transparent"
        border.width: button.round ? 1 : 0
        border.color: Style.alpha(Style.grey300, 0.4)
    }
    Icon {
        objectName: "windowButtonIcon"
        anchors.centerIn: parent
        name: button.iconName
        size: button.iconSize
        color: button.hovered ? button.hoverIconColor : Style.grey600
    }
    MouseArea {
        id: pointer
        objectName: button.objectName + "Pointer"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
    FocusRing {
        target: button
        inset: true
        faceRadius: face.radius
    }
}
