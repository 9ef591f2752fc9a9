import QtQuick

// One sortable list of the day editor: its rows, 8 px apart, made by
// `delegate` (a SortableRow) for each entry of `model`. The rows it shows
// take part in the drags of `frame` (SortableFrame); hidden rows (filtered
// out) do not. A drop on another of its rows asks for the move with
// reorderRequested(movedId, targetId).
Column {
    id: list

    property SortableFrame frame
    property string key
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property alias count: repeater.count

    signal reorderRequested(string movedId, string targetId)

    spacing: 8
    // The list of the dragged row is drawn above the other sections.
    z: frame && frame.activeList === key ? 1 : 0

    // The rows on show, top to bottom.
    function shownRows() {
        const rows = []
        for (let i = 0; i < repeater.count; ++i) {
            const row = repeater.itemAt(i)
            if (row && row.visible)
                rows.push(row)
        }
        return rows
    }

    // The row of the item `itemId`, shown or not; null when there is none.
    function rowOf(itemId) {
        for (let i = 0; i < repeater.count; ++i) {
            const row = repeater.itemAt(i)
            if (row && row.itemId === itemId)
                return row
        }
        return null
    }

    Repeater {
        id: repeater
    }
}
