import QtQuick
import QtQuick.Templates as T
import Morvanta

// The category bar of the emoji picker: one square button per category of
// `emojis` (an EmojiModel), showing the category's emoji, spread evenly over
// the bar's width. The category shown (while nothing is searched) is drawn
// in the accent colour with a short primary mark under it; its name shows
// as a tooltip. A click emits chosen(index).
Row {
    id: bar

    property var emojis
    property real buttonSize: 30

    signal chosen(int index)

    spacing: (width - repeater.count * buttonSize) / Math.max(1, repeater.count - 1)

    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Categories")

    Repeater {
        id: repeater
        model: bar.emojis.categories

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        T.AbstractButton {
            id: categoryButton
            required property var modelData
            required property int index
            readonly property bool current: !bar.emojis.searching && bar.emojis.category === index // qmllint disable unqualified

            objectName: "emojiCategory" + index
            width: bar.buttonSize // qmllint disable unqualified
            height: bar.buttonSize // qmllint disable unqualified
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            text: modelData.name

            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.name
            Accessible.selected: current

            onClicked: bar.chosen(index) // qmllint disable unqualified

            background: Rectangle {
                radius: Math.min(Style.radiusSm, height / 2)
                color: categoryButton.current ? Style.accent
                     : categoryButton.hovered ? Style.alpha(Style.accent, 0.6) : "transparent"
                Rectangle {
                    // The mark of the category shown.
                    visible: categoryButton.current
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: -4
                    width: parent.width * 0.6
                    height: 2
                    radius: 1
                    color: Style.primary
                }
            }
            contentItem: EmojiText {
                emoji: categoryButton.modelData.icon
                size: Math.round(bar.buttonSize * 0.6) // qmllint disable unqualified
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: categoryButton.current || categoryButton.hovered ? 1 : 0.7
            }

            Tooltip {
                text: categoryButton.modelData.name
                shown: categoryButton.hovered
                delay: 300
            }
        }
    }
}
