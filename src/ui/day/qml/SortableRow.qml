import QtQuick
import QtQuick.Window
import Morvanta

// The box of one row of a sortable list: 1 px border, rounded corners, the
// page background, 8 px inner space. While it is dragged it follows the
// pointer at half opacity; while another row of its list is dragged it
// moves aside as the frame says.
//
// The row takes the keyboard focus (Tab), which draws the focus ring
// around it. On the focused row:
//   Alt+Up / Alt+Down  move the item above / below the shown row next to it,
//                      the same move as a drop on that row; the focus stays
//                      on the moved row, and at either end nothing happens
//   Delete             deleteRequested(); the focus goes to the next shown
//                      row, else the one before, else the list's add field
//   Enter, F2          editRequested()
// The row that draws the item answers editRequested and deleteRequested,
// and sets `editing` while its edit form is up (keys typed there are the
// form's); finishEditing() ends edit mode and puts the focus back on the
// row when it was inside it.
Rectangle {
    id: row

    // The SortableFrame, the key of the row's list and the item's id.
    property SortableFrame frame: null
    property string listKey
    property string itemId
    property bool editing: false
    readonly property bool dragged: frame !== null && itemId !== "" && frame.activeId === itemId
                                    && frame.activeList === listKey

    signal editRequested()
    signal deleteRequested()

    color: Style.background
    border.width: 1
    border.color: Style.border
    radius: Math.min(Style.radiusMd, 12)
    opacity: dragged ? 0.5 : 1
    z: dragged ? 1 : 0
    activeFocusOnTab: true
    Accessible.focusable: true

    transform: Translate {
        x: row.dragged ? row.frame.deltaX : 0
        y: row.dragged ? row.frame.deltaY : row.frame ? row.frame.shiftOf(row.listKey, row.itemId) : 0

        Behavior on y {
            enabled: row.frame !== null && row.frame.dragging && !row.dragged
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
    }

    // The SortableList this row belongs to, found through the frame.
    function list() {
        if (!frame)
            return null
        return frame.lists.find(l => l && l.key === listKey) ?? null
    }

    // Moves the item next to the shown row `step` places away (-1 above,
    // +1 below).
    function moveBy(step) {
        const owner = list()
        if (!owner || itemId === "" || (frame && frame.dragging))
            return
        const rows = owner.shownRows()
        const at = rows.indexOf(row)
        const target = rows[at + step]
        if (at < 0 || !target)
            return
        owner.reorderRequested(itemId, target.itemId)
        owner.focusRow(itemId)
    }

    // Deletes the item and gives the focus to the row that takes its place.
    function deleteFocused() {
        const owner = list()
        const rows = owner ? owner.shownRows() : []
        const at = rows.indexOf(row)
        const next = at >= 0 ? (rows[at + 1] ?? rows[at - 1] ?? null) : null
        const nextId = next ? next.itemId : ""
        deleteRequested()
        if (owner)
            owner.focusRow(nextId)
    }

    // Ends edit mode; the focus comes back to the row from its form, unless
    // the pointer put it where it is (a click on Save).
    function finishEditing() {
        const focused = Window.activeFocusItem
        let inside = false
        for (let item = focused; item && focused.focusReason !== Qt.MouseFocusReason; item = item.parent) {
            if (item === row) {
                inside = true
                break
            }
        }
        editing = false
        if (inside)
            row.forceActiveFocus()
    }

    // Only keys pressed on the row itself: those of its controls and of
    // its edit form stay theirs.
    Keys.onPressed: event => {
        if (!row.activeFocus || row.editing)
            return
        const alt = (event.modifiers & Qt.AltModifier) !== 0
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        if (alt && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            event.accepted = true
            row.moveBy(event.key === Qt.Key_Up ? -1 : 1)
        } else if (plain && event.key === Qt.Key_Delete) {
            event.accepted = true
            row.deleteFocused()
        } else if (plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_F2)) {
            event.accepted = true
            row.editRequested()
        }
    }

    FocusRing {
        objectName: "rowFocusRing"
        faceRadius: row.radius
        shown: row.activeFocus
    }
}
