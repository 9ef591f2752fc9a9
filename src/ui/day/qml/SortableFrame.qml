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

    // The drag under way; activeId is "" when there is none.
    property string activeList: ""
    property string activeId: ""
    readonly property bool dragging: activeId !== ""
    // Position of the dragged item among the shown rows of its list.
    property int fromIndex: -1
    // The item under the drag; overIndex is its position in the dragged
    // item's list, -1 when it belongs to another list.
    property string overList: ""
    property string overId: ""
    property int overIndex: -1
    // How far the pointer has moved since the press.
    property real deltaX: 0
    property real deltaY: 0
    // How far the other items move aside: the dragged item's height and
    // the gap after it.
    property real span: 0

    // Snapshot taken when the drag begins: every shown row of every list.
    property var candidates: []
    property var candidateRects: []
    property var shownIndex: ({})
    property point pressPoint
    property rect startRect

    // Starts a drag of `row` (a SortableRow) pressed at `pressAt` (in this
    // frame's coordinates). Answers false when no drag could start.
    function begin(row, pressAt) {
        if (dragging || !row || row.itemId === "")
            return false
        const found = []
        const rects = []
        let dragged = null
        let draggedList = null
        for (const list of lists) {
            const rows = list.shownRows()
            for (let i = 0; i < rows.length; ++i) {
                const r = rows[i]
                const at = r.mapToItem(frame, 0, 0)
                const candidate = { list: list.key, itemId: r.itemId, index: i,
                                    rect: Qt.rect(at.x, at.y, r.width, r.height) }
                found.push(candidate)
                rects.push(candidate.rect)
                if (r === row) {
                    dragged = candidate
                    draggedList = list
                }
            }
        }
        if (!dragged)
            return false
        const indexes = {}
        for (const candidate of found) {
            if (candidate.list === dragged.list)
                indexes[candidate.itemId] = candidate.index
        }
        candidates = found
        candidateRects = rects
        shownIndex = indexes
        startRect = dragged.rect
        pressPoint = pressAt
        span = dragged.rect.height + draggedList.spacing
        fromIndex = dragged.index
        overList = dragged.list
        overId = dragged.itemId
        overIndex = dragged.index
        deltaX = 0
        deltaY = 0
        activeList = dragged.list
        activeId = dragged.itemId
        return true
    }

    // The pointer is at `point` (this frame's coordinates).
    function moveTo(point) {
        if (!dragging)
            return
        deltaX = point.x - pressPoint.x
        deltaY = point.y - pressPoint.y
        const moved = Qt.rect(startRect.x + deltaX, startRect.y + deltaY, startRect.width, startRect.height)
        const index = SortTarget.closest(candidateRects, moved)
        if (index < 0) {
            overList = ""
            overId = ""
            overIndex = -1
            return
        }
        const candidate = candidates[index]
        overList = candidate.list
        overId = candidate.itemId
        overIndex = candidate.list === activeList ? candidate.index : -1
    }

    function drop() {
        if (!dragging)
            return
        const list = lists.find(l => l.key === activeList)
        const moved = activeId
        const target = overId
        const sameList = overList === activeList
        reset()
        if (!list || target === "" || target === moved || !sameList)
            return
        list.reorderRequested(moved, target)
    }

    function cancel() {
        if (dragging)
            reset()
    }

    // How far the row `itemId` of the list `listKey` moves aside now.
    function shiftOf(listKey, itemId) {
        if (!dragging || listKey !== activeList || itemId === activeId)
            return 0
        const index = shownIndex[itemId]
        return index === undefined ? 0 : SortTarget.shift(index, fromIndex, overIndex, span)
    }

    function reset() {
        activeId = ""
        activeList = ""
        overList = ""
        overId = ""
        overIndex = -1
        fromIndex = -1
        deltaX = 0
        deltaY = 0
        candidates = []
        candidateRects = []
        shownIndex = {}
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
