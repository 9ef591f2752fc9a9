import QtQuick
import QtQuick.Templates as T
import Morvanta

// The skin tone choice of the emoji picker: one small button per tone of
// `emojis` (an EmojiModel), showing the tone's emoji; the chosen tone is
// drawn in the accent colour with a border. A click, or Return, Enter or
// Space on the focused button, makes its tone the model's skin tone.
//
// focusFirst()  gives the keyboard focus to the first tone's button
Row {
    id: tones

    property var emojis

    function focusFirst() {
        const first = toneButtons.itemAt(0);
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }

    spacing: 1
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Skin tone")

    Repeater {
        id: toneButtons
        model: tones.emojis.skinTones

        // Outer ids used here: qmllint 6.4 calls any id used across a component
        // boundary unqualified (Bound components come with 6.5), hence the
        // disables.
        T.AbstractButton {
            id: toneButton
            required property var modelData
            required property int index
            readonly property bool current: tones.emojis.skinTone === index // qmllint disable unqualified

            objectName: "emojiTone" + index
            width: 24
            height: 24
            hoverEnabled: true
            activeFocusOnTab: true
            text: modelData.name

            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.name
            Accessible.checked: current

            onClicked: tones.emojis.skinTone = index // qmllint disable unqualified
            Keys.onReturnPressed: tones.emojis.skinTone = index // qmllint disable unqualified
            Keys.onEnterPressed: tones.emojis.skinTone = index // qmllint disable unqualified

            background: Rectangle {
                radius: Style.radiusPlain
                color: toneButton.current ? Style.accent
                     : toneButton.hovered ? Style.alpha(Style.accent, 0.6) : "transparent"
                border.width: toneButton.current || toneButton.activeFocus ? 1 : 0
                border.color: toneButton.activeFocus ? Style.ring : Style.border
            }
            contentItem: EmojiText {
                emoji: toneButton.modelData.emoji
                size: 16
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            Tooltip {
                text: toneButton.modelData.name
                shown: toneButton.hovered
                delay: 300
            }
        }
    }
}
