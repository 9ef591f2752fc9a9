import QtQuick
import QtQuick.Templates as T
import Morvanta

// The office panel under the office switch: a 224 px panel in the popover
// colours with a border, a shadow, 12 px of inner space and a small arrow
// pointing at the switch. It shows the title (office-building icon and
// "In Office · <month year>") and the lines of `figures` (OfficeFigures):
// the name on the left in the muted colour, the value on the right, dues
// in amber while days are due and in green once none is; a divider row is
// a thin line. A line whose figure has a formula ("40 % of 31 calendar days
// = 12.4, rounded up to 13") shows it in a tooltip under the pointer. A
// screen reader reads the panel as a group named by its title with one text
// per line, "Days due: 2", whose description says "due" or "met" as its
// colour does, followed by the formula. A policy record that cannot be
// followed is said under the title. It never takes focus or closes by
// itself: OfficeToggle opens and closes it.
T.Popup {
    id: panel

    // The OfficeFigures to show.
    property var figures: null
    // Where the arrow points, in the panel's own x coordinates.
    property real arrowX: width / 2
    readonly property bool hovered: hover.hovered

    objectName: "officePanel"
    width: 224
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: Style.space3
    focus: false
    modal: false
    dim: false
    closePolicy: T.Popup.NoAutoClose

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: box.radius
        }
        Rectangle {
            // The arrow: a square turned on its corner, half of it under
            // the box, its outer edges carrying the border.
            width: 10
            height: 10
            rotation: 45
            x: Math.max(12, Math.min(panel.width - 12, panel.arrowX)) - width / 2
            y: -height / 2 + 1
            color: Style.popover
            border.width: 1
            border.color: Style.border
        }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: Math.min(Style.radiusMd, 10)
            color: Style.popover
            border.width: 1
            border.color: Style.border
        }
        Rectangle {
            // Covers the inner half of the arrow's border.
            width: 12
            height: 2
            x: Math.max(12, Math.min(panel.width - 12, panel.arrowX)) - width / 2
            y: 1
            color: Style.popover
        }
    }

    contentItem: Column {
        spacing: 0
        Accessible.role: Accessible.Grouping
        Accessible.name: panel.figures ? panel.figures.title : ""

        HoverHandler {
            id: hover
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        }

        Row {
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "building"
                size: 16
                color: Style.orange
            }
            Text {
                objectName: "officePanelTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.figures ? panel.figures.title : ""
                font.pixelSize: Style.fontSm
                font.weight: Font.Medium
                color: Style.popoverForeground
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Text {
            objectName: "officePanelNotice"
            width: parent.width
            visible: text !== ""
            topPadding: Style.space1
            text: panel.figures ? panel.figures.notice ?? "" : ""
            font.pixelSize: Style.fontXs
            color: Style.destructive
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Item {
            width: 1
            height: 8
        }

        Column {
            width: parent.width
            spacing: Style.space1

            Repeater {
                // Lines are made while the panel shows: the figures change
                // as the day list arrives, and a closed panel would remake
                // its lines each time.
                model: panel.visible && panel.figures ? panel.figures.rows : []

                Item {
                    id: line
                    required property var modelData
                    required property int index
                    objectName: modelData.divider ? "officeDivider" : "officeLine_" + modelData.name
                    width: parent.width
                    height: modelData.divider ? 1 : Math.max(name.implicitHeight, value.implicitHeight)
                    Accessible.role: modelData.divider ? Accessible.Separator : Accessible.StaticText
                    Accessible.name: modelData.divider ? "" : modelData.name + ": " + modelData.value
                    readonly property string formula: modelData.description ?? ""
                    Accessible.description: [modelData.tone === "due" ? qsTr("due")
                                             : modelData.tone === "met" ? qsTr("met") : "", formula]
                                            .filter(part => part !== "").join(", ")

                    HoverHandler {
                        id: lineHover
                        enabled: line.formula !== ""
                        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
                    }
                    Tooltip {
                        objectName: "formulaTooltip"
                        text: line.formula
                        inverted: false
                        arrow: true
                        distance: 2
                        delay: 300
                        shown: lineHover.hovered
                    }

                    Rectangle {
                        anchors.fill: parent
                        visible: line.modelData.divider
                        color: Style.border
                    }
                    Text {
                        id: name
                        objectName: "lineName"
                        visible: !line.modelData.divider
                        anchors.left: parent.left
                        text: line.modelData.name
                        Accessible.ignored: true
                        font.pixelSize: Style.fontSm
                        color: Style.mutedForeground
                    }
                    Text {
                        id: value
                        objectName: "lineValue"
                        visible: !line.modelData.divider
                        anchors.right: parent.right
                        text: line.modelData.value
                        Accessible.ignored: true
                        font.pixelSize: Style.fontSm
                        color: line.modelData.tone === "due" ? Style.amber600
                             : line.modelData.tone === "met" ? Style.green600 : Style.popoverForeground
                    }
                }
            }
        }

        // The current month's forecast, one line per target, under a thin
        // line; nothing for any other month.
        Column {
            objectName: "officeForecast"
            width: parent.width
            visible: panel.figures !== null && panel.figures.forecast.length > 0
            topPadding: Style.space2
            spacing: Style.space1

            Rectangle {
                width: parent.width
                height: 1
                color: Style.border
            }
            Repeater {
                model: panel.visible && panel.figures ? panel.figures.forecast : []

                ForecastLine {
                    required property var modelData
                    width: parent.width
                    line: modelData.text
                    tone: modelData.tone
                    description: modelData.description ?? ""
                }
            }
        }
    }
}
