import QtQuick
import Morvanta

// One cell of the emoji picker's grid: the emoji at 24 px, on the accent
// colour while the pointer is over it. A click (or the accessible press)
// emits chosen(); the pointer coming and going emits pointerOver(over).
Item {
    id: cell
    required property int index
    required property string emoji
    required property string name

    signal chosen()
    signal pointerOver(bool over)

    objectName: "emojiCell" + index

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: cell.chosen()

    Rectangle {
        anchors.fill: parent
        radius: Style.radiusPlain
        visible: cellMouse.containsMouse
        color: Style.accent
    }
    EmojiText {
        objectName: "emojiCellText"
        anchors.centerIn: parent
        emoji: cell.emoji
        size: 24
    }
    MouseArea {
        id: cellMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: cell.pointerOver(containsMouse)
        onClicked: cell.chosen()
    }
}
