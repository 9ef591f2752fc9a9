import QtQuick

// The label filter of the Tasks heading: a label selector over all labels
// whose choice is the editor's filter (`selectedIds`); each change reports
// the new filter with filterEdited(ids).
LabelSelector {
    id: filter

    signal filterEdited(var ids)

    objectName: "labelFilter"
    onSelectionEdited: ids => filter.filterEdited(ids)
}
