import QtQuick

// One sortable list of the day editor: its rows, 8 px apart, made by
// `delegate` (a SortableRow) for each entry of `model`. The rows it shows
// take part in the drags of `frame` (SortableFrame); hidden rows (filtered
// out) do not. A drop on another of its rows asks for the move with
// reorderRequested(movedId, targetId). `addField` is where the keyboard
// focus goes when the last row is deleted from the keyboard.
Column {
    id: list

    property SortableFrame frame
    property string key
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property alias count: repeater.count
    property Item addField: null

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

    // Puts the keyboard focus on the row of `itemId` (the add field when
    // it is ""). A row made afresh for the item (the model laid out again
    // after a move or a deletion) takes it when it arrives.
    property string focusWanted: ""
    function focusRow(itemId) {
        focusWanted = itemId
        takeFocus()
        Qt.callLater(takeFocus)
    }
    function takeFocus() {
        const wanted = focusWanted
        if (wanted === "") {
            if (addField)
                addField.forceActiveFocus()
            return
        }
        const row = rowOf(wanted)
        if (row && row.visible)
            row.forceActiveFocus()
    }

    Repeater {
        id: repeater
    }
}
