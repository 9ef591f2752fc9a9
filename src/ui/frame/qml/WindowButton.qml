import QtQuick
import Morvanta

// One of the window buttons at the right of the Windows look's header:
// 48 px wide, as high as its row, the icon centred in platform grey 600.
// Under the pointer the background takes hoverColor and the icon
// hoverIconColor.
FocusScope {
    id: button

    required property string accessibleName
    required property string iconName
    property int iconSize: 16
    property color hoverColor: Style.grey300
    property color hoverIconColor: Style.grey600
    readonly property bool hovered: pointer.containsMouse

    signal clicked()

    implicitWidth: 48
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
        anchors.fill: parent
        color: button.hovered ? button.hoverColor : "transparent"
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
    }
}
