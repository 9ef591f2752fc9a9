import QtQuick
import QtQuick.Templates as T
import Morvanta

// The search field of the emoji picker: 36 px high, a search icon before
// the text and a muted "Search" placeholder, on a muted face whose corners
// follow `faceRadius`; keyboard focus draws its edge in the ring colour.
//
// leaveDown()   Down or Tab: the focus should move on to the grid
//               (`tab` tells which: with nothing found Tab moves on past
//               the grid, Down stays)
// pickFirst()   Enter: the first emoji shown should be picked
T.TextField {
    id: search

    property real faceRadius: 16

    signal leaveDown(bool tab)
    signal pickFirst()

    height: Math.round(36 * Style.textScale)
    leftPadding: 36
    rightPadding: Style.space3
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Style.fontSm
    color: Style.foreground
    selectionColor: Style.alpha(Style.primary, 0.3)
    selectedTextColor: Style.foreground
    placeholderText: qsTr("Search")
    placeholderTextColor: Style.mutedForeground

    Accessible.role: Accessible.EditableText
    Accessible.name: qsTr("Search emoji")

    background: Rectangle {
        radius: search.faceRadius
        color: Style.dark ? Style.alpha(Style.input, 0.3) : Style.muted
        border.width: search.activeFocus ? 1 : 0
        border.color: Style.ring
    }

    Icon {
        name: "search"
        size: 16
        color: Style.mutedForeground
        x: 12
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        // The placeholder: the field template draws none of its own.
        x: search.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: search.text === "" && search.preeditText === ""
        text: search.placeholderText
        font: search.font
        color: search.placeholderTextColor
        Accessible.ignored: true
    }

    Keys.onDownPressed: event => { event.accepted = true; search.leaveDown(false) }
    Keys.onTabPressed: event => { event.accepted = true; search.leaveDown(true) }
    Keys.onReturnPressed: event => { event.accepted = true; search.pickFirst() }
    Keys.onEnterPressed: event => { event.accepted = true; search.pickFirst() }
}
