import QtQuick
import QtQuick.Templates as T
import Morvanta

// The tooltip of a control: one line of 12 px text, centred under the
// control and 6 px away from it, fading in while `shown` is true. It never
// takes pointer input: presses and hovering go to whatever lies beneath it.
// It is drawn in the window's overlay layer, above every other item.
//
//   Tooltip { text: qsTr("Add"); shown: button.hovered }
//
// The control is `target`, by default the item the tooltip is declared in.
// By default the colours are inverted (background popoverForeground, text
// popover). Options:
//   above: true       above the control instead of below
//   distance: 5       another gap to the control
//   inverted: false   popover colours with a border instead
//   arrow: true       a small arrow pointing at the control
//   delay: 300        milliseconds `shown` must stay true before it shows
// `visible` (also `showing`) tells whether it is drawn, also while it fades
// out; `opened` whether it is shown (after the delay); `box` is the drawn box.
Item {
    id: tip

    property Item target: parent
    property string text
    property bool shown: false
    property bool above: false
    property real distance: 6
    property bool inverted: true
    property bool arrow: false
    property int delay: 0
    property font font: Qt.font({ pixelSize: Style.fontXs })

    readonly property bool showing: visible
    readonly property bool opened: active
    readonly property alias box: box
    readonly property color fill: inverted ? Style.popoverForeground : Style.popover
    readonly property color ink: inverted ? Style.popover : Style.popoverForeground

    // `shown`, after the delay.
    property bool active: false

    objectName: "tooltip"
    visible: box.opacity > 0 && text !== ""
    width: 0
    height: 0
    Accessible.ignored: true

    // Whether the box's face has been made: at the first showing, and kept
    // from then on. A window holds dozens of tooltips that are never shown,
    // and their faces (text laid out, shadow, frame) were a good part of
    // what Today's first frame waited for.
    property bool made: false

    onShownChanged: {
        if (!shown) {
            delayTimer.stop()
            active = false
        } else if (delay > 0) {
            delayTimer.restart()
        } else {
            made = true
            active = true
            place()
        }
    }

    Timer {
        id: delayTimer
        interval: tip.delay
        onTriggered: {
            tip.made = true
            tip.active = true
            tip.place()
        }
    }

    // Puts the box under (or over) the target, in the overlay's coordinates,
    // kept inside the window.
    function place() {
        if (!target || !box.parent)
            return
        const layer = box.parent
        const origin = target.mapToItem(layer, 0, 0)
        let x = origin.x + (target.width - box.width) / 2
        if (layer.width > box.width)
            x = Math.max(0, Math.min(x, layer.width - box.width))
        box.x = Math.round(x)
        box.y = Math.round(above ? origin.y - box.height - distance : origin.y + target.height + distance)
    }

    onAboveChanged: if (active) place()
    onDistanceChanged: if (active) place()
    // While shown the tooltip follows every move of the target and of its
    // ancestors (layouts place items after they are made).
    property var watched: []
    onActiveChanged: {
        for (const item of watched) {
            item.xChanged.disconnect(place)
            item.yChanged.disconnect(place)
            item.widthChanged.disconnect(place)
            item.heightChanged.disconnect(place)
        }
        const items = []
        if (active) {
            for (let item = target; item; item = item.parent) {
                item.xChanged.connect(place)
                item.yChanged.connect(place)
                item.widthChanged.connect(place)
                item.heightChanged.connect(place)
                items.push(item)
            }
        }
        watched = items
    }
    Component.onDestruction: {
        active = false
    }
    Component.onCompleted: if (shown) shownChanged()

    Item {
        id: box
        objectName: "tooltipBox"

        // While hidden the box stays with the tooltip, so that an unused
        // tooltip leaves the overlay alone.
        parent: tip.active || opacity > 0 ? tip.T.Overlay.overlay as Item : tip
        visible: opacity > 0 && tip.text !== ""
        opacity: tip.active ? 1 : 0
        z: 1000
        width: face.width
        height: face.height
        onParentChanged: if (tip.active) tip.place()
        onWidthChanged: if (tip.active) tip.place()
        onHeightChanged: if (tip.active) tip.place()

        Behavior on opacity {
            NumberAnimation { duration: tip.active ? 150 : 100; easing.type: Easing.OutCubic }
        }

        // The face uses the outer ids: qmllint 6.4 calls any id used across a
        // component boundary unqualified (Bound components come with 6.5).
        // qmllint disable unqualified
        Loader {
            id: face
            active: tip.made
            sourceComponent: Item {
                width: Math.ceil(label.implicitWidth) + 24
                height: Math.ceil(label.implicitHeight) + 12

                // A light shadow: two faint rings one pixel lower than the box.
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        x: -index
                        y: 1 - index
                        width: box.width + 2 * index
                        height: box.height + 2 * index
                        radius: Style.radiusPlain + index
                        color: Style.alpha(Style.shadow, 1 - 0.5 * index)
                    }
                }
                Rectangle {
                    // The arrow: a square turned on its corner, half of it under the box.
                    visible: tip.arrow
                    width: 8
                    height: 8
                    rotation: 45
                    x: (box.width - width) / 2
                    y: tip.above ? box.height - height / 2 - 1 : -height / 2 + 1
                    color: tip.fill
                    border.width: tip.inverted ? 0 : 1
                    border.color: Style.border
                }
                Rectangle {
                    anchors.fill: parent
                    radius: Style.radiusPlain
                    color: tip.fill
                    border.width: tip.inverted ? 0 : 1
                    border.color: Style.border
                }
                Rectangle {
                    // Hides the arrow's border where it meets the box.
                    visible: tip.arrow && !tip.inverted
                    width: 10
                    height: 2
                    x: (box.width - width) / 2
                    y: tip.above ? box.height - 1 - height : 1
                    color: tip.fill
                }
                Text {
                    id: label
                    objectName: "tooltipText"
                    x: 12
                    y: 6
                    text: tip.text
                    font: tip.font
                    color: tip.ink
                    wrapMode: Text.NoWrap
                    textFormat: Text.PlainText
                }
            }
        }
        // qmllint enable unqualified
    }
}
