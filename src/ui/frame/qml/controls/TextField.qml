import QtQuick
import QtQuick.Templates as T
import Morvanta

// The one-line text field of the UI: 36 px high by default (32 in a row in
// edit mode), a 1 px border in the input colour, 14 px text and a muted
// placeholder; keyboard focus shows the focus ring around it. A disabled
// field is drawn at half opacity.
//
//   TextField { placeholderText: qsTr("Ticket"); fieldHeight: 32; onAccepted: save() }
//
// fieldHeight  the field's height (default 36), grown by Style.textScale
//
// The placeholder text is the accessible name unless the user sets one.
// The field keeps Escape for whoever handles it (Keys.onEscapePressed).
T.TextField {
    id: field

    property real fieldHeight: 36

    implicitWidth: 160
    implicitHeight: Math.round(fieldHeight * Style.textScale)
    leftPadding: Style.space3
    rightPadding: Style.space3
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    opacity: enabled ? 1 : 0.5

    font.pixelSize: Style.fontSm
    color: Style.foreground
    selectionColor: Style.alpha(Style.primary, 0.3)
    selectedTextColor: Style.foreground
    placeholderTextColor: Style.mutedForeground
    selectByMouse: true

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText

    // The placeholder: T.TextField draws none by itself.
    Text {
        objectName: "placeholder"
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.length === 0 && !field.preeditText
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    background: Item {
        FocusRing {
            faceRadius: face.radius
            shown: field.activeFocus
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Math.min(Style.radiusMd, height / 2)
            color: Style.dark ? Style.alpha(Style.input, 0.3) : "transparent"
            border.width: 1
            border.color: field.activeFocus ? Style.ring : Style.input
        }
    }
}
