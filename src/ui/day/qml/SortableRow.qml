import QtQuick
import Morvanta

// The box of one row of a sortable list: 1 px border, rounded corners, the
// page background, 8 px inner space. While it is dragged it follows the
// pointer at half opacity; while another row of its list is dragged it
// moves aside as the frame says.
Rectangle {
    id: row

    // The SortableFrame, the key of the row's list and the item's id.
    property SortableFrame frame: null
    property string listKey
    property string itemId
    readonly property bool dragged: frame !== null && itemId !== "" && frame.activeId === itemId
                                    && frame.activeList === listKey

    color: Style.background
    border.width: 1
    border.color: Style.border
    radius: Math.min(Style.radiusMd, 12)
    opacity: dragged ? 0.5 : 1
    z: dragged ? 1 : 0

    transform: Translate {
        x: row.dragged ? row.frame.deltaX : 0
        y: row.dragged ? row.frame.deltaY : row.frame ? row.frame.shiftOf(row.listKey, row.itemId) : 0

        Behavior on y {
            enabled: row.frame !== null && row.frame.dragging && !row.dragged
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
    }
}
