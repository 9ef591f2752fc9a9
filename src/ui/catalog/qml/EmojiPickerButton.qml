import QtQuick
import QtQuick.Templates as T
import Morvanta

// A square outlined button (36 px) showing the current emoji at 18 px;
// pressing it opens the emoji picker directly under it (left edges
// aligned, 4 px below), pressing it again closes the picker. A press
// anywhere outside the button and the picker closes it too, and so does
// Escape. Choosing an emoji emits picked() with the emoji's character
// string, as it is, and closes the picker. The button does not change
// `emoji` itself: its owner stores the choice.
//
//   EmojiPickerButton {
//       emoji: form.emoji
//       onPicked: chosen => form.emoji = chosen
//   }
//
// The picker's corner radius, search field radius and category button
// size follow the look: 6, 4 and 28 px in the Windows look, 20, 16 and
// 30 px in the default look. It is built when first opened and kept, so
// the category and skin tone last while the button does.
Button {
    id: control
    objectName: "emojiPickerButton"

    property string emoji
    readonly property bool open: popup.visible
    // The picker while it exists (after the first opening), else null.
    readonly property Item picker: pickerLoader.item

    signal picked(string emoji)

    function openPicker() {
        popup.open();
    }
    function closePicker() {
        popup.close();
    }

    variant: "outline"
    size: "icon"
    text: qsTr("Choose emoji")
    Accessible.description: emoji

    onClicked: popup.visible ? popup.close() : popup.open()

    EmojiText {
        objectName: "emojiPickerButtonText"
        anchors.centerIn: parent
        emoji: control.emoji
        size: 18
    }

    Popover {
        id: popup
        objectName: "emojiPickerPopup"

        x: 0
        y: control.height + 4
        width: 350
        height: 450
        // The picker draws its own face, with the look's corner radius.
        padding: 0
        fades: false
        background: null
        // Outside both the picker and the button: a press on the button
        // itself is left to the button, which toggles.
        closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnPressOutsideParent

        contentItem: Loader {
            id: pickerLoader
            active: false
            sourceComponent: EmojiPicker {
                cornerRadius: Style.windowsLook ? 6 : 20
                searchRadius: Style.windowsLook ? 4 : 16
                navButtonSize: Style.windowsLook ? 28 : 30
                onPicked: emoji => {
                    control.picked(emoji);
                    popup.close();
                    control.forceActiveFocus();
                }
                onCloseRequested: {
                    popup.close();
                    control.forceActiveFocus();
                }
            }
        }

        onAboutToShow: pickerLoader.active = true
        onOpened: pickerLoader.item.reset()
    }
}
