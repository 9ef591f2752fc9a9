import QtQuick

// A row of the Blockers section (see ItemRow): `blocker` with `id` and
// `title`; updateBlocker(id, changes, done) and deleteBlocker(id) write.
ItemRow {
    property var blocker: ({})
    property var updateBlocker: null
    property var deleteBlocker: null

    objectName: "blockerItem"
    listKey: "blockers"
    entry: blocker
    updateItem: updateBlocker
    deleteItem: deleteBlocker
}
