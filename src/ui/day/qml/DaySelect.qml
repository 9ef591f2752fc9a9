import QtQuick
import QtQuick.Templates as T
import Morvanta

// A drop-down list of the day editor: a bordered field showing the chosen
// entry's text with a downward chevron, opening a list of the entries in
// the popover colours. The entries are maps {value, text}, with
// `enabled: false` for an entry that is shown but cannot be picked from the
// list (it can still be the current one); `value` is the chosen entry's
// value and only the person's choice changes it (through `picked`). A value
// that names no entry shows the first entry.
//
//   DaySelect {
//       entries: [{ value: "", text: "-" }, { value: "a1", text: "Jira" }]
//       value: form.trackerChoice
//       onPicked: value => form.trackerChoice = value
//   }
T.ComboBox {
    id: select

    property var entries: []
    property string value
    property real fieldHeight: 36

    signal picked(string value)

    model: entries
    textRole: "text"
    valueRole: "value"
    currentIndex: entryIndex()
    onActivated: index => {
        select.picked(select.valueAt(index))
        // Choosing sets currentIndex directly; from now on it follows
        // `value` again.
        select.currentIndex = Qt.binding(select.entryIndex)
    }

    function entryIndex() {
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].value === value)
                return i
        }
        return 0
    }

    implicitHeight: fieldHeight
    implicitWidth: Math.max(72, Math.ceil(widest.width) + leftPadding + rightPadding)
    leftPadding: Style.space3
    rightPadding: 12 + 16 + 8
    opacity: enabled ? 1 : 0.5
    font.pixelSize: Style.fontSm
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.ComboBox
    Accessible.name: displayText

    // The widest entry sets the field's natural width.
    TextMetrics {
        id: widest
        font: select.font
        text: {
            let longest = ""
            for (const entry of select.entries) {
                if (String(entry.text).length > longest.length)
                    longest = String(entry.text)
            }
            return longest
        }
    }

    contentItem: Text {
        text: select.displayText
        font: select.font
        color: Style.foreground
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Icon {
        x: select.width - width - 12
        y: (select.height - height) / 2
        name: "chevron-down"
        size: 16
        color: Style.mutedForeground
        opacity: 0.8
    }

    background: Item {
        FocusRing {
            faceRadius: face.radius
            shown: select.visualFocus
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Math.min(Style.radiusMd, height / 2)
            color: Style.dark ? Style.alpha(Style.input, select.hovered ? 0.5 : 0.3) : "transparent"
            border.width: 1
            border.color: select.visualFocus ? Style.ring : Style.input
        }
    }

    delegate: T.ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        objectName: "selectEntry_" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 32
        leftPadding: Style.space2
        rightPadding: Style.space8
        hoverEnabled: true
        enabled: modelData.enabled !== false
        opacity: enabled ? 1 : 0.5
        highlighted: select.highlightedIndex === index
        text: modelData.text
        font.pixelSize: Style.fontSm
        Accessible.role: Accessible.ListItem
        Accessible.name: text

        contentItem: Text {
            text: entry.text
            font: entry.font
            color: entry.highlighted ? Style.accentForeground : Style.popoverForeground
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: Style.space2
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: 16
            color: Style.popoverForeground
            visible: select.currentIndex === entry.index
        }
        background: Rectangle {
            radius: Style.radiusPlain
            color: entry.highlighted ? Style.accent : "transparent"
        }
    }

    popup: T.Popup {
        y: select.height + 4
        // Wide enough for the longest entry: text, the tick's room and the padding.
        width: Math.max(select.width, Math.ceil(widest.width) + 8 + 32 + 2 * padding)
        implicitHeight: Math.min(list.contentHeight, 300) + topPadding + bottomPadding
        padding: Style.space1

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: select.delegateModel
            currentIndex: select.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }

        background: Item {
            SoftShadow {
                anchors.fill: parent
                radius: panel.radius
            }
            Rectangle {
                id: panel
                anchors.fill: parent
                radius: Math.min(Style.radiusMd, 8)
                color: Style.popover
                border.width: 1
                border.color: Style.border
            }
        }
    }
}
