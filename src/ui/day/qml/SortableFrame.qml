import QtQuick
import QtQuick.Window
import Morvanta

// The drag frame of the day editor's sortable lists (tasks, blockers,
// questions): a column holding the lists' sections, which lets the person
// move an item within its list by dragging it by its handle.
//
//   SortableFrame {
//       lists: [taskList, blockerList, questionList]   // SortableList items
//       ... the sections, each holding one of the lists ...
//   }
//
// A drag starts from a DragHandle once the pointer has moved more than 5 px
// from where it was pressed. While it lasts the item follows the pointer at
// half opacity and the other items of its list move aside to show where it
// will land. The item under the drag is the one whose centre (at its place
// when the drag began) lies nearest to the dragged item's centre; it can
// belong to any of the lists. On drop, when that item is another item of
// the same list, the list's reorderRequested(movedId, targetId) is emitted;
// a drop on the item itself, on nothing or on an item of another list does
// nothing. Escape or a change of the window's size cancels the drag. A list
// takes part with the rows it shows (a filtered task list with the shown
// tasks only); the move itself is up to the list's owner.
Column {
    id: frame

    // The lists taking part, in the order in which they are searched.
    property var lists: []

    // The controller of the drag under way.
    readonly property alias drag: drag_
    // The rows taking part in the drag under way, as the controller's
    // candidates: { list, itemId, index } with index the row's position
    // among the shown rows of its list. Taken when the drag begins.
    property var candidates: []

    // The drag under way; activeId is "" when there is none.
    readonly property bool dragging: drag_.active
    readonly property var draggedCandidate: drag_.active ? candidates[drag_.draggedIndex] : null
    readonly property string activeList: draggedCandidate ? draggedCandidate.list : ""
    readonly property string activeId: draggedCandidate ? draggedCandidate.itemId : ""
    // Position of the dragged item among the shown rows of its list.
    readonly property int fromIndex: draggedCandidate ? draggedCandidate.index : -1
    // The item under the drag; overIndex is its position in the dragged
    // item's list, -1 when it belongs to another list.
    readonly property var overCandidate: drag_.active && drag_.overIndex >= 0 ? candidates[drag_.overIndex] : null
    readonly property string overList: overCandidate ? overCandidate.list : ""
    readonly property string overId: overCandidate ? overCandidate.itemId : ""
    readonly property int overIndex: overCandidate && overCandidate.list === activeList ? overCandidate.index : -1
    // How far the pointer has moved since the press.
    readonly property real deltaX: drag_.dx
    readonly property real deltaY: drag_.dy

    // Where the drag was pressed, and each row's place among the candidates
    // by list and id.
    property point pressPoint
    property var candidateIndex: ({})

    // Starts a drag of `row` (a SortableRow) pressed at `pressAt` (in this
    // frame's coordinates). Answers false when no drag could start.
    function begin(row, pressAt) {
        if (dragging || !row || row.itemId === "")
            return false
        const found = []
        const rects = []
        const groups = []
        const indexes = {}
        let dragged = -1
        let spacing = 0
        for (const list of lists) {
            const rows = list.shownRows()
            for (let i = 0; i < rows.length; ++i) {
                const r = rows[i]
                const at = r.mapToItem(frame, 0, 0)
                indexes[list.key + "\n" + r.itemId] = found.length
                if (r === row) {
                    dragged = found.length
                    spacing = list.spacing
                }
                found.push({ list: list.key, itemId: r.itemId, index: i })
                rects.push(Qt.rect(at.x, at.y, r.width, r.height))
                groups.push(list.key)
            }
        }
        if (dragged < 0)
            return false
        candidates = found
        candidateIndex = indexes
        pressPoint = pressAt
        return drag_.begin(dragged, rects, spacing, groups)
    }

    // The pointer is at `point` (this frame's coordinates).
    function moveTo(point) {
        drag_.moveBy(point.x - pressPoint.x, point.y - pressPoint.y)
    }

    function drop() {
        drag_.finish()
        candidates = []
        candidateIndex = {}
    }

    function cancel() {
        drag_.cancel()
        candidates = []
        candidateIndex = {}
    }

    // How far the row `itemId` of the list `listKey` moves aside now.
    function shiftOf(listKey, itemId) {
        const index = candidateIndex[listKey + "\n" + itemId]
        return index === undefined ? 0 : drag_.shifts[index] ?? 0
    }

    SortableDrag {
        id: drag_
        onDropped: (from, to) => {
            const moved = frame.candidates[from]
            const target = frame.candidates[to]
            const list = frame.lists.find(l => l.key === moved.list)
            if (list)
                list.reorderRequested(moved.itemId, target.itemId)
        }
    }

    Shortcut {
        sequence: "Esc"
        enabled: frame.dragging
        onActivated: frame.cancel()
    }

    Connections {
        target: frame.Window.window
        enabled: frame.dragging
        function onWidthChanged() { frame.cancel() }
        function onHeightChanged() { frame.cancel() }
    }
}
