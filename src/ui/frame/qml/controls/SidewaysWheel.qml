import QtQuick

// Shift with the wheel scrolls a sideways-scrolling Flickable left and
// right, as desktops do for anything wider than its window: wheel down (or
// towards the person) to the right, up to the left. A sideways wheel or a
// touchpad's sideways swipe the Flickable already takes by itself. Declared
// inside the Flickable, so it takes the wheel wherever the pointer is over
// its content; while the content fits, the wheel goes on to whatever
// scrolls up and down.
//
//   Flickable { id: flick; flickableDirection: Flickable.HorizontalFlick
//               SidewaysWheel { flickable: flick } }
WheelHandler {
    id: handler

    property Flickable flickable
    // How far one notch of the wheel (120 eighths of a degree) scrolls.
    property real notch: 48

    readonly property real maxX: flickable ? Math.max(0, flickable.contentWidth - flickable.width) : 0

    enabled: maxX > 0
    target: null
    orientation: Qt.Vertical
    acceptedModifiers: Qt.ShiftModifier
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad

    onWheel: event => {
        const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * notch;
        flickable.contentX = Math.max(0, Math.min(maxX, flickable.contentX - step));
    }
}
