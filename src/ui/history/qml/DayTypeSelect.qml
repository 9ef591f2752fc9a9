import QtQuick
import QtQuick.Templates as T
import Morvanta
import Morvanta.Day

// The drop-down list of day types, in the order of DayInfo.dayTypes, each
// shown by its caption. `value` is the chosen key; `chosen` reports a key
// the person picked.
//
//   DayTypeSelect { value: form.dayType; onChosen: key => form.dayType = key }
T.ComboBox {
    id: control
    objectName: "dayTypeSelect"

    property string value: "work"

    signal chosen(string key)

    model: DayInfo.dayTypes
    textRole: "text"
    valueRole: "key"
    currentIndex: Math.max(0, indexOfValue(value))
    onActivated: index => control.chosen(valueAt(index))

    implicitWidth: 240
    implicitHeight: 36
    leftPadding: Style.space3
    rightPadding: 36
    font.pixelSize: Style.fontSm
    hoverEnabled: true

    Accessible.name: qsTr("Day type")

    contentItem: Text {
        objectName: "dayTypeText"
        text: control.displayText
        font: control.font
        color: Style.foreground
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Icon {
        x: control.width - width - 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-down"
        size: 16
        color: Style.mutedForeground
    }

    background: Rectangle {
        radius: Style.radiusMd
        color: Style.dark ? Style.alpha(Style.input, control.hovered ? 0.5 : 0.3) : "transparent"
        border.width: 1
        border.color: control.visualFocus ? Style.ring : Style.input

        FocusRing {
            faceRadius: parent.radius
            shown: control.visualFocus
        }
    }

    delegate: T.ItemDelegate {
        id: option
        required property var modelData
        required property int index
        objectName: "dayTypeOption" + modelData.key
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 32
        leftPadding: Style.space2
        rightPadding: Style.space8
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        text: modelData.text
        font.pixelSize: Style.fontSm
        Accessible.role: Accessible.ListItem
        Accessible.name: text

        contentItem: Text {
            text: option.text
            font: option.font
            color: option.highlighted || option.hovered ? Style.accentForeground : Style.popoverForeground
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: Style.radiusPlain
            color: option.highlighted || option.hovered ? Style.accent : "transparent"
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: Style.space2
            anchors.verticalCenter: parent.verticalCenter
            visible: control.currentIndex === option.index
            name: "check"
            size: 16
            color: Style.popoverForeground
        }
    }

    popup: Panel {
        objectName: "dayTypePopup"
        y: control.height + 4
        width: control.width
        padding: Style.space1
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

        contentItem: ListView {
            implicitHeight: contentHeight
            clip: true
            interactive: false
            model: control.delegateModel
            currentIndex: control.highlightedIndex
        }
    }
}
