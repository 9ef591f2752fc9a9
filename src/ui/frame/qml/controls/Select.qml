import QtQuick
import QtQuick.Templates as T
import Morvanta

// The drop-down list of the UI: a bordered field showing the chosen entry's
// text with a downward chevron, opening a list of the entries in the
// popover colours. The entries are maps {value, text}, with
// `enabled: false` for an entry that is shown but cannot be picked from the
// list (it can still be the current one); `value` is the chosen entry's
// value and only the person's choice changes it (through `picked`). A value
// that names no entry shows the first entry.
//
//   Select {
//       entries: [{ value: "", text: "-" }, { value: "a1", text: "Jira" }]
//       value: form.trackerChoice
//       onPicked: value => form.trackerChoice = value
//   }
//
// fieldHeight      the field's height (default 36), grown by Style.textScale
// hoverHighlights  an entry under the pointer is drawn like the highlighted
//                  one (default false: only the keyboard's entry is)
// chevronOpacity   the opacity of the chevron (default 0.8)
// entryObjectName  (entry, index) => the objectName of an entry's row
//                  (default "selectEntry_<index>")
// textObjectName   the objectName of the text in the field
// panelPopup       the list opens in a popover as wide as the field, with
//                  medium corners, fading in, closed by a press outside the
//                  field, never scrolled (default false: at least as wide as
//                  the longest entry, 8 px corners at most, shown at once,
//                  scrolled past 300 px, closed by a press outside the list)
// popupName        the objectName of the list's popover
T.ComboBox {
    id: select

    property var entries: []
    property string value
    property real fieldHeight: 36
    property bool hoverHighlights: false
    property real chevronOpacity: 0.8
    property var entryObjectName: (entry, index) => "selectEntry_" + index
    property string textObjectName
    property bool panelPopup: false
    property string popupName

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

    implicitHeight: Math.round(fieldHeight * Style.textScale)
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
        objectName: select.textObjectName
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
        opacity: select.chevronOpacity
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

    // Outer ids used here: qmllint 6.4 calls any id used across a component
    // boundary unqualified (Bound components come with 6.5), hence the disables.
    delegate: T.ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        // Drawn in the accent colour: the keyboard's entry, or the one
        // under the pointer where the select asks for it.
        readonly property bool lit: highlighted || (select.hoverHighlights && hovered) // qmllint disable unqualified
        objectName: select.entryObjectName(modelData, index) // qmllint disable unqualified
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: Math.round(32 * Style.textScale)
        leftPadding: Style.space2
        rightPadding: Style.space8
        hoverEnabled: true
        enabled: modelData.enabled !== false
        opacity: enabled ? 1 : 0.5
        highlighted: select.highlightedIndex === index // qmllint disable unqualified
        text: modelData.text
        font.pixelSize: Style.fontSm
        Accessible.role: Accessible.ListItem
        Accessible.name: text

        contentItem: Text {
            text: entry.text
            font: entry.font
            color: entry.lit ? Style.accentForeground : Style.popoverForeground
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
            visible: select.currentIndex === entry.index // qmllint disable unqualified
        }
        background: Rectangle {
            radius: Style.radiusPlain
            color: entry.lit ? Style.accent : "transparent"
        }
    }

    popup: Popover {
        objectName: select.popupName
        y: select.height + 4
        width: select.panelPopup ? select.width
            // Wide enough for the longest entry: text, the tick's room and the padding.
            : Math.max(select.width, Math.ceil(widest.width) + 8 + 32 + 2 * padding)
        implicitHeight: (select.panelPopup ? Math.ceil(implicitContentHeight) : Math.min(list.contentHeight, 300))
            + topPadding + bottomPadding
        padding: Style.space1
        faceRadius: select.panelPopup ? Style.radiusMd : Math.min(Style.radiusMd, 8)
        fades: select.panelPopup
        // The keys stay with the select, which moves through the entries,
        // picks with Enter and closes with Escape; a focused popover would
        // take them away.
        focus: false
        margins: select.panelPopup ? 0 : -1
        closePolicy: select.panelPopup ? T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                                       : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            interactive: !select.panelPopup
            model: select.delegateModel
            currentIndex: select.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
    }
}
