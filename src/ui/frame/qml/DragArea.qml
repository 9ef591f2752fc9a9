import QtQuick
import Morvanta

// An empty part of the header that moves the window: pressing the primary
// button and moving the pointer hands the move to the system; a double
// click toggles maximised and restored. Controls drawn above it keep their
// own clicks.
MouseArea {
    id: area

    // Emitted each time a move is handed to the system.
    signal moveStarted()

    property point pressPoint
    property bool moving: false

    acceptedButtons: Qt.LeftButton
    onPressed: mouse => {
        pressPoint = Qt.point(mouse.x, mouse.y);
        moving = false;
    }
    onPositionChanged: mouse => {
        if (!pressed || moving)
            return;
        const distance = Qt.styleHints.startDragDistance;
        if (Math.abs(mouse.x - pressPoint.x) < distance && Math.abs(mouse.y - pressPoint.y) < distance)
            return;
        moving = true;
        WindowShell.startMove();
        area.moveStarted();
    }
    onReleased: moving = false
    onDoubleClicked: WindowShell.toggleMaximize()
}
