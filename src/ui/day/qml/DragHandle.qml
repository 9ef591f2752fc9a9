import QtQuick
import Morvanta

// The drag handle of a sortable row: a six-dot grip in the muted colour
// with a grab cursor. A press with the primary button followed by a move of
// more than 5 px starts a drag of `row` in its frame; a shorter move is a
// plain click and moves nothing.
Item {
    id: handle

    // The SortableRow this handle drags.
    property SortableRow row

    readonly property SortableFrame frame: row ? row.frame : null

    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.Grip
    Accessible.name: qsTr("Drag to reorder")

    Icon {
        anchors.centerIn: parent
        name: "grip"
        size: 16
        color: Style.mutedForeground
    }

    MouseArea {
        id: area
        objectName: "dragHandleArea"
        anchors.fill: parent
        anchors.margins: -2
        acceptedButtons: Qt.LeftButton
        preventStealing: true
        cursorShape: handle.row && handle.row.dragged ? Qt.ClosedHandCursor : Qt.OpenHandCursor

        property point pressAt
        property bool started: false

        function framePoint(mouse) {
            return mapToItem(handle.frame, mouse.x, mouse.y)
        }

        onPressed: mouse => {
            started = false
            if (handle.frame)
                pressAt = framePoint(mouse)
        }
        onPositionChanged: mouse => {
            if (!handle.frame || !pressed)
                return
            const at = framePoint(mouse)
            if (!started && handle.frame.drag.exceedsThreshold(pressAt, at))
                started = handle.frame.begin(handle.row, pressAt)
            if (started)
                handle.frame.moveTo(at)
        }
        onReleased: {
            if (started && handle.frame)
                handle.frame.drop()
            started = false
        }
        onCanceled: {
            if (started && handle.frame)
                handle.frame.cancel()
            started = false
        }
    }
}
